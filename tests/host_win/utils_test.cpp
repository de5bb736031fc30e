// Checks toUtf8 directly, where the command line cannot reach.
#include <cstdio>
#include <string>
#include <vector>

#include "utils.h"

namespace {

struct Case {
  const char *name;
  std::wstring input;
  bool absent;
  std::string expected;
};

std::wstring repeated(size_t count, wchar_t unit) {
  return std::wstring(count, unit);
}

// Lengths count UTF-16 units, and at most 32767 of them are expected to come through. With 32766
// x's before the pair, its high half is unit 32767, so the cut parts the two halves and the whole
// result is expected empty. With 32765, the pair ends exactly at 32767 and only the zz goes. The
// lone high surrogate's literal is closed before b, because b is a hex digit and would join the
// escape.
std::vector<Case> cases() {
  const std::wstring pair = L"\xD83D\xDE00";  // U+1F600
  return {
      {"absent text", L"", true, ""},
      {"empty text", L"", false, ""},
      {"ascii", L"a b", false, "a b"},
      {"two and three byte forms", L"\x00E9\x20AC", false, "\xC3\xA9\xE2\x82\xAC"},
      {"surrogate pair", pair, false, "\xF0\x9F\x98\x80"},
      {"lone high surrogate", L"a\xD800" L"b", false, ""},
      {"lone low surrogate", L"\xDC00", false, ""},
      {"cut to 32767 units", repeated(40000, L'x'), false, std::string(32767, 'x')},
      {"exactly 32767 units", repeated(32767, L'y'), false, std::string(32767, 'y')},
      {"cut splits a pair", repeated(32766, L'x') + pair, false, ""},
      {"pair just inside the cut", repeated(32765, L'x') + pair + L"zz", false,
       std::string(32765, 'x') + "\xF0\x9F\x98\x80"},
  };
}

}  // namespace

int wmain() {
  int failed = 0;
  for (const Case &c : cases()) {
    // An absent case passes a null pointer, not an empty string.
    const std::string got = toUtf8(c.absent ? nullptr : c.input.c_str());
    const bool ok = got == c.expected;
    std::printf("%s toUtf8: %s\n", ok ? "PASS" : "FAIL", c.name);
    if (!ok) {
      std::printf("  expected %zu bytes, got %zu\n", c.expected.size(), got.size());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
