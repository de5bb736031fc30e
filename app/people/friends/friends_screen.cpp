/*
 * Fills the person lists of the friends tab from one loaded FriendsData plus the overrides that
 * record what the user did since. reload() replaces the data and clears the overrides, while
 * toggleClose(), followAgain() and reported() each write one override entry and leave the data
 * alone. Each path that changes either source then calls showRows(), which derives the rows of all
 * lists again from both.
 */
#include "friends_screen.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"

#include <QPointer>

namespace friends_screen {

namespace {

QString inCommon(qint64 mutual) {
  return QString::number(mutual) + QLatin1Char(' ') + i18n::t(QStringLiteral("friends in common"));
}

} // namespace

QStringList tabLabels(const FriendsData &data) {
  QString requests = i18n::t(QStringLiteral("Friend requests"));
  // The count comes from the loaded data, not from the overrides: with 3 requests loaded it reads
  // "(3)" and stays so after one is answered, until the next successful load.
  if (!data.requests.isEmpty())
    requests += QStringLiteral(" (") + QString::number(data.requests.size()) + QLatin1Char(')');
  return {requests,
          i18n::t(QStringLiteral("People you may know")),
          i18n::t(QStringLiteral("All friends")) + QStringLiteral(" (") + QString::number(data.friends.size()) +
              QLatin1Char(')'),
          QStringLiteral("🎂 ") + i18n::t(QStringLiteral("Birthdays")),
          i18n::t(QStringLiteral("Requests you sent")),
          i18n::t(QStringLiteral("Unfollowed and snoozed"))};
}

// With no friends in common the line is empty, and PersonListModel then shows "@" and the user
// name instead.
QString suggestionLine(const Person &person) { return person.mutual >= 1 ? inCommon(person.mutual) : QString(); }

QString friendLine(const Person &person, bool close) {
  QStringList parts;
  if (close)
    parts << QStringLiteral("⭐ ") + i18n::t(QStringLiteral("Close friend"));
  if (person.mutual > 0)
    parts << inCommon(person.mutual);
  // The separator appears only between two parts: a close friend with 3 in common gives "⭐ Close
  // friend · 3 friends in common", and a friend with neither gives an empty line.
  return parts.join(QStringLiteral(" · "));
}

QString mutedLine(const Person &person, bool followedAgain) {
  // Tested first because the loaded person still carries the old state, such as "snoozed", until
  // the next load.
  if (followedAgain)
    return i18n::t(QStringLiteral("Following again"));
  if (person.state == QLatin1String("snoozed"))
    return QStringLiteral("💤 ") + i18n::t(QStringLiteral("Snoozed until")) + QLatin1Char(' ') + person.until;
  return QStringLiteral("🙈 ") + i18n::t(QStringLiteral("Unfollowed"));
}

QString todayLine(const Person &person) {
  QString line = QStringLiteral("🎂 ") + i18n::t(QStringLiteral("today"));
  // An age below 1 is left out, so 30 gives "🎂 today · turns 30" and 0 gives just "🎂 today".
  if (person.age >= 1)
    line += QStringLiteral(" · ") + i18n::t(QStringLiteral("turns")) + QLatin1Char(' ') + QString::number(person.age);
  return line;
}

} // namespace friends_screen

FriendsScreenState::FriendsScreenState(QObject *parent)
    : ScreenState(parent), requests_(new PersonListModel(this)), suggestions_(new PersonListModel(this)),
      all_(new PersonListModel(this)), sent_(new PersonListModel(this)), muted_(new PersonListModel(this)),
      today_(new PersonListModel(this)), soon_(new PersonListModel(this)) {
  // The rows hold text that is already translated, so a new language needs them rebuilt; changed()
  // makes QML read tabLabels again.
  connect(AppLang::instance(), &AppLang::langChanged, this, [this] {
    showRows();
    emit changed();
  });
}

