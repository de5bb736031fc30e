// What the engine hands the application library's entry point.
// Engine and application share one Qt, so this side may use Qt types.
#pragma once

#include <stdint.h>

class QImage;
class QQuickView;

// The application library exports its entry point and nothing else it need not.
#if defined(_WIN32)
#define PELORA_APP_EXPORT __declspec(dllexport)
#else
#define PELORA_APP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

typedef void (*PeloraReplyCallback)(const char *reply, void *user);
typedef void (*PeloraFrameCallback)(void *user);
// The latest frame of a video texture into *into; false when it has none.
typedef bool (*PeloraTextureFrame)(int64_t texture, QImage *into);
// Calls onFrame(user) after each new frame of the texture; a null onFrame stops that for user.
typedef void (*PeloraTextureWatch)(int64_t texture, PeloraFrameCallback onFrame, void *user);

struct PeloraAppContext {
  QQuickView *view;          // the engine's view; the application sets its content
  const char *assetFolder;   // UTF-8, as the host gave it
  int argc;
  const char **argv;
  // Sends a JSON message on a plug-in channel; the reply arrives later on the UI thread.
  void (*send)(const char *channel, const char *message, PeloraReplyCallback onReply, void *user);
  // The pictures the video plug-in publishes (pelora_texture_publish), for the video views.
  PeloraTextureFrame textureFrame;
  PeloraTextureWatch watchTexture;
};

typedef int (*PeloraAppEntry)(const PeloraAppContext *context);

// The engine's side of the texture functions above, also exported by name.
#if defined(_WIN32) && defined(PELORA_ENGINE_BUILD)
#  define PELORA_TEXTURE_API __declspec(dllexport)
#elif defined(_WIN32)
#  define PELORA_TEXTURE_API __declspec(dllimport)
#else
#  define PELORA_TEXTURE_API __attribute__((visibility("default")))
#endif
PELORA_TEXTURE_API bool pelora_texture_frame(int64_t texture, QImage *into);
PELORA_TEXTURE_API void pelora_texture_watch(int64_t texture, PeloraFrameCallback onFrame, void *user);
}
