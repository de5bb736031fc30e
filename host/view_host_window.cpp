/*
 * Ties the engine's view to the life of a top-level window. Creating the window builds the
 * controller, registers the plug-ins, embeds the view's native window and asks for a call at the
 * next frame, which shows the window. Messages go to the engine first and reach the base window
 * only when the engine does not claim them.
 */
#include "view_host_window.h"

#include "register_plugins.h"

ViewHostWindow::ViewHostWindow(const EngineSettings &settings) : settings_(settings) {}

ViewHostWindow::~ViewHostWindow() {
  viewController_.reset();
}

bool ViewHostWindow::onWindowCreated() {
  if (!Win32Window::onWindowCreated()) {
    return false;
  }
  const RECT frame = clientRect();
  viewController_ = std::make_unique<ViewController>(frame.right - frame.left,
                                                     frame.bottom - frame.top, settings_);
  if (!viewController_->engine() || !viewController_->view()) {
    return false;
  }
  registerNativePlugins(viewController_->engine());
  embedChild(static_cast<HWND>(pelora_view_native_window(viewController_->view())));
  pelora_engine_on_next_frame(viewController_->engine(), &ViewHostWindow::onFirstFrame, this);
  // The first frame may be done already; make sure another one comes.
  pelora_view_controller_force_redraw(viewController_->handle());
  return true;
}

void ViewHostWindow::onFirstFrame(void *user) {
  static_cast<ViewHostWindow *>(user)->reveal();
}

void ViewHostWindow::onWindowDestroyed() {
  if (viewController_) {
    // Moving the controller out first leaves viewController_ null while its destructor runs, so
    // messages sent during that teardown skip the engine in handleMessage.
    std::unique_ptr<ViewController> controller = std::move(viewController_);
  }
}

LRESULT ViewHostWindow::handleMessage(HWND window, UINT message, WPARAM wparam,
                                      LPARAM lparam) {
  if (viewController_) {
    intptr_t result = 0;
    if (pelora_view_controller_offer_message(viewController_->handle(), window, message,
                                             wparam, lparam, &result)) {
      return result;
    }
  }
  if (message == WM_FONTCHANGE && viewController_) {
    pelora_engine_reload_system_fonts(viewController_->engine());
  }
  return Win32Window::handleMessage(window, message, wparam, lparam);
}
