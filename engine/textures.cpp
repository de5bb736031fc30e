// Video textures: plug-ins publish frames under an id, the application's views draw the latest
// frame of the id they show and are told when a new one arrived. All on the UI thread.
#include "pelora_app_entry.h"
#include "pelora_engine.h"

#include <QImage>

#include <map>
#include <vector>

namespace {

struct Watcher {
  PeloraFrameCallback onFrame;
  void *user;
};

struct Texture {
  QImage frame;
  std::vector<Watcher> watchers;
};

struct Textures {
  int64_t next = 1;
  std::map<int64_t, Texture> byId;
};

Textures &textures() {
  static Textures instance;
  return instance;
}

void notify(int64_t id) {
  const auto found = textures().byId.find(id);
  if (found == textures().byId.end())
    return;
  // A watcher may stop watching from its callback.
  const std::vector<Watcher> watchers = found->second.watchers;
  for (const Watcher &watcher : watchers)
    watcher.onFrame(watcher.user);
}

} // namespace

extern "C" {

int64_t pelora_texture_create(PeloraRegistrarRef) {
  const int64_t id = textures().next++;
  textures().byId[id];
  return id;
}

void pelora_texture_publish(int64_t texture, const uint8_t *rgba, int width, int height, int stride) {
  const auto found = textures().byId.find(texture);
  if (found == textures().byId.end() || !rgba || width <= 0 || height <= 0 || stride < width * 4)
    return;
  found->second.frame = QImage(rgba, width, height, stride, QImage::Format_RGBA8888).copy();
  notify(texture);
}

void pelora_texture_destroy(int64_t texture) {
  const auto found = textures().byId.find(texture);
  if (found == textures().byId.end())
    return;
  found->second.frame = QImage();
  notify(texture); // views let go of the last frame
  textures().byId.erase(texture);
}

bool pelora_texture_frame(int64_t texture, QImage *into) {
  const auto found = textures().byId.find(texture);
  if (found == textures().byId.end() || !into || found->second.frame.isNull())
    return false;
  *into = found->second.frame;
  return true;
}

void pelora_texture_watch(int64_t texture, PeloraFrameCallback onFrame, void *user) {
  const auto found = textures().byId.find(texture);
  if (found == textures().byId.end())
    return;
  auto &watchers = found->second.watchers;
  std::erase_if(watchers, [user](const Watcher &watcher) { return watcher.user == user; });
  if (onFrame)
    watchers.push_back({onFrame, user});
}
}
