/*
 * Connects the native plug-ins to an engine that must already exist: each registers through its
 * own registrar, which the engine hands out under that plug-in's name.
 */
#include "register_plugins.h"

#include "pelora_plugins.h"

void registerNativePlugins(PeloraEngineRef engine) {
  // Fixed order: file selection, audio recording, URL launching, video playback.
  pelora_file_selector_register(pelora_engine_registrar(engine, PELORA_FILE_SELECTOR_REGISTRAR));
  pelora_audio_recorder_register(pelora_engine_registrar(engine, PELORA_AUDIO_RECORDER_REGISTRAR));
  pelora_url_launcher_register(pelora_engine_registrar(engine, PELORA_URL_LAUNCHER_REGISTRAR));
  pelora_video_player_register(pelora_engine_registrar(engine, PELORA_VIDEO_PLAYER_REGISTRAR));
}
