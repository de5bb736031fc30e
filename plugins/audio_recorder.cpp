// The audio recorder's channel; the recorders themselves live in pelora_audio_recorder_media,
// opened on the first message (see lazy_plugin.h).
#include "lazy_plugin.h"
#include "pelora_plugins.h"

extern "C" void pelora_audio_recorder_register(PeloraRegistrarRef registrar) {
  static pelora_plugins::LazyPlugin plugin{PELORA_AUDIO_RECORDER_CHANNEL, "pelora_audio_recorder_media",
                                           "pelora_audio_recorder_media_open"};
  pelora_plugins::registerLazily(registrar, plugin);
}
