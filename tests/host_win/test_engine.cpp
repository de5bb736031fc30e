// A stand-in for the UI engine that records what the host hands it.
//
// Environment:
//   PELORA_TEST_LOG      file that gets one line per event (UTF-8)
//   PELORA_TEST_REFUSE   "1": view creation fails
//   PELORA_TEST_CONSUME  hex message number the engine consumes (result 0)
//   PELORA_TEST_ACTIONS  comma-separated steps run after the first frame:
//                        fontchange, resize, dpichanged, go-dark, close
// It also records the title-bar calls the host makes and the DPI awareness.
//   PELORA_TEST_EXTRA_UNITS  N: the host's GetCommandLineW gets one more
//                        argument of N units, longer than a real command
//                        line may be
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pelora_engine.h"

// Implements the engine functions a host calls and logs what it receives. Loading the library
// patches two of the host's imports; the host then creates an engine and a view controller, whose
// creation produces a frame at once. A forced redraw starts a timer on the view, and its message
// leads to produceFrame, which runs the host's pending callback, records the windows and performs
// the scripted actions. The current pointer names the live controller for the window procedure and
// the recording helpers, so it must be set before any frame.
struct PeloraRegistrar {
  std::string name;
};

struct PeloraMessenger {
  PeloraRegistrar *registrar;
};

// Owns its registrars, which pelora_engine_destroy deletes. The callback is used for one frame
// only, and callbackRunning is true just while it runs, so that offer_message can tell whether the
// window is shown from inside it.
struct PeloraEngine {
  std::vector<PeloraRegistrar *> registrars;
  void (*frameCallback)(void *) = nullptr;
  void *frameUser = nullptr;
  bool callbackRunning = false;
};

// The view window starts as a child of the parking window, a popup that is never shown, until the
// host gives it another parent.
struct PeloraView {
  HWND window = nullptr;
  HWND parking = nullptr;
};

struct PeloraViewController {
  PeloraEngine *engine;
  PeloraView view;
  // Message numbers already logged, so a run of WM_SIZE messages leaves one line.
  std::set<unsigned> offered;
};

