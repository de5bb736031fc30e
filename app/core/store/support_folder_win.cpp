/*
 * Builds the support folder path from the running program: its own file path leads to its version
 * block, whose company and product names become folders under the roaming application data.
 * Nothing here creates the folder.
 */
#if defined(_WIN32)
#include "support_folder.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace {

QString roamingAppData() {
  PWSTR path = nullptr;
  QString folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)))
    folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
  // The buffer has to be freed even after a failed call; CoTaskMemFree accepts null.
  CoTaskMemFree(path);
  return folder;
}

QString programPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (length == 0)
      return {};
    // A length equal to the buffer size means the path was cut, so the buffer doubles (260, then
    // 520) and the call repeats.
    if (length < buffer.size())
      return QString::fromWCharArray(buffer.data(), int(length));
    buffer.resize(buffer.size() * 2);
  }
}

// One string of the program's version block, in its first language; empty when missing.
QString versionString(const QString &program, const wchar_t *name) {
  const std::wstring file = program.toStdWString();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
  if (size == 0)
    return {};
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()))
    return {};
  struct Translation {
    WORD language, codePage;
  } *translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translations), &length) ||
      length < sizeof(Translation))
    return {};
  wchar_t query[96];
  // Language 0x0409 with code page 0x04b0 asks for "\StringFileInfo\040904b0\CompanyName".
  swprintf(query, 96, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codePage, name);
  wchar_t *value = nullptr;
  if (!VerQueryValueW(block.data(), query, reinterpret_cast<void **>(&value), &length) || length == 0)
    return {};
  return QString::fromWCharArray(value).trimmed();
}

} // namespace

QString supportFolder() {
  const QString program = programPath();
  const QString company = versionString(program, L"CompanyName");
  QString product = versionString(program, L"ProductName");
  // Without a product name the program's file name stands in: "Host.exe" gives "Host". A missing
  // company only drops its folder level.
  if (product.isEmpty())
    product = QFileInfo(program).completeBaseName();
  QString folder = roamingAppData();
  if (!company.isEmpty())
    folder += QLatin1Char('/') + supportFolderPart(company);
  return folder + QLatin1Char('/') + supportFolderPart(product);
}
#endif
