/*
 * Gives the host a console for its output and turns the wide command line into UTF-8 arguments
 * without the program name.
 */
#include "utils.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <io.h>
#include <iostream>

#include "pelora_engine.h"

namespace {

// The longest text a Windows command line can carry.
constexpr size_t maxTextUnits = 32767;

void reopenOnConsole(FILE *stream, int descriptor) {
  if (!std::freopen("CONOUT$", "w", stream)) {
    _dup2(_fileno(stdout), descriptor);
  }
}

}  // namespace

void openDebugConsole() {
  if (!AllocConsole()) {
    return;
  }
  // stdout goes first, because stderr falls back to a copy of its descriptor.
  reopenOnConsole(stdout, 1);
  reopenOnConsole(stderr, 2);
  std::ios::sync_with_stdio();
  pelora_engine_resync_output_streams();
}

std::vector<std::string> commandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) {
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    arguments.push_back(toUtf8(argv[i]));
  }
  // The argument array is the caller's to free, and the texts are copied by now.
  LocalFree(argv);
  return arguments;
}

std::string toUtf8(const wchar_t *text) {
  if (!text) {
    return {};
  }
  const int length = static_cast<int>(wcsnlen(text, maxTextUnits));
  // With an explicit length the size counts no terminator: a lone U+00E9 gives 2. An unpaired
  // surrogate makes the call fail, so that argument becomes an empty string but keeps its place.
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length,
                                       nullptr, 0, nullptr, nullptr);
  if (size == 0) {
    return {};
  }
  std::string utf8(size, '\0');
  const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length,
                                          utf8.data(), size, nullptr, nullptr);
  if (written == 0) {
    return {};
  }
  return utf8;
}
