// A top-level Win32 window that hosts one child filling its client area.
#ifndef PELORA_HOST_WIN32_WINDOW_H
#define PELORA_HOST_WIN32_WINDOW_H

#include <windows.h>

#include <string>

class Win32Window {
 public:
  Win32Window();
  virtual ~Win32Window();

  Win32Window(const Win32Window &) = delete;
  Win32Window &operator=(const Win32Window &) = delete;

  // Origin and size are in 96-DPI units; the window starts hidden.
  bool createWindow(const std::wstring &title, int x, int y, int width, int height);
  void tearDown();
  void embedChild(HWND child);
  RECT clientRect() const;
  void quitWhenClosed(bool quit);
  bool reveal();

  static void applyTitleBarTheme(HWND window);
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam,
                                          LPARAM lparam);

 protected:
  virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  virtual bool onWindowCreated();
  virtual void onWindowDestroyed();

  HWND windowHandle() const { return window_; }

 private:
  void unregisterClassIfUnused();

  bool quitWhenClosed_ = false;
  HWND window_ = nullptr;
  HWND child_ = nullptr;
};

#endif
