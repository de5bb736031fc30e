/*
 * Creates a DPI-scaled top-level window, routes its messages to the object that owns it and keeps
 * one child sized to the client area. The object's pointer travels through CreateWindowExW into
 * the window's user data, where windowProcedure finds it for later messages. Closing by the user
 * and teardown by the program meet in tearDown, which may therefore run more than once for one
 * window. A count of live objects decides when the window class is unregistered.
 */
#include "win32_window.h"

#include <dwmapi.h>

#include "pelora_engine.h"
#include "resource.h"

namespace {

constexpr wchar_t windowClassName[] = L"PELORA_DESKTOP_WINDOW";
constexpr DWORD darkModeAttribute = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE

int liveWindowCount = 0;

// Registers the window class once per process; never freed.
class WindowClassRegistry {
 public:
  static WindowClassRegistry &instance() {
    static WindowClassRegistry *registry = new WindowClassRegistry();
    return *registry;
  }

  void registerClass() {
    if (registered_) {
      return;
    }
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = Win32Window::windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = windowClassName;
    RegisterClassW(&windowClass);
    registered_ = true;
  }

  void unregisterClass() {
    UnregisterClassW(windowClassName, GetModuleHandleW(nullptr));
    // A window created after the count fell to zero has to register the class again.
    registered_ = false;
  }

 private:
  WindowClassRegistry() = default;
  bool registered_ = false;
};

// Lets the system scale the frame with the monitor's DPI where it can.
void enableNonClientDpiScaling(HWND window) {
  HMODULE user32 = LoadLibraryW(L"User32.dll");
  if (!user32) {
    return;
  }
  using EnableFn = BOOL(WINAPI *)(HWND);
  // Looked up at run time because older Windows versions lack the function; a direct import would
  // keep the program from starting there.
  auto enable = reinterpret_cast<EnableFn>(
      reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable) {
    enable(window);
  }
  FreeLibrary(user32);
}

int scaled(int value, double scale) {
  return static_cast<int>(value * scale);
}

}  // namespace

Win32Window::Win32Window() {
  ++liveWindowCount;
}

Win32Window::~Win32Window() {
  // The count drops before tearDown so that the last object sees zero and unregisters the class;
  // in the other order it would still read 1 there.
  --liveWindowCount;
  tearDown();
}

bool Win32Window::createWindow(const std::wstring &title, int x, int y, int width,
                               int height) {
  tearDown();
  WindowClassRegistry::instance().registerClass();

  HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
  // At 144 DPI the scale is 1.5, so a width of 801 becomes 1201.5 and scaled cuts it to 1201.
  const double scale = pelora_monitor_dpi(monitor) / 96.0;

  HWND window = CreateWindowExW(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                scaled(x, scale), scaled(y, scale), scaled(width, scale),
                                scaled(height, scale), nullptr, nullptr,
                                GetModuleHandleW(nullptr), this);
  if (!window) {
    return false;
  }
  applyTitleBarTheme(window);
  // On false the window still exists until tearDown or the destructor removes it.
  return onWindowCreated();
}

void Win32Window::tearDown() {
  onWindowDestroyed();
  if (window_) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  unregisterClassIfUnused();
}

void Win32Window::unregisterClassIfUnused() {
  if (liveWindowCount == 0) {
    WindowClassRegistry::instance().unregisterClass();
  }
}

void Win32Window::embedChild(HWND child) {
  child_ = child;
  SetParent(child, window_);
  const RECT frame = clientRect();
  MoveWindow(child, frame.left, frame.top, frame.right - frame.left,
             frame.bottom - frame.top, TRUE);
  SetFocus(child);
}

RECT Win32Window::clientRect() const {
  RECT frame{};
  GetClientRect(window_, &frame);
  return frame;
}

void Win32Window::quitWhenClosed(bool quit) {
  quitWhenClosed_ = quit;
}

bool Win32Window::reveal() {
  // ShowWindow tells whether the window was visible before, so the first reveal of a hidden window
  // returns false even when it succeeds.
  return ShowWindow(window_, SW_SHOWNORMAL) != 0;
}

void Win32Window::applyTitleBarTheme(HWND window) {
  DWORD light = 1;
  DWORD size = sizeof(light);
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  // Without a readable registry value the title bar is left as it is; a value of 0 means dark.
  if (status != ERROR_SUCCESS) {
    return;
  }
  BOOL dark = light == 0 ? TRUE : FALSE;
  DwmSetWindowAttribute(window, darkModeAttribute, &dark, sizeof(dark));
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
    auto *self = static_cast<Win32Window *>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    enableNonClientDpiScaling(window);
    // Set here because CreateWindowExW sends further messages before it returns, and their
    // handlers may already read window_.
    self->window_ = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // Null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO; those get the
  // default handling.
  auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self) {
    return self->handleMessage(window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // Cleared first: the window is already being destroyed, and tearDown would otherwise call
      // DestroyWindow on it again. When tearDown itself started this, the nested call finds no
      // window left to destroy.
      window_ = nullptr;
      tearDown();
      if (quitWhenClosed_) {
        PostQuitMessage(0);
      }
      return 0;
    case WM_SIZE: {
      const RECT frame = clientRect();
      if (child_) {
        MoveWindow(child_, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, TRUE);
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (child_) {
        SetFocus(child_);
      }
      return 0;
    case WM_DPICHANGED: {
      const auto *suggested = reinterpret_cast<const RECT *>(lparam);
      // Taking the size the system suggests leads to a WM_SIZE when it differs, and that case
      // refits the child, so the child is not moved here.
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      applyTitleBarTheme(window);
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool Win32Window::onWindowCreated() {
  return true;
}

void Win32Window::onWindowDestroyed() {}
