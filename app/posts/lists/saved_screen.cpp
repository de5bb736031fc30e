/*
 * Keeps the saved posts and the cursor of the next older page in step: showPage() replaces both
 * together, reload() starts over from cursor 0, and older() asks from the kept cursor and appends.
 */
#include "saved_screen.h"

#include "pelora_service.h"
#include "nav.h"

#include <QPointer>

void SavedScreenState::showPage(const QList<PostRef> &posts, qint64 cursor) {
  cursor_ = cursor;
  show(posts);
}

QCoro::Task<> SavedScreenState::reload() {
  QPointer<SavedScreenState> self(this);
  const quint64 run = startRun();
  dropOlderPage(); // an older page on its way belongs to the list this reload replaces
  reloadStarted();
  emit changed();
  std::exception_ptr failure;
  try {
    const PostsPage page = co_await service()->saved(0);
    if (self && self->isLatest(run)) {
      // Dropped a second time, because older() may have asked for a page from the old cursor
      // during the wait.
      dropOlderPage();
      showPage(page.posts, page.more);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  reloadEnded();
  if (failure && !loaded())
    showPage({}, 0);
  emit changed();
  if (failure)
    co_await nav::showApiError(this, failure); // a shown list and its cursor stay
}

QCoro::Task<> SavedScreenState::older() {
  // Before the first load there is no list to append to.
  if (cursor_ <= 0 || !loaded())
    co_return;
  co_await loadOlder([this] { return service()->saved(cursor_); },
                     [this](const PostsPage &page) { showPage(shown() + page.posts, page.more); },
                     [this] { emit changed(); });
}
