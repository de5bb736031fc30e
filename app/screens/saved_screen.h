// The posts the user saved for later, newest first, paged back with "Older posts".
//
// QML:  SavedScreenState { id: saved; pelora: peloraState }
//       ListView { model: saved.posts }           // rows: see PostListModel
//       saved.requestReload(); saved.requestOlder(); saved.drop(postId)
//
// One older page is asked for at a time. An older page that arrives after a reload
// started, or after a reload replaced the list, extends a list that is no longer shown:
// it is dropped, so a page is never appended twice.
#pragma once

#include "api/models.h"
#include "screens/post_list_model.h"
#include "screens/screen_state.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>


class SavedScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PostListModel *posts READ posts CONSTANT)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
  Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY changed)
  Q_PROPERTY(qint64 cursor READ cursor NOTIFY changed) // "before" of the next older page; 0: none

public:
  explicit SavedScreenState(QObject *parent = nullptr);

  PostListModel *posts() const { return model_; }
  // Shown posts; loaded() turns true when the first load ends.
  const QList<PostRef> &shown() const { return model_->posts(); }
  bool loaded() const { return loaded_; }
  bool empty() const { return loaded_ && shown().isEmpty(); }
  bool reloading() const { return reloading_ > 0; }
  bool loadingOlder() const { return loadingOlder_; }
  qint64 cursor() const { return cursor_; }

  // The first page, in place of everything shown.
  QCoro::Task<> reload();
  // The next older page, appended; nothing while one is on its way or when there is none.
  QCoro::Task<> older();
  Q_INVOKABLE void requestReload() { reload(); }
  Q_INVOKABLE void requestOlder() { older(); }
  // A card's post is gone: every post with that id leaves the list.
  Q_INVOKABLE void drop(qint64 postId);

signals:
  void changed();

private:
  void show(const QList<PostRef> &posts, qint64 cursor);

  PostListModel *model_;
  bool loaded_ = false;
  qint64 cursor_ = 0;
  int reloading_ = 0;
  bool loadingOlder_ = false;
  quint64 shownList_ = 0; // counts the lists shown: an older page extends only the one it was asked for
};
