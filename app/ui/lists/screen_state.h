// What every list screen's state shares: the per-user state it reads the service from
// (QML: `pelora: peloraState`), the count of loads that makes late replies stale, the
// reloads running, and older pages asked for one at a time.
#pragma once

#include "nav.h"
#include "pelora_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

class PeloraService;

class ScreenState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(PeloraState *pelora READ pelora WRITE setPelora NOTIFY peloraChanged)

public:
  explicit ScreenState(QObject *parent = nullptr) : QObject(parent) {}

  PeloraState *pelora() const { return pelora_; }
  void setPelora(PeloraState *pelora);

  // A reload is running.
  bool reloading() const { return reloads_ > 0; }
  // An older page is on its way.
  bool loadingOlder() const { return loadingOlder_; }

signals:
  void peloraChanged();

protected:
  // The shared service; throws NetworkError while there is none.
  PeloraService *service() const;

  // A load starting now; a reply belongs to what is shown only while `isLatest(run)`.
  quint64 startRun() { return ++runs_; }
  bool isLatest(quint64 run) const { return run == runs_; }
  // Around each reload's wait.
  void reloadStarted() { ++reloads_; }
  void reloadEnded() { --reloads_; }

  // The next older page: nothing while one is on its way. `fetch()` asks for it and
  // `append(page)` takes it unless dropOlderPage() was called since; `changed()` tells of
  // loadingOlder. A failure goes to the error presenter.
  template <class Fetch, class Append>
  QCoro::Task<> loadOlder(Fetch fetch, Append append, std::function<void()> changed);
  // The list an older page on its way would extend is replaced: that page is dropped.
  void dropOlderPage() { ++lists_; }

private:
  QPointer<PeloraState> pelora_;
  quint64 runs_ = 0;
  int reloads_ = 0;
  quint64 lists_ = 0; // counts dropOlderPage()
  bool loadingOlder_ = false;
};

template <class Fetch, class Append>
QCoro::Task<> ScreenState::loadOlder(Fetch fetch, Append append, std::function<void()> changed) {
  if (loadingOlder_)
    co_return;
  QPointer<ScreenState> self(this);
  const quint64 list = lists_;
  loadingOlder_ = true;
  changed();
  std::exception_ptr failure;
  try {
    const auto page = co_await fetch();
    if (self && lists_ == list)
      append(page);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  loadingOlder_ = false;
  changed();
  if (failure)
    co_await nav::showApiError(this, failure);
}
