// Owns the engine and its view for the host window.
#ifndef PELORA_HOST_VIEW_CONTROLLER_H
#define PELORA_HOST_VIEW_CONTROLLER_H

#include <vector>

#include "engine_settings.h"
#include "pelora_engine.h"

class ViewController {
 public:
  // The settings must outlive the controller.
  ViewController(int width, int height, const EngineSettings &settings);
  ~ViewController();

  ViewController(const ViewController &) = delete;
  ViewController &operator=(const ViewController &) = delete;

  PeloraEngineRef engine() const { return engine_; }
  PeloraViewRef view() const { return view_; }
  PeloraViewControllerRef handle() const { return controller_; }

 private:
  std::vector<const char *> arguments_;
  PeloraEngineRef engine_ = nullptr;
  PeloraViewControllerRef controller_ = nullptr;
  PeloraViewRef view_ = nullptr;
};

#endif