namespace {

constexpr UINT_PTR frameTimer = 1;
constexpr UINT frameDelayMs = 150;
constexpr wchar_t viewClass[] = L"PeloraTestView";
PeloraViewController *current = nullptr;

// An unset variable reads as an empty string; building a std::string from null would be undefined.
std::string environment(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// The file is opened and closed for each line, so lines already written survive if the process
// ends abruptly. Without a log path the call does nothing.
void record(const char *format, ...) {
  const std::string path = environment("PELORA_TEST_LOG");
  if (path.empty()) {
    return;
  }
  FILE *file = std::fopen(path.c_str(), "ab");
  if (!file) {
    return;
  }
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  std::fclose(file);
}

std::string utf8(const wchar_t *text) {
  if (!text) {
    return "(null)";
  }
  // Given length -1, the size counts the terminating zero: "ab" gives 3, so the string is made 2
  // long and the second call's zero lands on its own terminator.
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

// Writes two digits per byte, so line breaks or odd bytes in an argument cannot disturb the log:
// byte 0xe9 becomes e9. The unsigned pointer matters, as a negative char would index outside the
// digits.
std::string hex(const char *text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
    out += digits[*p >> 4];
    out += digits[*p & 15];
  }
  return out;
}

// Until the host takes the view over, the root found here is the parking window.
HWND topLevel() {
  return current ? GetAncestor(current->view.window, GA_ROOT) : nullptr;
}

// Gives left, top, width and height: a rectangle from 100,120 to 1100,820 becomes "100 120 1000
// 700".
std::string rectText(const RECT &r) {
  std::ostringstream out;
  out << r.left << ' ' << r.top << ' ' << r.right - r.left << ' ' << r.bottom - r.top;
  return out.str();
}

void recordGeometry(const char *when) {
  HWND root = topLevel();
  RECT outer{}, client{}, view{};
  GetWindowRect(root, &outer);
  GetClientRect(root, &client);
  GetWindowRect(current->view.window, &view);
  // A RECT is passed as two points, which turns the view's screen position into the top-level
  // window's client coordinates, comparable with the client line.
  MapWindowPoints(nullptr, root, reinterpret_cast<POINT *>(&view), 2);
  record("%s window %s", when, rectText(outer).c_str());
  record("%s client %s", when, rectText(client).c_str());
  record("%s view %s", when, rectText(view).c_str());
  record("%s focus_on_view %d", when, GetFocus() == current->view.window ? 1 : 0);
}

void recordWindowState(const char *when) {
  HWND root = topLevel();
  record("%s visible %d iconic %d zoomed %d", when, IsWindowVisible(root) ? 1 : 0,
         IsIconic(root) ? 1 : 0, IsZoomed(root) ? 1 : 0);
}

void recordTopLevel() {
  HWND root = topLevel();
  wchar_t title[256] = {};
  GetWindowTextW(root, title, 256);
  record("title %s", utf8(title).c_str());
  record("class_style %lu", static_cast<unsigned long>(GetClassLongPtrW(root, GCL_STYLE)));
  record("class_icon %d", GetClassLongPtrW(root, GCLP_HICON) ? 1 : 0);
  // The two clipping styles are masked out, so the logged value does not depend on them.
  record("window_style %08lx", static_cast<unsigned long>(GetWindowLongW(root, GWL_STYLE)) &
                                   ~static_cast<unsigned long>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  record("view_parent_is_top_level %d", GetParent(current->view.window) == root ? 1 : 0);
  record("dpi_awareness %d",
         static_cast<int>(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext())));
}

// Steps use SendMessageW, so the host has finished handling a message before the result is
// recorded. An unknown name does nothing.
void runAction(const std::string &action) {
  HWND root = topLevel();
  if (action == "fontchange") {
    SendMessageW(root, WM_FONTCHANGE, 0, 0);
    record("action fontchange done");
  } else if (action == "resize") {
    SetWindowPos(root, nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER);
    recordGeometry("resized");
  } else if (action == "dpichanged") {
    // Stands for a move to a 144 DPI monitor, 150 percent of 96, with a proposed window of 1000 by
    // 700. The geometry recorded next shows whether the host took it over.
    RECT suggested{100, 120, 1100, 820};
    SendMessageW(root, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    recordGeometry("dpichanged");
  } else if (action == "go-dark") {
    DWORD light = 0;
    // The setting is written before the message, so a host that reads it while handling the
    // message sees the new value.
    RegSetKeyValueW(HKEY_CURRENT_USER,
                    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                    L"AppsUseLightTheme", REG_DWORD, &light, sizeof(light));
    SendMessageW(root, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    record("action go-dark done");
  } else if (action == "close") {
    record("action close");
    // Posted, not sent: the close is handled after this frame has returned, so the host cannot
    // destroy the controller while the frame code still uses it.
    PostMessageW(root, WM_CLOSE, 0, 0);
  }
}

void runActions() {
  std::istringstream steps(environment("PELORA_TEST_ACTIONS"));
  std::string action;
  // Steps are split at commas and not trimmed, so a space after a comma makes the name unknown.
  while (std::getline(steps, action, ',')) {
    runAction(action);
  }
}

void produceFrame() {
  PeloraEngine *engine = current->engine;
  record("frame callback_set %d", engine->frameCallback ? 1 : 0);
  // A frame without a callback leaves only the line above; the scripted actions wait for a frame
  // that has one.
  if (!engine->frameCallback) {
    return;
  }
  recordWindowState("before_callback");
  auto callback = engine->frameCallback;
  // Cleared before the call, so a callback registered from inside it is kept for the next frame
  // instead of being wiped afterwards.
  engine->frameCallback = nullptr;
  engine->callbackRunning = true;
  callback(engine->frameUser);
  engine->callbackRunning = false;
  recordWindowState("after_callback");
  recordTopLevel();
  recordGeometry("first_frame");
  runActions();
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && wparam == frameTimer) {
    // A window timer repeats until killed; this makes one redraw request give one frame.
    KillTimer(window, frameTimer);
    if (current) {
      produceFrame();
    }
    return 0;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    // BeginPaint marks the area as painted; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(window, &paint);
    FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void registerViewClass() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = viewProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = viewClass;
  // The result is not checked: on a second view the class already exists, registration fails and
  // the existing class is used.
  RegisterClassW(&windowClass);
}

void recordSettings(const PeloraEngineSettings *settings) {
  // Shows whether the host was built with the same settings layout as this library.
  record("struct_size_ok %d", settings->struct_size == sizeof(PeloraEngineSettings) ? 1 : 0);
  record("asset_folder %s", utf8(settings->asset_folder).c_str());
  record("icu_data_file %s", utf8(settings->icu_data_file).c_str());
  record("app_library %s", utf8(settings->app_library).c_str());
  record("entry_point [%s]", settings->entry_point ? settings->entry_point : "(null)");
  record("options %d", settings->options);
  record("argc %d", settings->entry_argc);
  for (int i = 0; i < settings->entry_argc; ++i) {
    const std::string value = hex(settings->entry_argv[i]);
    record("arg %d len %zu hex %s", i, value.size() / 2, value.c_str());
  }
}

// Messages without a name here are not logged as offered, though they can still be consumed.
const char *messageName(unsigned message) {
  switch (message) {
    case WM_DESTROY: return "WM_DESTROY";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_FONTCHANGE: return "WM_FONTCHANGE";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_SIZE: return "WM_SIZE";
  }
  return nullptr;
}

// Must stay alive and unchanged once the import is replaced, because callers get a pointer into
// its buffer.
std::wstring longCommandLine;

LPWSTR WINAPI commandLineWithLongArgument() {
  return longCommandLine.data();
}

// Points the host's import of a function at a replacement.
void replaceImport(HMODULE module, const char *dll, const char *name, void *replacement) {
  auto *base = reinterpret_cast<BYTE *>(module);
  auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
  auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY &imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  auto *entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
  for (; entry->Name; ++entry) {
    if (_stricmp(reinterpret_cast<char *>(base + entry->Name), dll) != 0) {
      continue;
    }
    // Two parallel arrays: one keeps the imported names, the other holds the resolved addresses
    // that calls go through, so both advance together.
    auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + entry->OriginalFirstThunk);
    auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + entry->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // An import by ordinal carries no name to compare.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
        continue;
      }
      auto *byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<char *>(byName->Name), name) != 0) {
        continue;
      }
      DWORD protection = 0;
      // The address table may be read-only, so the slot is made writable for the one store and
      // then gets its former protection back.
      VirtualProtect(&slots->u1.Function, sizeof(void *), PAGE_READWRITE, &protection);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof(void *), protection, &protection);
    }
  }
}

