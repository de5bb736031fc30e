/*
 * Reads video frames and registers frame callbacks through engine functions, either stored by
 * setTextureAccess or looked up by name at each call. Without a function, or with an id below 1,
 * textureFrame returns a null image and watchTexture does nothing.
 */
#include "video_textures.h"

#include "engine_symbol.h"

namespace {

PeloraTextureFrame storedFrame = nullptr;
PeloraTextureWatch storedWatch = nullptr;

template <class Fn> Fn engineExport(Fn stored, const char *name) {
  // The engine exports these; the application library does not link the engine.
  return stored ? stored : reinterpret_cast<Fn>(engineSymbol(name));
}

} // namespace

void setTextureAccess(PeloraTextureFrame frame, PeloraTextureWatch watch) {
  storedFrame = frame;
  storedWatch = watch;
}

QImage textureFrame(qint64 texture) {
  QImage frame;
  if (const auto fn = engineExport(storedFrame, "pelora_texture_frame"); fn && texture > 0)
    fn(texture, &frame);
  return frame;
}

void watchTexture(qint64 texture, PeloraFrameCallback onFrame, void *user) {
  if (const auto fn = engineExport(storedWatch, "pelora_texture_watch"); fn && texture > 0)
    fn(texture, onFrame, user);
}
