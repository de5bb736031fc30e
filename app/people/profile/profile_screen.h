// One person's profile: the header (cover, picture, name, counts, about-me line, business box and
// the buttons that fit the viewer's relation), the tab chips and the selected tab's body: Posts,
// About, Friends, Photos, and Life events for the person and their friends.
//
// QML:  ProfileScreenState { id: profile; pelora: peloraState; username: "ravi" }
//       profile.requestReload(); profile.requestOlder(); profile.tab = 2
//       profile.posts (PostListModel), profile.friends (PersonListModel), profile.photos,
//       profile.life, profile.aboutRows, profile.tabs, profile.menuEntries ...
//       profile.friendReported(state)   // what the header's FriendButtons report
//       profile.choose(value)           // a menu entry: "snooze", "unfollow", "report", "block"
// C++:  co_await state->reload(); co_await state->setFollow("snooze"); co_await state->toggleClose();
//
// Follow changes, the close-friend mark and other friend actions are shown from local state;
// a friend action reloads only when the new or the loaded relation is "friends".
#pragma once

#include "page_records.h"
#include "person_list_model.h"
#include "posts_screen_state.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

Q_DECLARE_METATYPE(ProfileData)

namespace profile_screen {


// The tabs a relation shows, English: Life events only for "me" and "friends".
QStringList tabsFor(const QString &relation);
// "@user · 12 friends · 3 in common", translated; the mutual part only above 0.
QString handleLine(const ProfileData &data);
// The About tab's rows, {icon, text}, translated; only the items that are filled in.
QVariantList aboutRows(const About &about, const Meta *meta);
// The follow-again button's label; empty while the viewer follows the person.
QString followAgainLabel(const QString &followState, const QString &until);
// The menu's entries {label, value}, translated: snooze and unfollow only while followed.
QVariantList menuEntries(const QString &followState);
// A life event's second line: its day and "📍 " + its place, the empty ones left out.
QString lifeLine(const LifeEvent &event);

} // namespace profile_screen

class ProfileScreenState : public PostsScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
  Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed) // no profile, and the last load failed
  Q_PROPERTY(QString relation READ relation NOTIFY changed)
  Q_PROPERTY(bool own READ own NOTIFY changed)
  Q_PROPERTY(QString followState READ followState NOTIFY changed)
  Q_PROPERTY(QString followUntil READ followUntil NOTIFY changed)
  Q_PROPERTY(bool close READ close NOTIFY changed)
  Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)
  Q_PROPERTY(QStringList tabs READ tabs NOTIFY textsChanged)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
  Q_PROPERTY(QString cover READ cover NOTIFY changed)
  Q_PROPERTY(QString handleLine READ handleLine NOTIFY textsChanged)
  Q_PROPERTY(QString bio READ bio NOTIFY changed)
  Q_PROPERTY(QVariant biz READ biz NOTIFY changed) // a BizInfo, or null
  Q_PROPERTY(QString followAgainLabel READ followAgainLabel NOTIFY textsChanged)
  Q_PROPERTY(QVariantList menuEntries READ menuEntries NOTIFY textsChanged)
  Q_PROPERTY(QVariantList aboutRows READ aboutRows NOTIFY textsChanged)
  Q_PROPERTY(PersonListModel *friends READ friends CONSTANT)
  Q_PROPERTY(QVariantList photos READ photos NOTIFY changed) // {url, postId, video}
  Q_PROPERTY(QVariantList life READ life NOTIFY textsChanged) // {id, hasPost, postId, emoji, title, line}
  Q_PROPERTY(qint64 more READ more NOTIFY changed)
  Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY changed)
  Q_PROPERTY(QString meName READ meName NOTIFY metaChanged)
  Q_PROPERTY(QString meAvatar READ meAvatar NOTIFY metaChanged)

public:
  explicit ProfileScreenState(QObject *parent = nullptr);

  QString username() const { return username_; }
  void setUsername(const QString &username);
  const std::optional<ProfileData> &data() const { return data_; }
  std::exception_ptr error() const { return error_; }
  bool hasData() const { return data_.has_value(); }
  bool failed() const { return !data_ && error_; }
  QString relation() const { return relation_; }
  bool own() const { return relation_ == QLatin1String("me"); }
  QString followState() const { return followState_; }
  QString followUntil() const { return followUntil_; }
  bool close() const { return close_; }
  int tab() const { return tab_; }
  void setTab(int tab);
  QStringList tabs() const;
  QString name() const { return data_ ? data_->person.name : QString(); }
  QString avatar() const { return data_ ? data_->person.avatar : QString(); }
  QString cover() const { return data_ ? data_->about.cover : QString(); }
  QString handleLine() const { return data_ ? profile_screen::handleLine(*data_) : QString(); }
  QString bio() const { return data_ ? data_->about.bio : QString(); }
  QVariant biz() const;
  QString followAgainLabel() const { return profile_screen::followAgainLabel(followState_, followUntil_); }
  QVariantList menuEntries() const { return profile_screen::menuEntries(followState_); }
  QVariantList aboutRows() const;
  PersonListModel *friends() const { return friends_; }
  QVariantList photos() const;
  QVariantList life() const;
  qint64 more() const { return more_; }
  QString meName() const;
  QString meAvatar() const;

  // The profile again; a failure is kept in error() and not reported.
  QCoro::Task<> reload() override;
  // The next older page of posts; nothing while one is on its way or when there is none.
  QCoro::Task<> older();
  // "follow", "snooze" or "unfollow".
  QCoro::Task<> setFollow(QString action);
  QCoro::Task<> toggleClose();
  // A menu entry's value.
  QCoro::Task<> choose(QString value);
  // Asks first; deletes the life event and reloads.
  QCoro::Task<> deleteLife(qint64 eventId);
  // The editor with the loaded profile; a reload when it saved.
  QCoro::Task<> edit();
  // The compose screen from the composer card; a reload when it posted.
  QCoro::Task<> compose();

  Q_INVOKABLE void requestOlder() { older(); }
  Q_INVOKABLE void requestFollow(const QString &action) { setFollow(action); }
  Q_INVOKABLE void requestToggleClose() { toggleClose(); }
  Q_INVOKABLE void requestChoose(const QString &value) { choose(value); }
  Q_INVOKABLE void requestDeleteLife(qint64 eventId) { deleteLife(eventId); }
  Q_INVOKABLE void requestEdit() { edit(); }
  Q_INVOKABLE void requestCompose() { compose(); }
  // The header's friend buttons reported a new state.
  Q_INVOKABLE void friendReported(const QString &state);
  Q_INVOKABLE void message();
  Q_INVOKABLE void openPost(qint64 postId);

signals:
  void usernameChanged();
  void textsChanged();
  void metaChanged();
  // The person was blocked: a pushed profile closes.
  void blocked();

private:
  void takePage(ProfileData page);
  void setRelation(const QString &relation);
  void followPelora();

  PersonListModel *friends_;
  QString username_;
  std::optional<ProfileData> data_;
  std::exception_ptr error_;
  QString relation_;
  QString followState_;
  QString followUntil_;
  bool close_ = false;
  int tab_ = 0;
  qint64 more_ = 0;
  QMetaObject::Connection peloraLink_;
};
