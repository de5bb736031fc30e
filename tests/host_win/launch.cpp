// Starts a program with an exact command line and returns its exit code.
//
//   launch [--minimized|--maximized] PROGRAM TAIL
//
// The command line is "PROGRAM" TAIL, where TAIL may hold \uXXXX (one UTF-16
// unit) and \rCOUNT;C (C repeated COUNT times), so tests can pass lone
// surrogates and very long arguments.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Builds a command line, starts the program with it, waits up to 20 seconds and returns the
// child's exit code as its own. decode walks the tail and hands each escape to decodeUnit or
// decodeRepeat, which append to the output and return the index where reading goes on. Its own
// results are 2 for wrong usage, 3 for a failed start and 98 for a timeout.
constexpr DWORD waitLimitMs = 20000;

bool isHex(wchar_t c) {
  return std::iswxdigit(c) != 0;
}

size_t decodeUnit(const std::wstring &tail, size_t i, std::wstring &out) {
  if (i + 6 <= tail.size() && isHex(tail[i + 2]) && isHex(tail[i + 3]) && isHex(tail[i + 4]) &&
      isHex(tail[i + 5])) {
    out += static_cast<wchar_t>(std::wcstoul(tail.substr(i + 2, 4).c_str(), nullptr, 16));
    return i + 6;
  }
  out += tail[i];
  return i + 1;
}

// For \r3;x at i = 0 the semicolon is at 3, the count is 3, xxx is appended and reading goes on at
// 5. Without a semicolon, or with nothing after it, the backslash is plain text.
size_t decodeRepeat(const std::wstring &tail, size_t i, std::wstring &out) {
  const size_t semicolon = tail.find(L';', i);
  if (semicolon == std::wstring::npos || semicolon + 1 >= tail.size()) {
    out += tail[i];
    return i + 1;
  }
  const unsigned long count = std::wcstoul(tail.substr(i + 2, semicolon - i - 2).c_str(),
                                           nullptr, 10);
  out.append(count, tail[semicolon + 1]);
  return semicolon + 2;
}

std::wstring decode(const std::wstring &tail) {
  std::wstring out;
  size_t i = 0;
  while (i < tail.size()) {
    const bool escape = tail[i] == L'\\' && i + 1 < tail.size();
    if (escape && tail[i + 1] == L'u') {
      i = decodeUnit(tail, i, out);
    } else if (escape && tail[i + 1] == L'r') {
      i = decodeRepeat(tail, i, out);
    } else {
      out += tail[i++];
    }
  }
  return out;
}

// Zero means that the argument is no option; wmain then takes it as the program and leaves the
// show state unset.
WORD showCommand(const std::wstring &option) {
  if (option == L"--minimized") {
    return SW_SHOWMINIMIZED;
  }
  if (option == L"--maximized") {
    return SW_SHOWMAXIMIZED;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  int first = 1;
  WORD show = argc > 1 ? showCommand(argv[1]) : 0;
  if (show) {
    ++first;
  }
  if (argc - first < 1) {
    std::fputs("usage: launch [--minimized|--maximized] PROGRAM [TAIL]\n", stderr);
    return 2;
  }
  std::wstring program = argv[first];
  std::wstring commandLine = L"\"" + program + L"\"";
  if (argc - first > 1) {
    commandLine += L" " + decode(argv[first + 1]);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES | (show ? STARTF_USESHOWWINDOW : 0);
  startup.wShowWindow = show;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write to the command line, so it gets the string's own buffer. Handle
  // inheritance must be on for the child to use the standard handles set above.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "launch: CreateProcessW failed (%lu)\n", GetLastError());
    return 3;
  }
  if (WaitForSingleObject(process.hProcess, waitLimitMs) != WAIT_OBJECT_0) {
    std::fputs("launch: program did not end in time\n", stderr);
    TerminateProcess(process.hProcess, 98);
    return 98;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
