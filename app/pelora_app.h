// The root: owns the run's shared objects and puts the frame into the engine's view.
#pragma once

#include "pelora_app_entry.h"

#include <QObject>

class PeloraApp : public QObject {
  Q_OBJECT
public:
  PeloraApp(const PeloraAppContext &context, QObject *parent);
  bool start();

private:
  PeloraAppContext context_;
};
