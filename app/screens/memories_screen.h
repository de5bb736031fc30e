// The user's own posts from this day in earlier years, each under "N years ago".
//
// QML:  MemoriesScreenState { id: memories; pelora: peloraState }
//       ListView { model: memories.posts }        // rows: see PostListModel
//       model.yearsAgo + " " + I18n.t(memories.yearsWord(model.yearsAgo))
//       memories.requestReload(); memories.drop(postId)
#pragma once

#include "api/models.h"
#include "screens/post_list_model.h"
#include "screens/screen_state.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>


class MemoriesScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PostListModel *posts READ posts CONSTANT)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)

public:
  explicit MemoriesScreenState(QObject *parent = nullptr);

  PostListModel *posts() const { return model_; }
  // Shown posts, empty after any failed load; loaded() turns true when the first load ends.
  const QList<PostRef> &shown() const { return model_->posts(); }
  bool loaded() const { return loaded_; }
  bool empty() const { return loaded_ && shown().isEmpty(); }
  bool reloading() const { return reloading_ > 0; }

  QCoro::Task<> reload();
  Q_INVOKABLE void requestReload() { reload(); }
  Q_INVOKABLE void drop(qint64 postId);

  // The English word after the count: "year ago" for exactly 1, else "years ago".
  Q_INVOKABLE static QString yearsWord(qint64 years);

signals:
  void changed();

private:
  void show(const QList<PostRef> &posts);

  PostListModel *model_;
  bool loaded_ = false;
  int reloading_ = 0;
};