void FriendsScreenState::showRows() {
  using namespace friends_screen;
  // Before the first load this is an empty FriendsData, so a language change at that time just
  // yields empty lists.
  const FriendsData data = data_.value_or(FriendsData{});
  const PersonOverrides &o = overrides_;
  const auto rows = [](const QList<Person> &people, auto make) {
    QList<PersonRowData> list;
    for (const Person &p : people)
      list << make(p);
    return list;
  };
  // Being in this list implies "received"; a state stored by reported() takes its place. The row
  // itself stays, since membership comes from the data alone.
  requests_->setRows(rows(data.requests, [&](const Person &p) {
    return PersonRowData{p, p.when, o.stateOf(p.username, QStringLiteral("received"))};
  }));
  suggestions_->setRows(rows(data.suggestions, [&](const Person &p) {
    return PersonRowData{p, suggestionLine(p), o.stateOf(p.username, QStringLiteral("none"))};
  }));
  all_->setRows(rows(data.friends, [&](const Person &p) {
    // Worked out once and used for both the text and the flag, so the star line and the close mark
    // cannot disagree.
    const bool close = o.closeOf(p.username, p.close);
    return PersonRowData{p, friendLine(p, close), {}, close};
  }));
  sent_->setRows(rows(data.sent, [&](const Person &p) {
    return PersonRowData{p, p.when, o.stateOf(p.username, QStringLiteral("sent"))};
  }));
  // Someone followed again stays in this list with a changed line and flag until a load brings new
  // data.
  muted_->setRows(rows(data.muted, [&](const Person &p) {
    const bool again = o.followedAgain.contains(p.username);
    return PersonRowData{p, mutedLine(p, again), {}, false, again};
  }));
  today_->setRows(rows(data.birthdaysToday, [&](const Person &p) { return PersonRowData{p, todayLine(p)}; }));
  soon_->setRows(rows(data.birthdaysSoon, [&](const Person &p) { return PersonRowData{p, p.day}; }));
}

QCoro::Task<> FriendsScreenState::reload() {
  // The screen may be destroyed while the request is awaited, so `self` is tested before members
  // are touched again.
  QPointer<FriendsScreenState> self(this);
  const quint64 run = startRun();
  reloadStarted();
  emit changed();
  std::exception_ptr failure;
  try {
    FriendsData data = co_await service()->friends();
    // When a newer reload has started meanwhile, this older reply is dropped, so it cannot
    // overwrite newer lists.
    if (self && self->isLatest(run)) {
      data_ = std::move(data);
      // Cleared before showRows(), or the rows would still be built with the old overrides on top
      // of the new data.
      overrides_.clear();
      showRows();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  // Runs for failed and outdated loads too, so that each reloadStarted() gets its matching end.
  reloadEnded();
  emit changed();
  // Reported out here because C++ does not allow co_await inside a catch block.
  if (failure)
    co_await nav::showApiError(this, failure); // the lists and overrides stay
}

// Stored by user name, so the same person changes in each of the lists that look up a state:
// requests, suggestions and sent.
void FriendsScreenState::reported(const QString &username, const QString &state) {
  overrides_.states.insert(username, state);
  showRows();
}

// The pointer leads into data_ and is valid only until the next load replaces it, so it must not
// be kept across a co_await.
const Person *FriendsScreenState::find(const QString &username) const {
  if (data_)
    for (const Person &p : data_->friends)
      if (p.username == username)
        return &p;
  return nullptr;
}

// The name is taken by value because the coroutine outlives the caller's string once it suspends.
QCoro::Task<> FriendsScreenState::toggleClose(QString username) {
  const Person *person = find(username);
  // The opposite of what the row shows now, override included: a friend loaded as not close gives
  // true, and after that succeeds the next call gives false. An unknown name counts as not close.
  const bool mark = !overrides_.closeOf(username, person && person->close);
  QPointer<FriendsScreenState> self(this);
  std::exception_ptr failure;
  try {
    co_await service()->setClose(username, mark); // the reply is not needed: the mark is ours
    if (!self || !nav::isShown(this))
      co_return;
    // Written only after the server accepted, so a failure leaves the row as it was and nothing
    // needs undoing.
    overrides_.close.insert(username, mark);
    showRows();
    nav::toast(this, mark ? QStringLiteral("Added to close friends.") : QStringLiteral("Taken off close friends."));
  } catch (...) {
    failure = std::current_exception();
  }
  if (self && failure)
    co_await nav::showApiError(this, failure);
}

QCoro::Task<> FriendsScreenState::followAgain(QString username) {
  QPointer<FriendsScreenState> self(this);
  std::exception_ptr failure;
  try {
    co_await service()->follow(username, QStringLiteral("follow"));
    // When the screen is gone or no longer shown, the rows are left untouched.
    if (!self || !nav::isShown(this))
      co_return;
    overrides_.followedAgain.insert(username);
    showRows();
  } catch (...) {
    failure = std::current_exception();
  }
  if (self && failure)
    co_await nav::showApiError(this, failure);
}

void FriendsScreenState::message(const QString &username) { nav::messageInTavrek(this, username); }
