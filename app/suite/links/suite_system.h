// What the suite layer asks of the system: environment variables, folders, the running
// program, starting a detached process and ending the program. Windows and Linux each have
// their side; tests put a stand-in in place so nothing is started or ended for real.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class SuiteSystem {
public:
  virtual ~SuiteSystem() = default;

  // The variable's value; absent when it is not set.
  virtual std::optional<QString> environment(const QString &name) const = 0;
  // The user's temporary folder.
  virtual QString tempFolder() const = 0;
  // The system's own program folder (on Windows the System32 folder).
  virtual QString systemFolder() const = 0;
  // The full path of the running program and its process id.
  virtual QString programPath() const = 0;
  virtual qint64 processId() const = 0;
  // Starts `program` on its own, not waiting for it; false when it could not be started.
  virtual bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) = 0;
  // Ends the program at once with `code`.
  virtual void exitProgram(int code) = 0;
};

// The platform's side, or the one set with setSuiteSystem.
SuiteSystem &suiteSystem();
// Puts `system` in place (tests); null gives the platform's side back. The caller keeps ownership.
void setSuiteSystem(SuiteSystem *system);

// The platform's own side (suite_system_win.cpp or suite_system_linux.cpp).
SuiteSystem &platformSuiteSystem();
