/*
 * Holds what one profile page shows and runs its actions against the service. The functions in
 * profile_screen turn records into translated lines and rows and keep no state. A reload passes
 * its page to takePage, which fills the fields; setFollow, toggleClose and friendReported later
 * change single fields, so these can differ from data_ until the next load. The text getters
 * translate on each read, so a new language or record needs only a signal. reload, setFollow and
 * toggleClose test a QPointer after waiting, since the screen can be gone by then.
 */
#include "profile_screen.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"

#include <QPointer>
#include <QVariantMap>

namespace profile_screen {

namespace {

QVariantMap row(const char *icon, const QString &text) { return {{"icon", QString::fromLatin1(icon)}, {"text", text}}; }

QString relationshipLabel(const QString &key, const Meta *meta) {
  // A key that is not among the choices ends in the same empty text as a missing record, and
  // aboutRows then leaves the row out instead of showing a raw key.
  if (!meta || key.isEmpty())
    return {};
  for (const Choice &choice : meta->relationships)
    if (choice.key == key)
      return i18n::t(choice.label);
  return {};
}

} // namespace

// Gives untranslated names; tabs() translates them. Life events comes last, so indexes 0 to 3 mean
// the same tab for each relation and only index 4 can vanish.
QStringList tabsFor(const QString &relation) {
  QStringList tabs{QStringLiteral("Posts"), QStringLiteral("About"), QStringLiteral("Friends"), QStringLiteral("Photos")};
  if (relation == QLatin1String("me") || relation == QLatin1String("friends"))
    tabs << QStringLiteral("Life events");
  return tabs;
}

QString handleLine(const ProfileData &data) {
  QStringList parts{QStringLiteral("@") + data.person.username,
                    QString::number(data.friendCount) + QLatin1Char(' ') + i18n::t(QStringLiteral("friends"))};
  if (data.mutual > 0)
    parts << QString::number(data.mutual) + QLatin1Char(' ') + i18n::t(QStringLiteral("in common"));
  return parts.join(QStringLiteral(" · "));
}

QVariantList aboutRows(const About &about, const Meta *meta) {
  QVariantList rows;
  if (!about.work.isEmpty())
    rows << row("work", about.work);
  if (!about.education.isEmpty())
    rows << row("school", about.education);
  if (!about.city.isEmpty())
    rows << row("home", i18n::t(QStringLiteral("Lives in")) + QLatin1Char(' ') + about.city);
  if (!about.hometown.isEmpty())
    rows << row("place", i18n::t(QStringLiteral("From")) + QLatin1Char(' ') + about.hometown);
  const QString relationship = relationshipLabel(about.relationship, meta);
  if (!relationship.isEmpty())
    rows << row("favorite", relationship);
  if (!about.birthday.isEmpty())
    rows << row("cake", about.birthday);
  return rows;
}

// A state other than empty or "snoozed" gets the plain label, so until is used for a snooze alone.
QString followAgainLabel(const QString &followState, const QString &until) {
  if (followState.isEmpty())
    return {};
  if (followState == QLatin1String("snoozed"))
    return QStringLiteral("💤 ") + i18n::t(QStringLiteral("Follow again")) + QStringLiteral(" (") + until +
           QLatin1Char(')');
  return QStringLiteral("🙈 ") + i18n::t(QStringLiteral("Follow again"));
}

// The values are the words choose() compares with, so a new or renamed entry needs its branch
// there. Report and block are offered in each follow state.
QVariantList menuEntries(const QString &followState) {
  QVariantList entries;
  if (followState.isEmpty()) {
    entries << QVariantMap{{"label", QStringLiteral("💤 ") + i18n::t(QStringLiteral("Snooze for 30 days"))},
                           {"value", QStringLiteral("snooze")}};
    entries << QVariantMap{{"label", QStringLiteral("🙈 ") + i18n::t(QStringLiteral("Unfollow"))},
                           {"value", QStringLiteral("unfollow")}};
  }
  entries << QVariantMap{{"label", i18n::t(QStringLiteral("Report"))}, {"value", QStringLiteral("report")}};
  entries << QVariantMap{{"label", i18n::t(QStringLiteral("Block"))}, {"value", QStringLiteral("block")}};
  return entries;
}

QString lifeLine(const LifeEvent &event) {
  QStringList parts;
  if (!event.day.isEmpty())
    parts << event.day;
  if (!event.place.isEmpty())
    parts << QStringLiteral("📍 ") + event.place;
  return parts.join(QStringLiteral(" · "));
}

} // namespace profile_screen

// changed also raises textsChanged, because the header line, the about rows and the menu depend on
// loaded data as well as on the language.
ProfileScreenState::ProfileScreenState(QObject *parent)
    : PostsScreenState(parent), friends_(new PersonListModel(this)) {
  connect(AppLang::instance(), &AppLang::langChanged, this, &ProfileScreenState::textsChanged);
  connect(this, &PostsScreenState::changed, this, &ProfileScreenState::textsChanged);
  connect(this, &ScreenState::peloraChanged, this, &ProfileScreenState::followPelora);
}

