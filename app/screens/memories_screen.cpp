/*
 * Fetches the user's memories through the shared service and puts them into the row model. Loads
 * may overlap: each takes a run number, and just the newest may replace the rows.
 */
#include "screens/memories_screen.h"

#include "api/pelora_service.h"
#include "nav.h"

#include <QPointer>

MemoriesScreenState::MemoriesScreenState(QObject *parent) : ScreenState(parent), model_(new PostListModel(this)) {}

QString MemoriesScreenState::yearsWord(qint64 years) {
  return years == 1 ? QStringLiteral("year ago") : QStringLiteral("years ago");
}

void MemoriesScreenState::show(const QList<PostRef> &posts) {
  loaded_ = true;
  model_->setPosts(posts);
}

QCoro::Task<> MemoriesScreenState::reload() {
  QPointer<MemoriesScreenState> self(this);
  const quint64 run = startRun();
  // A count rather than a flag, as reloads may overlap.
  ++reloading_;
  emit changed();
  std::exception_ptr failure;
  QList<PostRef> posts;
  try {
    posts = co_await service()->memories();
  } catch (...) {
    failure = std::current_exception();
  }
  // The state may be destroyed during the await, so no member is touched before this check.
  if (!self)
    co_return;
  --reloading_;
  if (isLatest(run))
    show(posts); // empty after a failure, also when a list was shown
  emit changed();
  if (failure)
    co_await nav::showApiError(this, failure);
}

void MemoriesScreenState::drop(qint64 postId) {
  model_->drop(postId);
  emit changed();
}
