// Drives the real engine on Windows, one line per answer.
//   engine_check dpi            -> "dpi N" for the monitor at (10, 10)
//   engine_check load LIBRARY   -> "created 1" or "created 0" for that application library
#include "pelora_engine.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

int printDpi() {
  HMONITOR monitor = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST);
  std::printf("dpi %u\n", pelora_monitor_dpi(monitor));
  return 0;
}

int load(const wchar_t *library) {
  const char *argv[] = {"probe-argument"};
  PeloraEngineSettings settings{};
  settings.struct_size = sizeof settings;
  settings.asset_folder = L"data\\bundle";
  settings.icu_data_file = L"data\\icudtl.dat";
  settings.app_library = library;
  settings.entry_point = "";
  settings.entry_argc = 1;
  settings.entry_argv = argv;
  PeloraViewControllerRef controller = pelora_view_controller_create(200, 100, pelora_engine_create(&settings));
  std::printf("created %d\n", controller ? 1 : 0);
  std::fflush(stdout);
  pelora_view_controller_destroy(controller);
  return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc >= 2 && std::wcscmp(argv[1], L"dpi") == 0)
    return printDpi();
  if (argc >= 3 && std::wcscmp(argv[1], L"load") == 0)
    return load(argv[2]);
  return 2;
}
