// The user's own posts from this day in earlier years, each under "N years ago".
//
// QML:  MemoriesScreenState { id: memories; pelora: peloraState }
//       ListView { model: memories.posts }        // rows: see PostListModel
//       model.yearsAgo + " " + I18n.t(memories.yearsWord(model.yearsAgo))
//       memories.requestReload()
//
// Any failed load empties the list, also one that was shown.
#pragma once

#include "posts_screen_state.h"

#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class MemoriesScreenState : public PostsScreenState {
  Q_OBJECT
  QML_ELEMENT

public:
  using PostsScreenState::PostsScreenState;

  QCoro::Task<> reload() override;

  // The English words after the count: "year ago" for exactly 1, else "years ago".
  Q_INVOKABLE static QString yearsWord(qint64 years);
};