// Runs when the pelora object is replaced. The old link is cut first, or the former object would
// go on raising signals here. metaChanged follows at once, since the new object may already hold
// its record.
void ProfileScreenState::followPelora() {
  disconnect(peloraLink_);
  if (pelora())
    peloraLink_ = connect(pelora(), &PeloraState::changed, this, [this] {
      emit metaChanged();
      emit textsChanged(); // the relationship's label comes from the option record
    });
  emit metaChanged();
}

void ProfileScreenState::setUsername(const QString &username) {
  if (username == username_)
    return;
  username_ = username;
  emit usernameChanged();
}

// Raises no signal; the callers do. Example: "friends" has 5 tabs, so tab_ can be 4. When a
// relation with 4 tabs follows, 4 >= 4 holds and tab_ returns to 0.
void ProfileScreenState::setRelation(const QString &relation) {
  relation_ = relation;
  // A tab that is no longer offered (Life events once the friendship ends) gives way to the posts.
  if (tab_ >= profile_screen::tabsFor(relation_).size())
    tab_ = 0;
}

void ProfileScreenState::setTab(int tab) {
  if (tab < 0 || tab >= profile_screen::tabsFor(relation_).size() || tab == tab_)
    return;
  tab_ = tab;
  emit changed();
}

QStringList ProfileScreenState::tabs() const {
  QStringList labels;
  for (const QString &tab : profile_screen::tabsFor(relation_))
    labels << i18n::t(tab);
  return labels;
}

QVariant ProfileScreenState::biz() const {
  return data_ && data_->biz ? QVariant::fromValue(*data_->biz) : QVariant();
}

QVariantList ProfileScreenState::aboutRows() const {
  if (!data_)
    return {};
  return profile_screen::aboutRows(data_->about, pelora() && pelora()->meta() ? &*pelora()->meta() : nullptr);
}

QVariantList ProfileScreenState::photos() const {
  QVariantList list;
  if (data_)
    for (const Photo &photo : data_->photos)
      list << QVariantMap{{"url", photo.url}, {"postId", photo.postId}, {"video", photo.video}};
  return list;
}

// postId is 0 when the event has no post, so a reader has to test hasPost before using it.
QVariantList ProfileScreenState::life() const {
  QVariantList list;
  if (data_)
    for (const LifeEvent &event : data_->life)
      list << QVariantMap{{"id", event.id},
                          {"hasPost", event.postId.has_value()},
                          {"postId", event.postId.value_or(0)},
                          {"emoji", event.emoji},
                          {"title", event.title},
                          {"line", profile_screen::lifeLine(event)}};
  return list;
}

QString ProfileScreenState::meName() const {
  return pelora() && pelora()->meta() ? pelora()->meta()->me.name : QString();
}

QString ProfileScreenState::meAvatar() const {
  return pelora() && pelora()->meta() ? pelora()->meta()->me.avatar : QString();
}

// Replaces the whole loaded state, local follow and close-friend changes included, because the
// server's answer is now the newer word. It also clears the error of an earlier load.
void ProfileScreenState::takePage(ProfileData page) {
  setRelation(page.state);
  followState_ = page.followState;
  followUntil_ = page.followUntil;
  close_ = page.close;
  more_ = page.more;
  error_ = nullptr;
  QList<PersonRowData> rows;
  for (const Person &friendOf : page.friends)
    rows << PersonRowData{.person = friendOf};
  friends_->setRows(rows);
  // Copied before the move below, which leaves page without known contents. The friend rows are
  // built above it for the same reason.
  const QList<PostRef> posts = page.posts;
  data_ = std::move(page);
  show(posts);
}

// Each call takes a run number, and only the latest run may store its page or its error, so a slow
// first answer cannot overwrite a second one. An outdated or failed run still reaches reloadEnded,
// which pairs with its reloadStarted.
QCoro::Task<> ProfileScreenState::reload() {
  QPointer<ProfileScreenState> self(this);
  const quint64 run = startRun();
  dropOlderPage(); // an older page on its way belongs to the list this reload replaces
  reloadStarted();
  emit changed();
  try {
    ProfileData page = co_await service()->profile(username_);
    if (self && self->isLatest(run))
      takePage(std::move(page));
  } catch (...) {
    if (self && self->isLatest(run))
      error_ = std::current_exception(); // no message: a shown profile stays as it was
  }
  if (!self)
    co_return;
  reloadEnded();
  emit changed();
}

// more_ is both the test and the cursor. At 40 the request carries 40, and the page that arrives
// brings the next value; if that is 0, the next call returns at once without asking the service.
QCoro::Task<> ProfileScreenState::older() {
  if (more_ <= 0 || !data_)
    co_return;
  co_await loadOlder([this] { return service()->profile(username_, more_); },
                     [this](const ProfileData &page) {
                       more_ = page.more;
                       show(shown() + page.posts);
                     },
                     [this] { emit changed(); });
}

