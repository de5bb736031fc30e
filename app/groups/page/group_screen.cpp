/*
 * Drives one group's page: it loads the group, feeds the post and people models, keeps the chosen
 * tab and carries out the user's actions. load fetches and show spreads the reply over the models,
 * while older adds further pages from the cursor the last reply left. Joining, leaving, member
 * changes and reviews go through run, which takes one action at a time and reloads after success.
 * Code that goes on after a wait first checks a QPointer, since the page may be gone by then.
 */
#include "group_screen.h"

#include "group_line.h"
#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"
#include "session.h"

#include <QPointer>
#include <QSet>

namespace group_screen {

namespace {
// A count of 3 gives "Join requests (3)"; a count of 0 leaves the label bare.
QVariantMap tabEntry(int index, const char *english, qsizetype count = 0) {
  QString label = i18n::t(QString::fromLatin1(english));
  if (count > 0)
    label += QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
  return {{"index", index}, {"label", label}};
}
} // namespace

QVariantList tabsOf(const GroupData &data) {
  QVariantList tabs{tabEntry(Posts, "Posts"), tabEntry(About, "About"), tabEntry(Members, "Members")};
  const bool admin = data.group.isAdmin();
  if (admin)
    tabs << tabEntry(Requests, "Join requests", data.pending.size());
  // An admin gets this tab even when nothing waits; others get it only when the reply holds
  // waiting posts.
  if (admin || !data.waiting.isEmpty())
    tabs << tabEntry(Waiting, "Posts waiting", data.waiting.size());
  return tabs;
}

} // namespace group_screen

using namespace group_screen;

GroupScreenState::GroupScreenState(QObject *parent)
    : ScreenState(parent), posts_(new PostListModel(this)), waiting_(new PostListModel(this)),
      members_(new GroupPeopleModel(false, this)), pending_(new GroupPeopleModel(true, this)) {
  connect(AppLang::instance(), &AppLang::langChanged, this, &GroupScreenState::changed);
  connect(RecordHub::instance(), &RecordHub::postGone, this, [this](const Post *post) {
    // A post this page does not hold is ignored, so it causes no change signal here.
    if (holdsRecord(posts_->posts(), post))
      drop(post->id);
  });
}

void GroupScreenState::setTab(int tab) {
  if (tab_ == tab)
    return;
  tab_ = tab;
  emit changed();
}

QVariantList GroupScreenState::tabs() const { return data_ ? tabsOf(*data_) : QVariantList(); }

QString GroupScreenState::line() const { return data_ ? groups_screen::groupLine(data_->group) : QString(); }

QString GroupScreenState::about() const {
  const QString text = group().about;
  return text.isEmpty() ? i18n::t(QStringLiteral("Nothing added yet.")) : text;
}

// Someone whose request is still pending can leave too, not just a member.
bool GroupScreenState::canLeave() const {
  return data_ && (data_->group.isMember() || data_->group.role == QLatin1String("pending"));
}

QString GroupScreenState::madeBy() const {
  return i18n::t(QStringLiteral("Made by")) + QStringLiteral(" @") + group().owner;
}

QString GroupScreenState::viewer() const {
  Session *session = Nav::instance()->session();
  return session ? session->usernameText() : QString();
}

// Replaces what is shown with a fresh reply and clears an earlier error. The cursor starts over
// from this reply, so older pages added before have to be fetched again.
void GroupScreenState::show(const GroupData &data) {
  data_ = data;
  error_ = nullptr;
  cursor_ = data.more;
  posts_->setPosts(data.posts);
  waiting_->setPosts(data.waiting);
  members_->setPeople(data.members, data.group, viewer());
  pending_->setPeople(data.pending, data.group, viewer());
  // A reply can take a tab away: a viewer on Requests (3) who is no longer an admin would stay on
  // a tab that is not offered, so the page goes back to Posts.
  bool tabShown = false;
  for (const QVariant &entry : tabsOf(data))
    tabShown = tabShown || entry.toMap().value("index").toInt() == tab_;
  if (!tabShown)
    tab_ = Posts;
}

