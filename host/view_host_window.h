// The top-level window that holds the UI engine's view.
#ifndef PELORA_HOST_VIEW_HOST_WINDOW_H
#define PELORA_HOST_VIEW_HOST_WINDOW_H

#include <memory>

#include "engine_settings.h"
#include "view_controller.h"
#include "win32_window.h"

// viewController_ is null before onWindowCreated and after onWindowDestroyed, so code that runs on
// any message must check it. onFirstFrame is static because the engine's callback carries the
// object as a plain user pointer.
class ViewHostWindow : public Win32Window {
 public:
  explicit ViewHostWindow(const EngineSettings &settings);
  ~ViewHostWindow() override;

 protected:
  LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool onWindowCreated() override;
  void onWindowDestroyed() override;

 private:
  static void onFirstFrame(void *user);

  EngineSettings settings_;
  std::unique_ptr<ViewController> viewController_;
};

#endif
