// What every list screen's state shares: the per-user state it reads the service from
// (QML: `pelora: peloraState`), and the count of loads that makes late replies stale.
#pragma once

#include "store/pelora_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PeloraService;

class ScreenState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(PeloraState *pelora READ pelora WRITE setPelora NOTIFY peloraChanged)

public:
  explicit ScreenState(QObject *parent = nullptr) : QObject(parent) {}

  PeloraState *pelora() const { return pelora_; }
  void setPelora(PeloraState *pelora);

signals:
  void peloraChanged();

protected:
  // The shared service; throws NetworkError while there is none.
  PeloraService *service() const;

  // A load starting now; a reply belongs to what is shown only while `isLatest(run)`.
  quint64 startRun() { return ++runs_; }
  bool isLatest(quint64 run) const { return run == runs_; }
  quint64 currentRun() const { return runs_; }

private:
  QPointer<PeloraState> pelora_;
  quint64 runs_ = 0;
};
