// A load that several callers may start together: they share one run, and its outcome is kept
// for the rest of the process.
#pragma once

#include <QObject>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ZoruFlightSignal : public QObject {
  Q_OBJECT
signals:
  void landed();
};

template <typename T>
class ZoruFlight {
public:
  using Work = std::function<QCoro::Task<T>()>;

  // The outcome of the last run that finished; nothing before the first.
  const std::optional<T> &last() const { return last_; }
  bool running() const { return current_ && !current_->outcome; }

  // The kept outcome, else the run on its way, else a new run of `work`.
  QCoro::Task<T> once(Work work) {
    if (last_)
      co_return *last_;
    if (running())
      co_return co_await join();
    co_return co_await start(std::move(work));
  }

  // A new run of `work`, which later callers of join() share; a run already on its way goes on.
  QCoro::Task<T> start(Work work) {
    auto run = std::make_shared<Run>();
    current_ = run;
    const int generation = generation_;
    T value = co_await work();
    run->outcome = value;
    if (generation == generation_)
      last_ = value;
    emit run->signal.landed();
    co_return value;
  }

  // Waits for the current run (or returns the last outcome when none is on its way).
  QCoro::Task<T> join() {
    auto run = current_;
    if (!run)
      co_return last_.value_or(T{});
    if (!run->outcome)
      co_await qCoro(&run->signal, &ZoruFlightSignal::landed);
    co_return *run->outcome;
  }

  // Forgets every run (tests start each case afresh).
  void clear() {
    current_.reset();
    last_.reset();
    ++generation_;
  }

private:
  struct Run {
    std::optional<T> outcome;
    ZoruFlightSignal signal;
  };
  std::shared_ptr<Run> current_;
  std::optional<T> last_;
  int generation_ = 0;
};
