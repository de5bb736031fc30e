// What the engine hands the application library's entry point.
// Engine and application share one Qt, so this side may use Qt types.
#pragma once

class QQuickView;

// The application library exports its entry point and nothing else it need not.
#if defined(_WIN32)
#define PELORA_APP_EXPORT __declspec(dllexport)
#else
#define PELORA_APP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

typedef void (*PeloraReplyCallback)(const char *reply, void *user);

struct PeloraAppContext {
  QQuickView *view;          // the engine's view; the application sets its content
  const char *assetFolder;   // UTF-8, as the host gave it
  int argc;
  const char **argv;
  // Sends a JSON message on a plug-in channel; the reply arrives later on the UI thread.
  void (*send)(const char *channel, const char *message, PeloraReplyCallback onReply, void *user);
};

typedef int (*PeloraAppEntry)(const PeloraAppContext *context);
}
