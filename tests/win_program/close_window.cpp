// The top-level window with the given title, as Windows sees it:
//   close_window TITLE        asks it to close, as its close button does
//   close_window TITLE size   prints its outer size, "WIDTHxHEIGHT"
// Exit 0 when the window was found.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t **argv) {
  if (argc < 2)
    return 2;
  const bool size = argc > 2 && std::wcscmp(argv[2], L"size") == 0;
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (HWND window = FindWindowW(nullptr, argv[1])) {
      RECT frame{};
      if (size && GetWindowRect(window, &frame))
        std::printf("%ldx%ld\n", frame.right - frame.left, frame.bottom - frame.top);
      else if (!size)
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    }
    Sleep(200);
  }
  return 1;
}
