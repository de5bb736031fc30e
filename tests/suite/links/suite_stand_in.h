// A stand-in for the system side of the suite layer: a chosen environment and temporary folder,
// and a record of every process it was asked to start and every exit, none of them real.
#pragma once

#include "suite_system.h"

#include <QMap>

#include <optional>

struct StartedProcess {
  QString program;
  QStringList arguments;
  QString workingFolder;
};

class StandInSystem : public SuiteSystem {
public:
  QMap<QString, QString> variables;
  QString temp;
  QString program = QStringLiteral("C:/Program Files/VELUNA Pelora/pelora_desktop.exe");
  QList<StartedProcess> started;
  QList<int> exits;
  bool starts = true;

  StandInSystem() { setSuiteSystem(this); }
  ~StandInSystem() override { setSuiteSystem(nullptr); }

  std::optional<QString> environment(const QString &name) const override {
    if (!variables.contains(name))
      return std::nullopt;
    return variables.value(name);
  }
  QString tempFolder() const override { return temp; }
  QString systemFolder() const override { return QStringLiteral("C:\\Windows\\System32"); }
  QString programPath() const override { return program; }
  qint64 processId() const override { return 4242; }
  bool startDetached(const QString &path, const QStringList &arguments, const QString &folder) override {
    started << StartedProcess{path, arguments, folder};
    return starts;
  }
  void exitProgram(int code) override { exits << code; }
};
