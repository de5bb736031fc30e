/* Registration entries of the four native plug-ins and their registrar names. */
#ifndef PELORA_PLUGINS_H
#define PELORA_PLUGINS_H

#include "pelora_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#  if defined(PELORA_PLUGIN_BUILD)
#    define PELORA_PLUGIN_API __declspec(dllexport)
#  else
#    define PELORA_PLUGIN_API __declspec(dllimport)
#  endif
#else
#  define PELORA_PLUGIN_API __attribute__((visibility("default")))
#endif

#define PELORA_FILE_SELECTOR_REGISTRAR "FileSelectorPlugin"
#define PELORA_AUDIO_RECORDER_REGISTRAR "AudioRecorderPlugin"
#define PELORA_URL_LAUNCHER_REGISTRAR "UrlLauncherPlugin"
#define PELORA_VIDEO_PLAYER_REGISTRAR "VideoPlayerPlugin"

/* Channel names the application talks to. A message is a JSON object
 * {"method": name, "args": {...}}; the reply is {"result": value} or
 * {"error": {"code": text, "message": text}}. */
#define PELORA_FILE_SELECTOR_CHANNEL "pelora/file_selector"
#define PELORA_AUDIO_RECORDER_CHANNEL "pelora/audio_recorder"
#define PELORA_URL_LAUNCHER_CHANNEL "pelora/url_launcher"
#define PELORA_VIDEO_PLAYER_CHANNEL "pelora/video_player"

PELORA_PLUGIN_API void pelora_file_selector_register(PeloraRegistrarRef registrar);
PELORA_PLUGIN_API void pelora_audio_recorder_register(PeloraRegistrarRef registrar);
PELORA_PLUGIN_API void pelora_url_launcher_register(PeloraRegistrarRef registrar);
PELORA_PLUGIN_API void pelora_video_player_register(PeloraRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif
