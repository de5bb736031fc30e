// The Linux side: the same shape as Windows, so the suite layer's logic runs here too.
#ifndef _WIN32
#include "suite_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <unistd.h>

namespace {

class LinuxSuiteSystem : public SuiteSystem {
public:
  std::optional<QString> environment(const QString &name) const override {
    // The bytes are held in a local because both calls below read through a pointer into them.
    const QByteArray key = name.toLocal8Bit();
    // Asking whether it is set first keeps a variable set to an empty text apart from an unset
    // one: the former gives an empty string, the latter nothing.
    if (!qEnvironmentVariableIsSet(key.constData()))
      return std::nullopt;
    return qEnvironmentVariable(key.constData());
  }
  QString tempFolder() const override { return QDir::tempPath(); }
  QString systemFolder() const override { return QStringLiteral("/usr/bin"); }
  QString programPath() const override { return QCoreApplication::applicationFilePath(); }
  qint64 processId() const override { return QCoreApplication::applicationPid(); }
  bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) override {
    return QProcess::startDetached(program, arguments, workingFolder);
  }
  void exitProgram(int code) override {
    // _exit ends the process without flushing stdio, so buffered output of every open stream is
    // written out here first.
    std::fflush(nullptr);
    ::_exit(code);
  }
};

} // namespace

SuiteSystem &platformSuiteSystem() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid.
  static LinuxSuiteSystem system;
  return system;
}
#endif
