/*
 * Fetches the memories anew on each reload and hands them to the base class to show, reporting a
 * failure only after the list is updated.
 */
#include "memories_screen.h"

#include "pelora_service.h"
#include "nav.h"

#include <QPointer>

QString MemoriesScreenState::yearsWord(qint64 years) {
  return years == 1 ? QStringLiteral("year ago") : QStringLiteral("years ago");
}

QCoro::Task<> MemoriesScreenState::reload() {
  QPointer<MemoriesScreenState> self(this);
  const quint64 run = startRun();
  reloadStarted();
  emit changed();
  std::exception_ptr failure;
  QList<PostRef> posts;
  try {
    posts = co_await service()->memories();
  } catch (...) {
    failure = std::current_exception();
  }
  // The wait may outlast this object, so members are touched only after this check.
  if (!self)
    co_return;
  reloadEnded();
  if (isLatest(run))
    show(posts); // empty after a failure
  emit changed();
  if (failure)
    co_await nav::showApiError(this, failure);
}