HRESULT WINAPI recordWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  // The value is read only when its size is that of a DWORD; 99 in the log marks any other size.
  const DWORD flag = size == sizeof(DWORD) ? *static_cast<const DWORD *>(value) : 99;
  record("window_attribute %lu value %lu size %lu", attribute, flag, size);
  using SetFn = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);
  HMODULE dwm = GetModuleHandleW(L"dwmapi.dll");
  // Looked up by name in the loaded library, which bypasses the patched import; calling through
  // that import would come back here.
  auto set = dwm ? reinterpret_cast<SetFn>(reinterpret_cast<void *>(
                       GetProcAddress(dwm, "DwmSetWindowAttribute")))
                 : nullptr;
  return set ? set(window, attribute, value, size) : E_NOTIMPL;
}

// With 5 units the host sees its real command line, a space and xxxxx. The real line is copied
// before the import is replaced.
void appendLongArgument() {
  const std::string units = environment("PELORA_TEST_EXTRA_UNITS");
  if (units.empty()) {
    return;
  }
  longCommandLine = GetCommandLineW();
  longCommandLine += L' ';
  longCommandLine.append(std::strtoul(units.c_str(), nullptr, 10), L'x');
  replaceImport(GetModuleHandleW(nullptr), "kernel32.dll", "GetCommandLineW",
                reinterpret_cast<void *>(&commandLineWithLongArgument));
}

}  // namespace

extern "C" {

// Patching at process attach has the replacements in place before the host can call any engine
// function.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    appendLongArgument();
    replaceImport(GetModuleHandleW(nullptr), "dwmapi.dll", "DwmSetWindowAttribute",
                  reinterpret_cast<void *>(&recordWindowAttribute));
  }
  return TRUE;
}

PeloraEngineRef pelora_engine_create(const PeloraEngineSettings *settings) {
  record("engine_create");
  recordSettings(settings);
  return new PeloraEngine();
}

void pelora_engine_destroy(PeloraEngineRef engine) {
  record("engine_destroy");
  for (PeloraRegistrar *registrar : engine->registrars) {
    delete registrar;
  }
  delete engine;
}

