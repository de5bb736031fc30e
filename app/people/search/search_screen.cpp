/*
 * Runs a search for people and groups and keeps its latest result. go() checks the query, asks the
 * service and stores the answer in found_. showRows then builds the people rows from found_ and
 * the overrides, while groups() reads found_ directly. States reported by the friend buttons stay
 * in the overrides until a search succeeds.
 */
#include "search_screen.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"

#include <QPointer>
#include <QTextBoundaryFinder>
#include <QVariantMap>

namespace search_screen {

namespace {

// Counts what a reader sees as characters, not QChars: an "e" followed by a combining accent is 2
// QChars but counts as 1. toNextBoundary() gives -1 at the end, which stops the loop.
int characters(const QString &text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() > 0)
    ++count;
  return count;
}

} // namespace

QString groupLine(const Group &group) {
  const QString kind = group.isPrivate() ? i18n::t(QStringLiteral("Private group")) : i18n::t(QStringLiteral("Public group"));
  return kind + QStringLiteral(" · ") + QString::number(group.members) + QLatin1Char(' ') +
         i18n::t(QStringLiteral("members"));
}

QString searchText(const QString &query) {
  const QString text = query.trimmed();
  return characters(text) < 2 ? QString() : text;
}

} // namespace search_screen

SearchScreenState::SearchScreenState(QObject *parent) : ScreenState(parent), people_(new PersonListModel(this)) {
  connect(AppLang::instance(), &AppLang::langChanged, this, &SearchScreenState::changed);
}

void SearchScreenState::setQuery(const QString &query) {
  if (query == query_)
    return;
  query_ = query;
  emit queryChanged();
}

QVariantList SearchScreenState::groups() const {
  QVariantList list;
  if (found_)
    for (const Group &g : found_->groups)
      list << QVariantMap{{"id", g.id}, {"name", g.name}, {"line", search_screen::groupLine(g)}};
  return list;
}

void SearchScreenState::showRows() {
  QList<PersonRowData> rows;
  if (found_)
    for (const Person &p : found_->people) {
      // The viewer's own entry has no buttons.
      const QString state = p.state == QLatin1String("me") ? QString() : overrides_.stateOf(p.username, p.state);
      rows << PersonRowData{p, {}, state};
    }
  people_->setRows(rows);
}

// Rebuilds the rows from the stored result with the new state laid over it; found_ itself stays as
// the server sent it.
void SearchScreenState::reported(const QString &username, const QString &state) {
  overrides_.states.insert(username, state);
  showRows();
}

QCoro::Task<> SearchScreenState::go() {
  const QString text = search_screen::searchText(query_);
  if (text.isEmpty()) {
    nav::toast(this, QStringLiteral("Type at least 2 letters of a name."));
    co_return;
  }
  QPointer<SearchScreenState> self(this);
  const quint64 run = startRun();
  reloadStarted();
  emit changed();
  std::exception_ptr failure;
  try {
    SearchResults results = co_await service()->search(text);
    // A search that ends after a newer one started would show another name's results.
    if (self && self->isLatest(run)) {
      found_ = std::move(results);
      // Cleared before showRows, or states reported for the earlier result would cover the fresh
      // ones.
      overrides_.clear();
      showRows();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  reloadEnded();
  emit changed();
  // An outdated search fails silently, since its name is no longer the one asked for.
  if (failure && isLatest(run))
    co_await nav::showApiError(this, failure); // the earlier results stay
}
