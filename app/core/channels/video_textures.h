// The application's side of the engine's video textures: the latest picture a plug-in
// published under an id, and a call after each new one.
#pragma once

#include "pelora_app_entry.h"

#include <QImage>

// The entry stores the engine's functions here; until then the engine's own exports are used
// when it is loaded in the process.
void setTextureAccess(PeloraTextureFrame frame, PeloraTextureWatch watch);

// The latest frame of `texture`; a null image when there is none (yet).
QImage textureFrame(qint64 texture);
// Calls onFrame(user) on the UI thread after each new frame; a null onFrame stops it for `user`.
void watchTexture(qint64 texture, PeloraFrameCallback onFrame, void *user);
