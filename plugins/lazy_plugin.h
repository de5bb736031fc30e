// A plug-in whose work needs heavy libraries (Qt Multimedia and the sound system under it) keeps
// that work in a library of its own, opened on the channel's first message: loaded at start-up
// it would slow every symbol look-up of the libraries loaded after it (the GL driver among them).
#pragma once

#include "pelora_engine.h"

namespace pelora_plugins {

// What the work library exports under `entry`: prepares itself and gives the channel's handler.
using PluginOpen = PeloraMessageHandler (*)(PeloraRegistrarRef registrar);

struct LazyPlugin {
  const char *channel;
  const char *library; // base name, beside the program: "pelora_video_player_media"
  const char *entry;
  PeloraRegistrarRef registrar = nullptr;
  PeloraMessageHandler handler = nullptr; // once opened
};

// Registers the channel; `plugin` must live as long as the program.
void registerLazily(PeloraRegistrarRef registrar, LazyPlugin &plugin);

} // namespace pelora_plugins
