// Prints the version resource, icon group 101 and manifest of a program file.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

#pragma pack(push, 2)
// Prints facts about a program file as plain lines that a test can compare. wmain reads the
// version resource through the file's path first, then maps the file as a module and reads the
// icon group and the manifest from it. A missing resource prints a line saying so and does not
// change the exit code; only a wrong argument count or a failed load does.
struct IconDirectoryEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytes;
  WORD id;
};
// Mirrors the resource's bytes. The header takes 6 bytes and, packed to two, each entry takes 14,
// so the second entry starts at offset 20; default alignment would pad entries to 16. The array is
// declared with one element but runs on for count entries.
struct IconDirectory {
  WORD reserved;
  WORD type;
  WORD count;
  IconDirectoryEntry entries[1];
};
#pragma pack(pop)

// A name absent from the block prints nothing. The value points into data, which must outlive the
// call.
void printString(const std::wstring &block, void *data, const wchar_t *name) {
  wchar_t *value = nullptr;
  UINT length = 0;
  const std::wstring path = block + name;
  if (VerQueryValueW(data, path.c_str(), reinterpret_cast<void **>(&value), &length)) {
    std::wprintf(L"%ls=%ls\n", name, value);
  }
}

void printVersion(const wchar_t *file) {
  const DWORD size = GetFileVersionInfoSizeW(file, nullptr);
  std::string data(size, '\0');
  if (!size || !GetFileVersionInfoW(file, 0, size, data.data())) {
    std::wprintf(L"version=missing\n");
    return;
  }
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT length = 0;
  VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length);
  // Each DWORD packs two parts: 0x00010002 prints as 1.2.
  std::wprintf(L"FileVersionNumber=%lu.%lu.%lu.%lu\n", HIWORD(fixed->dwFileVersionMS),
               LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
               LOWORD(fixed->dwFileVersionLS));
  std::wprintf(L"ProductVersionNumber=%lu.%lu.%lu.%lu\n", HIWORD(fixed->dwProductVersionMS),
               LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
               LOWORD(fixed->dwProductVersionLS));
  const std::wstring block = L"\\StringFileInfo\\040904e4\\";
  for (const wchar_t *name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                              L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    printString(block, data.data(), name);
  }
}

void printIcons(HMODULE module) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
  if (!found) {
    std::wprintf(L"icon_group=missing\n");
    return;
  }
  auto *group = static_cast<const IconDirectory *>(LockResource(LoadResource(module, found)));
  for (WORD i = 0; i < group->count; ++i) {
    const IconDirectoryEntry &entry = group->entries[i];
    // A byte cannot hold 256, so the icon format stores that size as 0.
    const int side = entry.width == 0 ? 256 : entry.width;
    std::wprintf(L"icon %d %d bpp %d\n", side, entry.height == 0 ? 256 : entry.height,
                 entry.bitCount);
  }
}

void printManifest(HMODULE module) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  if (!found) {
    std::wprintf(L"manifest=missing\n");
    return;
  }
  const char *text = static_cast<const char *>(LockResource(LoadResource(module, found)));
  // Resource data has no terminating zero to rely on, so the length comes from the resource
  // itself.
  std::fwrite(text, 1, SizeofResource(module, found), stdout);
  std::printf("\n");
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc != 2) {
    return 2;
  }
  printVersion(argv[1]);
  // Mapped as data only: none of the file's code runs and its imports are not resolved.
  HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::wprintf(L"load=failed\n");
    return 1;
  }
  printIcons(module);
  printManifest(module);
  return 0;
}
