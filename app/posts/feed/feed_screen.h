// The Home tab's feed: the first page from the server, older pages on request, the ads
// mixed in among the posts, and the shared badge and memories counts.
//
// QML:  FeedScreenState { id: feed; pelora: peloraState }
//       ListView { model: feed.items }          // rows: see FeedItemsModel
//       feed.requestReload(); feed.requestOlder()
// C++:  co_await state->reload();               // also what the home shell's reload() runs
//
// An older page that arrives after a reload started belongs to the list the reload
// replaces: it is dropped, not appended.
#pragma once

#include "page_records.h"
#include "feed_items.h"
#include "screen_state.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace feed_screen {
// "today", or "today · turns 30" from an age of 1 on; translated.
QString birthdayLine(const Person &person);
} // namespace feed_screen

class FeedScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(FeedItemsModel *items READ items CONSTANT)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)   // the first page has arrived
  Q_PROPERTY(bool empty READ empty NOTIFY changed)     // loaded, and no posts
  Q_PROPERTY(bool failed READ failed NOTIFY changed)   // not loaded, and the last load failed
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
  Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY changed)
  Q_PROPERTY(qint64 more READ more NOTIFY changed)
  Q_PROPERTY(qint64 memories READ memories NOTIFY changed)
  Q_PROPERTY(QVariantList birthdays READ birthdayRows NOTIFY birthdaysChanged) // {username, name, avatar, line}
  Q_PROPERTY(QVariantList stories READ storyRings NOTIFY changed)              // StoryRing

public:
  explicit FeedScreenState(QObject *parent = nullptr);

  FeedItemsModel *items() const { return items_; }

  const std::optional<QList<PostRef>> &posts() const { return posts_; }
  const QList<FeedAd> &ads() const { return ads_; }
  const QList<Person> &birthdays() const { return birthdays_; }
  const QList<StoryRing> &stories() const { return stories_; }
  std::exception_ptr error() const { return error_; }

  bool loaded() const { return posts_.has_value(); }
  bool empty() const { return posts_ && posts_->isEmpty(); }
  bool failed() const { return !posts_ && error_; }
  qint64 more() const { return more_; }
  qint64 memories() const { return memories_; }
  QVariantList birthdayRows() const;
  QVariantList storyRings() const;

  // The first page again, replacing every list; failures go to the error presenter.
  QCoro::Task<> reload();
  // The next older page, appended; nothing while one is on its way or when there is none.
  QCoro::Task<> older();

  Q_INVOKABLE void requestReload() { reload(); }
  Q_INVOKABLE void requestOlder() { older(); }
  // The post card's post is gone: every post with that id leaves the feed (the ads stay).
  void drop(qint64 postId);
  // The composer bar: the compose screen, then "Posted." and a reload after a post.
  Q_INVOKABLE void compose();
  Q_INVOKABLE void openProfile(const QString &username);
  Q_INVOKABLE void sendWish(const QString &username);
  Q_INVOKABLE void openMemories();

signals:
  void changed();
  void birthdaysChanged();

private:
  void showRows();
  void takeFirstPage(const FeedPage &page);
  void appendOlderPage(const FeedPage &page);
  QCoro::Task<> runCompose();

  FeedItemsModel *items_;
  std::optional<QList<PostRef>> posts_;
  QList<FeedAd> ads_;
  QList<Person> birthdays_;
  QList<StoryRing> stories_;
  qint64 more_ = 0;
  qint64 memories_ = 0;
  std::exception_ptr error_;
};
