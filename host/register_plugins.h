// Registers the native plug-ins with a running engine.
#ifndef PELORA_HOST_REGISTER_PLUGINS_H
#define PELORA_HOST_REGISTER_PLUGINS_H

#include "pelora_engine.h"

void registerNativePlugins(PeloraEngineRef engine);

#endif
