// The video player's channel; the players themselves live in pelora_video_player_media,
// opened on the first message (see lazy_plugin.h).
#include "lazy_plugin.h"
#include "pelora_plugins.h"

extern "C" void pelora_video_player_register(PeloraRegistrarRef registrar) {
  static pelora_plugins::LazyPlugin plugin{PELORA_VIDEO_PLAYER_CHANNEL, "pelora_video_player_media",
                                           "pelora_video_player_media_open"};
  pelora_plugins::registerLazily(registrar, plugin);
}
