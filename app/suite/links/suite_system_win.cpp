// The Windows side: environment and folders from the system, PowerShell started without a
// window of its own, the program ended at once.
#ifdef _WIN32
#include "suite_system.h"

#include <QDir>
#include <QProcess>

#include <windows.h>

#include <cstdio>

namespace {

class WindowsSuiteSystem : public SuiteSystem {
public:
  std::optional<QString> environment(const QString &name) const override {
    const std::wstring key = name.toStdWString();
    const DWORD size = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (size == 0)
      return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD written = GetEnvironmentVariableW(key.c_str(), value.data(), size);
    value.resize(written);
    return QString::fromStdWString(value);
  }
  QString tempFolder() const override { return QDir::toNativeSeparators(QDir::tempPath()); }
  QString systemFolder() const override {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length > 0 && length <= MAX_PATH ? QString::fromWCharArray(folder, int(length))
                                            : QStringLiteral("C:\\Windows\\System32");
  }
  QString programPath() const override {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    path.resize(length);
    return QString::fromStdWString(path);
  }
  qint64 processId() const override { return qint64(GetCurrentProcessId()); }
  bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) override {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
      args->flags |= CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP;
    });
    return process.startDetached();
  }
  // At once, and without the libraries' static destructors: with the engine's threads still
  // running, one of them can wait for ever on a lock a stopped thread held.
  void exitProgram(int code) override {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(code));
  }
};

} // namespace

SuiteSystem &platformSuiteSystem() {
  static WindowsSuiteSystem system;
  return system;
}
#endif
