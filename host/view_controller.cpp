/*
 * Copies the host's settings into the engine's C struct as borrowed pointers, then creates the
 * engine and its view and keeps their handles until destruction.
 */
#include "view_controller.h"

#include <cstdio>

ViewController::ViewController(int width, int height, const EngineSettings &settings) {
  // The pointer array is a member, so it outlives this constructor; the texts stay in the
  // settings.
  for (const std::string &argument : settings.entryArguments) {
    arguments_.push_back(argument.c_str());
  }
  PeloraEngineSettings engineSettings{};
  engineSettings.struct_size = sizeof(engineSettings);
  engineSettings.asset_folder = settings.assetFolder.c_str();
  engineSettings.icu_data_file = settings.icuDataFile.c_str();
  engineSettings.app_library = settings.appLibrary.c_str();
  engineSettings.entry_point = settings.entryPoint.c_str();
  engineSettings.entry_argc = static_cast<int>(arguments_.size());
  engineSettings.entry_argv = arguments_.data();
  engineSettings.options = settings.options;

  PeloraEngineRef engine = pelora_engine_create(&engineSettings);
  if (engine) {
    // A refused view takes the engine down with it.
    controller_ = pelora_view_controller_create(width, height, engine);
  }
  // Reached by a failed engine or a failed view; all three handles then stay null.
  if (!controller_) {
    std::fputs("Failed to create view controller.\n", stderr);
    std::fflush(stderr);
    return;
  }
  engine_ = pelora_view_controller_engine(controller_);
  view_ = pelora_view_controller_view(controller_);
}

ViewController::~ViewController() {
  if (controller_) {
    // Takes the engine along, so engine_ needs no release of its own.
    pelora_view_controller_destroy(controller_);
  }
}