// Loads may overlap. Only the latest run may show its reply or store its error, but an overtaken
// one still calls reloadEnded to match its own reloadStarted.
QCoro::Task<> GroupScreenState::load() {
  QPointer<GroupScreenState> self(this);
  const quint64 run = startRun();
  dropOlderPage(); // an older page on its way belongs to the list this load replaces
  reloadStarted();
  emit changed();
  std::exception_ptr failure;
  try {
    const GroupData data = co_await service()->group(groupId_);
    if (self && self->isLatest(run)) {
      // Dropped a second time because an older page may have been asked for while this load
      // waited, and it would continue the list about to be replaced.
      dropOlderPage();
      show(data);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  reloadEnded();
  if (failure && isLatest(run))
    error_ = failure; // what is shown stays, and nothing is said
  emit changed();
}

QCoro::Task<> GroupScreenState::older() {
  // A cursor of 0 or less means nothing older is left, and without data there is no list to
  // extend.
  if (cursor_ <= 0 || !data_)
    co_return;
  const qint64 before = cursor_;
  co_await loadOlder([this, before] { return service()->group(groupId_, before); },
                     [this](const GroupData &page) { appendOlder(page); }, [this] { emit changed(); });
}

// Adds the page's posts behind the shown ones, skipping known ids: 9, 8, 7 followed by a page of
// 7, 6 gives 9, 8, 7, 6. Recording each added id also catches a repeat within the page itself.
void GroupScreenState::appendOlder(const GroupData &page) {
  QList<PostRef> posts = posts_->posts();
  QSet<qint64> shown;
  for (const PostRef &post : posts)
    shown.insert(post->id);
  for (const PostRef &post : page.posts)
    if (post && !shown.contains(post->id)) {
      shown.insert(post->id);
      posts << post;
    }
  posts_->setPosts(posts);
  cursor_ = page.more;
}

void GroupScreenState::drop(qint64 postId) {
  posts_->drop(postId);
  emit changed();
}

// A call made while another action runs returns at once and is not queued. After success busy_
// stays set through the reload, so the next action can start only once the reload has ended.
QCoro::Task<> GroupScreenState::run(Action action, QString done) {
  if (busy_)
    co_return;
  QPointer<GroupScreenState> self(this);
  busy_ = true;
  emit changed();
  std::exception_ptr failure;
  try {
    co_await action();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  // Handled here because a catch block cannot contain co_await. busy_ is released first, so the
  // page is not held up while the error is being shown.
  if (failure) {
    busy_ = false;
    emit changed();
    co_await nav::showApiError(this, failure);
    co_return;
  }
  if (!done.isEmpty())
    nav::toast(this, done);
  co_await load();
  if (!self)
    co_return;
  busy_ = false;
  emit changed();
}

QCoro::Task<> GroupScreenState::joinGroup() {
  const qint64 id = groupId_;
  // A lambda coroutine reads its captures from the lambda object, not from its own frame. run
  // takes the action by value and so keeps that object alive until the call has ended.
  const Action action = [this, id]() -> QCoro::Task<> { co_await service()->join(id); };
  const QString done;
  co_await run(action, done);
}

QCoro::Task<> GroupScreenState::leaveGroup() {
  QPointer<GroupScreenState> self(this);
  const bool yes = co_await nav::confirm(this, QStringLiteral("Leave this group?"), QStringLiteral("Leave"), true);
  if (!self || !yes)
    co_return;
  const qint64 id = groupId_;
  const Action action = [this, id]() -> QCoro::Task<> { co_await service()->leave(id); };
  const QString done = QStringLiteral("Done.");
  co_await run(action, done);
}

// The action word goes to the service as it is, so an unknown one stops here without a call. Only
// "remove" asks for confirmation first.
QCoro::Task<> GroupScreenState::member(QString username, QString action) {
  static const QStringList actions{"approve", "decline", "make_admin", "drop_admin", "remove"};
  if (!actions.contains(action))
    co_return;
  QPointer<GroupScreenState> self(this);
  if (action == QLatin1String("remove")) {
    const bool yes = co_await nav::confirm(this, QStringLiteral("Remove this member from the group?"),
                                           QStringLiteral("Remove"), true);
    if (!self || !yes)
      co_return;
  }
  const qint64 id = groupId_;
  const Action call = [this, id, username, action]() -> QCoro::Task<> {
    co_await service()->member(id, username, action);
  };
  const QString done = QStringLiteral("Done.");
  co_await run(call, done);
}

// Letting a post in runs at once; turning it down deletes the post and therefore asks first.
QCoro::Task<> GroupScreenState::review(qint64 postId, bool ok) {
  QPointer<GroupScreenState> self(this);
  if (!ok) {
    const bool yes = co_await nav::confirm(this, QStringLiteral("Turn this post down? It will be deleted."),
                                           QStringLiteral("Turn down"), true);
    if (!self || !yes)
      co_return;
  }
  const Action action = [this, postId, ok]() -> QCoro::Task<> { co_await service()->review(postId, ok); };
  const QString done = ok ? QStringLiteral("Let in.") : QStringLiteral("Done.");
  co_await run(action, done);
}

QCoro::Task<> GroupScreenState::writePost() {
  QPointer<GroupScreenState> self(this);
  const QVariantMap properties{{"groupId", groupId_}};
  const QVariant posted =
      co_await nav::openScreen(this, QStringLiteral("ComposeScreen"), QStringLiteral("Post"), properties);
  // The type is tested before the value because toBool would also turn a text such as "yes" into
  // true. Any result other than a real true leaves the page as it is.
  if (!self || posted.typeId() != QMetaType::Bool || !posted.toBool())
    co_return;
  nav::toast(this, QStringLiteral("Posted."));
  co_await load();
}

QCoro::Task<> GroupScreenState::settings() {
  if (!data_ || !data_->group.isAdmin())
    co_return;
  QPointer<GroupScreenState> self(this);
  const QVariantMap properties{{"group", QVariant::fromValue(data_->group)}};
  const QVariant result = co_await nav::openScreen(this, QStringLiteral("GroupSettingsScreen"),
                                                   QStringLiteral("Group settings"), properties);
  if (!self)
    co_return;
  // The settings screen answers with a word: "deleted" closes this page, since its group is gone,
  // and "saved" reloads it. Any other result changes nothing.
  const QString said = result.typeId() == QMetaType::QString ? result.toString() : QString();
  if (said == QLatin1String("deleted"))
    nav::close(this);
  else if (said == QLatin1String("saved"))
    co_await load();
}

void GroupScreenState::report() {
  if (!data_)
    return;
  const QString id = QString::number(groupId_);
  nav::showReport(this, {QStringLiteral("pelora_group"), data_->group.owner, groupId_, QStringLiteral("/pelora/g/") + id});
}

void GroupScreenState::openProfile(const QString &username) { nav::openProfile(this, username); }
