// The host outside Windows: same steps as the Win32 host, with the engine's own window and loop.
#include "pelora_engine.h"
#include "pelora_plugins.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kOriginX = 10, kOriginY = 10, kWidth = 1280, kHeight = 720;

void registerNativePlugins(PeloraEngineRef engine) {
  pelora_file_selector_register(pelora_engine_registrar(engine, PELORA_FILE_SELECTOR_REGISTRAR));
  pelora_audio_recorder_register(pelora_engine_registrar(engine, PELORA_AUDIO_RECORDER_REGISTRAR));
  pelora_url_launcher_register(pelora_engine_registrar(engine, PELORA_URL_LAUNCHER_REGISTRAR));
  pelora_video_player_register(pelora_engine_registrar(engine, PELORA_VIDEO_PLAYER_REGISTRAR));
}

void revealView(void *view) {
  pelora_view_reveal(static_cast<PeloraViewRef>(view));
}

} // namespace

int main(int argc, char **argv) {
  // Leaves out the program name: argc 3 gives two entries. With argc 0 the range is empty instead
  // of starting past its end.
  std::vector<const char *> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  PeloraEngineSettings settings{};
  settings.struct_size = sizeof settings;
  settings.asset_folder = "data/bundle";
  settings.icu_data_file = "data/icudtl.dat";
  settings.app_library = "data/app.so";
  settings.entry_point = "";
  settings.entry_argc = int(args.size());
  settings.entry_argv = args.data();

  // A refused view destroys the engine as well, so the failure path below has nothing to release.
  PeloraViewControllerRef controller =
      pelora_view_controller_create(kWidth, kHeight, pelora_engine_create(&settings));
  if (!controller) {
    std::fputs("Failed to create view controller.\n", stderr);
    return 1;
  }
  PeloraEngineRef engine = pelora_view_controller_engine(controller);
  PeloraViewRef view = pelora_view_controller_view(controller);
  registerNativePlugins(engine);
  pelora_view_set_title(view, "VELUNA Pelora");
  pelora_view_set_geometry(view, kOriginX, kOriginY, kWidth, kHeight);
  // Asked for before the window is prepared and redrawn, so the first frame cannot pass unnoticed.
  // The window stays hidden until that frame calls revealView.
  pelora_engine_on_next_frame(engine, &revealView, view);
  pelora_view_prepare(view);
  pelora_view_controller_force_redraw(controller);
  // Blocks until the window is closed. The controller owns the engine and is destroyed only
  // afterwards, which ends both.
  const int code = pelora_engine_run(engine);
  pelora_view_controller_destroy(controller);
  // Folds every non-zero loop code into 1, so a loop code of 3 also exits with 1.
  return code == 0 ? 0 : 1;
}
