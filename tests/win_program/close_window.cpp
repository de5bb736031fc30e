// Asks the top-level window with the given title to close, as its close button does.
//   close_window TITLE   (exit 0 when the window was found)
#include <windows.h>

int wmain(int argc, wchar_t **argv) {
  if (argc < 2)
    return 2;
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (HWND window = FindWindowW(nullptr, argv[1])) {
      PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    }
    Sleep(200);
  }
  return 1;
}
