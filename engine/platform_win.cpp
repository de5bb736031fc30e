#include "platform.h"

#include <windows.h>
#include <shellscalingapi.h>

namespace pelora_platform {

namespace {

std::wstring wide(const std::string &text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(size_t(size > 0 ? size : 0), L'\0');
  if (size > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
  return out;
}

std::string systemMessage(DWORD code) {
  char *text = nullptr;
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
    message.pop_back();
  return message;
}

} // namespace

void *openLibrary(const std::string &path, std::string *error) {
  // The library's own folder comes first when its dependencies are looked up.
  HMODULE library = LoadLibraryExW(wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library && error)
    *error = "cannot load " + path + ": " + systemMessage(GetLastError());
  return reinterpret_cast<void *>(library);
}

void *findSymbol(void *library, const char *name) {
  return library ? reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name)) : nullptr;
}

// The host names the library "app.so" on every system; on Windows the file is a DLL.
std::string libraryFile(const std::string &path) {
  const std::string posixSuffix = ".so";
  if (path.size() >= posixSuffix.size() && path.compare(path.size() - posixSuffix.size(), posixSuffix.size(), posixSuffix) == 0)
    return path.substr(0, path.size() - posixSuffix.size()) + ".dll";
  return path;
}

bool viewLivesInHostWindow() {
  return true;
}

void *hostWindowOf(void *window) {
  // GetParent answers the owner for a window still styled as a pop-up, which the view is
  // until Qt learns of its new parent: ask for the real parent instead.
  HWND parent = window ? GetAncestor(static_cast<HWND>(window), GA_PARENT) : nullptr;
  return parent && parent != GetDesktopWindow() ? reinterpret_cast<void *>(parent) : nullptr;
}

void fillHostWindow(void *window) {
  HWND child = static_cast<HWND>(window);
  RECT client{};
  if (child && GetClientRect(static_cast<HWND>(hostWindowOf(child)), &client))
    MoveWindow(child, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
}

unsigned monitorDpi(void *monitor) {
  HMONITOR target = monitor ? static_cast<HMONITOR>(monitor) : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  UINT dpiX = 0, dpiY = 0;
  if (SUCCEEDED(GetDpiForMonitor(target, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) && dpiX)
    return dpiX;
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen)
    ReleaseDC(nullptr, screen);
  return dpi > 0 ? unsigned(dpi) : 0;
}

} // namespace pelora_platform