// action is taken by value because it is read again after the wait, when the caller's string may
// be gone. The new state comes from the server's answer, not from action, and is dropped when the
// screen is no longer shown.
QCoro::Task<> ProfileScreenState::setFollow(QString action) {
  QPointer<ProfileScreenState> self(this);
  std::exception_ptr failure;
  try {
    const FollowState follow = co_await service()->follow(username_, action);
    if (!self || !nav::isShown(this))
      co_return;
    followState_ = follow.state;
    followUntil_ = follow.until;
    emit changed();
    if (action == QLatin1String("follow"))
      nav::toast(this, QStringLiteral("Following again."));
    else if (action == QLatin1String("snooze"))
      nav::toast(this, QStringLiteral("Snoozed for 30 days."));
    else if (action == QLatin1String("unfollow"))
      nav::toast(this, QStringLiteral("Unfollowed. You stay friends."));
  } catch (...) {
    // C++ allows no co_await inside a catch block, so the error is kept here and shown after it.
    failure = std::current_exception();
  }
  if (self && failure)
    co_await nav::showApiError(this, failure);
}

// Asks for the opposite of the present mark but stores what the server returns, so close_ and the
// toast follow the answer.
QCoro::Task<> ProfileScreenState::toggleClose() {
  QPointer<ProfileScreenState> self(this);
  std::exception_ptr failure;
  try {
    const bool now = co_await service()->setClose(username_, !close_);
    if (!self || !nav::isShown(this))
      co_return;
    close_ = now;
    emit changed();
    nav::toast(this, now ? QStringLiteral("Added to close friends.") : QStringLiteral("Taken off close friends."));
  } catch (...) {
    failure = std::current_exception();
  }
  if (self && failure)
    co_await nav::showApiError(this, failure);
}

QCoro::Task<> ProfileScreenState::choose(QString value) {
  if (!data_)
    co_return;
  if (value == QLatin1String("snooze") || value == QLatin1String("unfollow")) {
    co_await setFollow(value);
  } else if (value == QLatin1String("report")) {
    const nav::ReportTarget target{QStringLiteral("profile"), data_->person.username, 0, {}};
    co_await nav::showReport(this, target);
  } else if (value == QLatin1String("block")) {
    QPointer<ProfileScreenState> self(this);
    // Copied before the dialog opens, since a reload that ends meanwhile replaces data_. The
    // person asked about stays the one blocked.
    const QString person = data_->person.username;
    std::exception_ptr failure;
    if (!co_await nav::confirm(this, QStringLiteral("Block this person? You will not see each other in Pelora and Glimvo."),
                               QStringLiteral("Block"), true))
      co_return;
    try {
      co_await service()->block(person);
      if (!self || !nav::isShown(this))
        co_return;
      nav::toast(this, QStringLiteral("Blocked. You will not see each other in Pelora and Glimvo."));
      emit blocked();
    } catch (...) {
      failure = std::current_exception();
    }
    if (self && failure)
      co_await nav::showApiError(this, failure);
  }
}

QCoro::Task<> ProfileScreenState::deleteLife(qint64 eventId) {
  QPointer<ProfileScreenState> self(this);
  // self is tested after the wait, because the screen can be destroyed while the dialog is open. A
  // failed delete shows its error and skips the reload.
  if (!co_await nav::confirm(this, QStringLiteral("Delete this life event?"), QStringLiteral("Delete"), true) || !self)
    co_return;
  std::exception_ptr failure;
  try {
    co_await service()->deleteLife(eventId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self && failure)
    co_await nav::showApiError(this, failure);
  else if (self)
    co_await reload();
}

QCoro::Task<> ProfileScreenState::edit() {
  if (!data_)
    co_return;
  QPointer<ProfileScreenState> self(this);
  const QVariantMap properties{{"data", QVariant::fromValue(*data_)}};
  const QVariant saved =
      co_await nav::openScreen(this, QStringLiteral("EditProfileScreen"), QStringLiteral("Edit profile"), properties);
  // The type is tested as well as the value, because toBool() also converts numbers and texts: a
  // returned 1 would otherwise count as saved.
  if (self && saved.metaType() == QMetaType::fromType<bool>() && saved.toBool())
    co_await reload();
}

QCoro::Task<> ProfileScreenState::compose() {
  QPointer<ProfileScreenState> self(this);
  const QVariant posted = co_await nav::openScreen(this, QStringLiteral("ComposeScreen"), QStringLiteral("Post"), {});
  if (self && posted.metaType() == QMetaType::fromType<bool>() && posted.toBool())
    co_await reload();
}

// Compares with the state in data_, which only a load changes, so the loaded friendship is still
// known after relation_ moves on. Becoming or ceasing to be friends reloads the page; other
// changes only update the relation and the tabs.
void ProfileScreenState::friendReported(const QString &state) {
  const bool wasFriends = data_ && data_->state == QLatin1String("friends");
  setRelation(state);
  emit changed();
  if (state == QLatin1String("friends") || wasFriends)
    reload();
}

void ProfileScreenState::message() { nav::messageInTavrek(this, data_ ? data_->person.username : username_); }

void ProfileScreenState::openPost(qint64 postId) { nav::openPost(this, postId); }
