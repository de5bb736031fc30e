// The posts the user saved for later, newest first, paged back with "Older posts".
//
// QML:  SavedScreenState { id: saved; pelora: peloraState }
//       ListView { model: saved.posts }           // rows: see PostListModel
//       saved.requestReload(); saved.requestOlder()
//
// One older page is asked for at a time. An older page that arrives after a reload
// started, or after a reload replaced the list, extends a list that is no longer shown:
// it is dropped, so a page is never appended twice.
#pragma once

#include "posts_screen_state.h"

#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class SavedScreenState : public PostsScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY changed)
  Q_PROPERTY(qint64 cursor READ cursor NOTIFY changed) // "before" of the next older page; 0: none

public:
  using PostsScreenState::PostsScreenState;

  qint64 cursor() const { return cursor_; }

  // The first page, in place of everything shown.
  QCoro::Task<> reload() override;
  // The next older page, appended; nothing while one is on its way or when there is none.
  QCoro::Task<> older();
  Q_INVOKABLE void requestOlder() { older(); }

private:
  void showPage(const QList<PostRef> &posts, qint64 cursor);

  qint64 cursor_ = 0;
};
