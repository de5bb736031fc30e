// One group's page: its header and standing, the tabs Posts, About, Members and, for admins,
// Join requests and Posts waiting, and every member and admin action. Pushed by nav::openGroup
// with {groupId}.
//
// QML:  GroupScreenState { id: group; pelora: peloraState; groupId: page.groupId }
//       group.requestLoad(); group.tab = 2; group.requestOlder()
//       group.join(); group.leave(); group.memberAction(username, "make_admin")
//       group.reviewPost(postId, true); group.write(); group.openSettings(); group.report()
// C++:  co_await state->load(); co_await state->older(); co_await state->run(...)
//
// Every action ends with a reload. Older pages come one at a time; one that arrives after a
// reload began is dropped, and a post already shown is never added again.
#pragma once

#include "group_members.h"
#include "page_records.h"
#include "post_list_model.h"
#include "screen_state.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

namespace group_screen {
enum Tab { Posts = 0, About = 1, Members = 2, Requests = 3, Waiting = 4 };
// The tabs a page shows, in order, as {index, label} (labels translated, counts behind the
// requests and waiting posts when there are any).
QVariantList tabsOf(const GroupData &data);
} // namespace group_screen

class GroupScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 groupId MEMBER groupId_ NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool notFound READ notFound NOTIFY changed)      // the first load failed
  Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString cover READ cover NOTIFY changed)
  Q_PROPERTY(QString about READ about NOTIFY changed)          // "Nothing added yet." when empty
  Q_PROPERTY(QString rules READ rules NOTIFY changed)
  Q_PROPERTY(bool isPrivate READ isPrivate NOTIFY changed)
  Q_PROPERTY(QString line READ line NOTIFY changed)          // privacy and size
  Q_PROPERTY(QString role READ role NOTIFY changed)          // "admin", "member", "pending" or ""
  Q_PROPERTY(bool canSee READ canSee NOTIFY changed)
  Q_PROPERTY(bool canLeave READ canLeave NOTIFY changed)
  Q_PROPERTY(QString madeBy READ madeBy NOTIFY changed)
  Q_PROPERTY(PostListModel *posts READ posts CONSTANT)
  Q_PROPERTY(PostListModel *waiting READ waiting CONSTANT)
  Q_PROPERTY(GroupPeopleModel *members READ members CONSTANT)
  Q_PROPERTY(GroupPeopleModel *pending READ pending CONSTANT)
  Q_PROPERTY(bool postsEmpty READ postsEmpty NOTIFY changed)
  Q_PROPERTY(bool pendingEmpty READ pendingEmpty NOTIFY changed)
  Q_PROPERTY(bool waitingEmpty READ waitingEmpty NOTIFY changed)
  Q_PROPERTY(qint64 cursor READ cursor NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
  Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY changed)

public:
  explicit GroupScreenState(QObject *parent = nullptr);

  const std::optional<GroupData> &data() const { return data_; }
  bool loaded() const { return data_.has_value(); }
  bool notFound() const { return !data_ && error_; }
  std::exception_ptr error() const { return error_; }
  int tab() const { return tab_; }
  void setTab(int tab);
  QVariantList tabs() const;
  Group group() const { return data_ ? data_->group : Group(); }
  QString name() const { return group().name; }
  QString cover() const { return group().cover; }
  QString about() const;
  QString rules() const { return group().rules; }
  bool isPrivate() const { return group().isPrivate(); }
  QString line() const;
  QString role() const { return data_ ? data_->group.role.value_or(QString()) : QString(); }
  bool canSee() const { return data_ && data_->canSee; }
  bool canLeave() const;
  QString madeBy() const;
  PostListModel *posts() const { return posts_; }
  PostListModel *waiting() const { return waiting_; }
  GroupPeopleModel *members() const { return members_; }
  GroupPeopleModel *pending() const { return pending_; }
  const QList<PostRef> &shownPosts() const { return posts_->posts(); }
  bool postsEmpty() const { return posts_->posts().isEmpty(); }
  bool pendingEmpty() const { return !data_ || data_->pending.isEmpty(); }
  bool waitingEmpty() const { return !data_ || data_->waiting.isEmpty(); }
  qint64 cursor() const { return cursor_; }
  bool busy() const { return busy_; }

  QCoro::Task<> load();
  QCoro::Task<> older();
  // An action: busy while it waits, then the toast `done` (English; none when empty) and a
  // reload; a failure goes to the error presenter without a reload.
  using Action = std::function<QCoro::Task<>()>;
  QCoro::Task<> run(Action action, QString done);

  QCoro::Task<> joinGroup();
  QCoro::Task<> leaveGroup();
  QCoro::Task<> member(QString username, QString action);
  QCoro::Task<> review(qint64 postId, bool ok);
  QCoro::Task<> writePost();
  QCoro::Task<> settings();

  Q_INVOKABLE void requestLoad() { load(); }
  Q_INVOKABLE void requestOlder() { older(); }
  Q_INVOKABLE void join() { joinGroup(); }
  Q_INVOKABLE void leave() { leaveGroup(); }
  Q_INVOKABLE void memberAction(const QString &username, const QString &action) { member(username, action); }
  Q_INVOKABLE void reviewPost(qint64 postId, bool ok) { review(postId, ok); }
  Q_INVOKABLE void write() { writePost(); }
  Q_INVOKABLE void openSettings() { settings(); }
  Q_INVOKABLE void report();
  Q_INVOKABLE void openProfile(const QString &username);
  // A post card in the Posts tab is gone: that post leaves the list.
  Q_INVOKABLE void drop(qint64 postId);

signals:
  void changed();

private:
  void show(const GroupData &data);
  void appendOlder(const GroupData &page);
  QString viewer() const;

  qint64 groupId_ = 0;
  std::optional<GroupData> data_;
  std::exception_ptr error_;
  int tab_ = group_screen::Posts;
  PostListModel *posts_;
  PostListModel *waiting_;
  GroupPeopleModel *members_;
  GroupPeopleModel *pending_;
  qint64 cursor_ = 0;
  bool busy_ = false;
};
