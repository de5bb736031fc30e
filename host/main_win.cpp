#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <utility>

#include "engine_settings.h"
#include "utils.h"
#include "view_host_window.h"

namespace {

// The engine's asset sub-folder inside "data".
constexpr wchar_t assetSubFolder[] = L"bundle";

EngineSettings settingsFromDataFolder(const std::wstring &data) {
  EngineSettings settings;
  settings.assetFolder = data + L"\\" + assetSubFolder;
  settings.icuDataFile = data + L"\\icudtl.dat";
  settings.appLibrary = data + L"\\app.so";
  return settings;
}

void prepareConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
    openDebugConsole();
  }
}

int runMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CoUninitialize();
  return 0;
}

// By now the window and the engine are gone. A normal exit would stop every other thread and
// then run each library's static destructors; the C++ runtime's then waits on a lock that a
// stopped thread may have held, and the program never ends. Nothing is left to save.
[[noreturn]] void endProcess(int code) {
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  ExitProcess(static_cast<UINT>(code));
}

// The window, and the engine with it, is gone when this returns.
int runWindow(const EngineSettings &settings) {
  ViewHostWindow window(settings);
  if (!window.createWindow(L"VELUNA Pelora", 10, 10, 1280, 720)) {
    return 1;
  }
  window.quitWhenClosed(true);
  return runMessageLoop();
}

int runHost() {
  EngineSettings settings = settingsFromDataFolder(L"data");
  settings.entryArguments = commandLineArguments();
  return runWindow(settings);
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int) {
  prepareConsole();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  endProcess(runHost());
}