// Takes over the engine even on failure: a refused view destroys it here, so the host must not
// destroy it again after a null result.
PeloraViewControllerRef pelora_view_controller_create(int width, int height,
                                                      PeloraEngineRef engine) {
  record("view_create %d %d", width, height);
  if (environment("PELORA_TEST_REFUSE") == "1") {
    record("view_refused");
    pelora_engine_destroy(engine);
    return nullptr;
  }
  registerViewClass();
  auto *controller = new PeloraViewController{engine, {}, {}};
  // A child window needs a parent at creation, so the parking window comes first.
  controller->view.parking = CreateWindowExW(0, viewClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                             nullptr, GetModuleHandleW(nullptr), nullptr);
  controller->view.window =
      CreateWindowExW(0, viewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                      controller->view.parking, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Set before the frame below, which reaches the engine and the windows through it.
  current = controller;
  // The first frame comes before anyone asked for a callback.
  produceFrame();
  return controller;
}

void pelora_view_controller_destroy(PeloraViewControllerRef controller) {
  record("view_controller_destroy");
  // Cleared first, so a message arriving while the windows go down finds no controller to draw
  // with.
  current = nullptr;
  DestroyWindow(controller->view.window);
  DestroyWindow(controller->view.parking);
  // The controller owns the engine, so the host must not destroy that separately.
  pelora_engine_destroy(controller->engine);
  delete controller;
}

PeloraEngineRef pelora_view_controller_engine(PeloraViewControllerRef controller) {
  return controller->engine;
}

PeloraViewRef pelora_view_controller_view(PeloraViewControllerRef controller) {
  return &controller->view;
}

// Draws nothing itself. A second call within the 150 ms restarts the same timer, so both lead to
// one frame.
void pelora_view_controller_force_redraw(PeloraViewControllerRef controller) {
  record("force_redraw");
  SetTimer(controller->view.window, frameTimer, frameDelayMs, nullptr);
}

int pelora_view_controller_offer_message(PeloraViewControllerRef controller, void *,
                                         unsigned message, uintptr_t wparam, intptr_t,
                                         intptr_t *result) {
  const char *name = messageName(message);
  if (name && controller->offered.insert(message).second) {
    record("offered %s", name);
  }
  // A nonzero wparam means the window is being shown, not hidden.
  if (message == WM_SHOWWINDOW && wparam) {
    record("shown_in_frame_callback %d", controller->engine->callbackRunning ? 1 : 0);
  }
  const std::string consume = environment("PELORA_TEST_CONSUME");
  // The variable is read as hex: 10 is 16, which is WM_CLOSE. A match returns 1 with result 0;
  // otherwise the result is left untouched.
  if (!consume.empty() && std::strtoul(consume.c_str(), nullptr, 16) == message) {
    record("consumed %s", name ? name : consume.c_str());
    *result = 0;
    return 1;
  }
  return 0;
}

void *pelora_view_native_window(PeloraViewRef view) {
  return view->window;
}

void pelora_engine_reload_system_fonts(PeloraEngineRef) {
  record("reload_system_fonts");
}

// Holds one callback at a time; a later call replaces one that has not run yet.
void pelora_engine_on_next_frame(PeloraEngineRef engine, void (*callback)(void *), void *user) {
  record("on_next_frame");
  engine->frameCallback = callback;
  engine->frameUser = user;
}

// The registrar belongs to the engine and is valid until that is destroyed.
PeloraRegistrarRef pelora_engine_registrar(PeloraEngineRef engine, const char *plugin_name) {
  record("registrar %s", plugin_name);
  engine->registrars.push_back(new PeloraRegistrar{plugin_name});
  return engine->registrars.back();
}

unsigned pelora_monitor_dpi(void *monitor) {
  using GetDpiFn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
  UINT dpiX = 0, dpiY = 0;
  HMODULE shcore = LoadLibraryW(L"shcore.dll");
  // Looked up at run time, so a system without the function falls back to the screen's DPI instead
  // of failing to load the library.
  auto getDpi = shcore ? reinterpret_cast<GetDpiFn>(reinterpret_cast<void *>(
                             GetProcAddress(shcore, "GetDpiForMonitor")))
                       : nullptr;
  if (!getDpi || FAILED(getDpi(static_cast<HMONITOR>(monitor), 0, &dpiX, &dpiY))) {
    HDC screen = GetDC(nullptr);
    dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
  }
  // Released only after the call above, since the function pointer is valid only while the library
  // is loaded.
  if (shcore) {
    FreeLibrary(shcore);
  }
  record("monitor_dpi %u monitor_given %d", dpiX, monitor ? 1 : 0);
  return dpiX;
}

void pelora_engine_resync_output_streams(void) {
  record("resync_output_streams");
}

PeloraMessengerRef pelora_registrar_messenger(PeloraRegistrarRef registrar) {
  // Slots are reused in turn: the 17th call overwrites the first, so a messenger keeps its
  // registrar through the next 15 calls.
  static PeloraMessenger messengers[16];
  static int used = 0;
  messengers[used % 16] = PeloraMessenger{registrar};
  return &messengers[used++ % 16];
}

// Only the registration is logged; the handler is not kept, so no message reaches it from here.
void pelora_messenger_set_handler(PeloraMessengerRef messenger, const char *channel,
                                  PeloraMessageHandler handler, void *) {
  record("channel %s %s handler %d", messenger->registrar->name.c_str(), channel,
         handler ? 1 : 0);
}

void pelora_responder_reply(PeloraResponderRef, const char *) {}

}  // extern "C"
