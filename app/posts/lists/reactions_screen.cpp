/*
 * Loads everybody who reacted to a post in one request and filters them in memory: choose() and a
 * change of the option record rebuild the rows from reactors_ without asking the server again.
 * showRows() hands the model people and emoji as two lists matched by position, while chips() is
 * computed on each read. The changed signal makes QML read the chips again.
 */
#include "reactions_screen.h"

#include "pelora_service.h"
#include "nav.h"

#include <QPointer>

namespace reactions_screen {

QList<QPair<QString, int>> kindCounts(const QList<Person> &people) {
  QList<QPair<QString, int>> counts;
  for (const Person &person : people) {
    // A linear search keeps the kinds in order of first use: the kinds a, b, a give a with 2, then
    // b with 1.
    auto known = std::find_if(counts.begin(), counts.end(), [&](const auto &count) { return count.first == person.kind; });
    if (known == counts.end())
      counts.append({person.kind, 1});
    else
      ++known->second;
  }
  return counts;
}

QString emojiOf(const std::optional<Meta> &meta, const QString &kind) { return meta ? meta->emojiOf(kind) : QString(); }

} // namespace reactions_screen

ReactorListModel::ReactorListModel(QObject *parent) : QAbstractListModel(parent) {}

int ReactorListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ReactorListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Person &person = rows_[index.row()];
  switch (role) {
  case UsernameRole:
    return person.username;
  case NameRole:
    return person.name;
  case AvatarRole:
    return person.avatar;
  case EmojiRole:
    // value() gives an empty string where the emoji list is shorter than the rows, while
    // operator[] would need a valid position.
    return emoji_.value(index.row());
  default:
    return {};
  }
}

QHash<int, QByteArray> ReactorListModel::roleNames() const {
  return {{UsernameRole, "username"}, {NameRole, "name"}, {AvatarRole, "avatar"}, {EmojiRole, "emoji"}};
}

void ReactorListModel::setRows(const QList<Person> &people, const QStringList &emoji) {
  // A reset would make views build their rows anew, so it is kept for a different list of people.
  // When only the option record arrived, announcing the emoji role is enough.
  if (people == rows_) {
    emoji_ = emoji;
    if (!rows_.isEmpty())
      emit dataChanged(index(0), index(int(rows_.size() - 1)), {EmojiRole});
    return;
  }
  beginResetModel();
  rows_ = people;
  emoji_ = emoji;
  endResetModel();
}

ReactionsScreenState::ReactionsScreenState(QObject *parent)
    : ScreenState(parent), people_(new ReactorListModel(this)) {
  // The emoji come with the option record, which may arrive after the people.
  connect(this, &ScreenState::peloraChanged, this, &ReactionsScreenState::followPelora);
}

void ReactionsScreenState::followPelora() {
  // The old link goes first, or a replaced PeloraState would go on refreshing this screen. On the
  // first call the link is still empty and disconnecting it does nothing.
  disconnect(peloraLink_);
  if (pelora())
    peloraLink_ = connect(pelora(), &PeloraState::changed, this, [this] {
      showRows();
      emit changed();
    });
  showRows();
  emit changed();
}

// Only stores the id. The people shown change with the next load().
void ReactionsScreenState::setPostId(qint64 id) {
  if (id == postId_)
    return;
  postId_ = id;
  emit postIdChanged();
}

QVariantList ReactionsScreenState::chips() const {
  QVariantList chips;
  if (!reactors_)
    return chips;
  // The chip for all has the empty key, which is also the filter value for no filter. Three people
  // with kinds a, b, a give the counts 3, 2 and 1 for all, a and b.
  chips << QVariantMap{{"key", QString()}, {"emoji", QString()}, {"count", total()}, {"selected", filter_.isEmpty()}};
  const std::optional<Meta> meta = pelora() ? pelora()->meta() : std::nullopt;
  for (const auto &[kind, count] : reactions_screen::kindCounts(*reactors_))
    chips << QVariantMap{{"key", kind},
                         {"emoji", reactions_screen::emojiOf(meta, kind)},
                         {"count", count},
                         {"selected", kind == filter_}};
  return chips;
}

void ReactionsScreenState::showRows() {
  const std::optional<Meta> meta = pelora() ? pelora()->meta() : std::nullopt;
  QList<Person> shown;
  QStringList emoji;
  for (const Person &person : reactors_.value_or(QList<Person>())) {
    // Person and emoji are added together after this test, so both lists stay the same length.
    if (!filter_.isEmpty() && person.kind != filter_)
      continue;
    shown << person;
    emoji << reactions_screen::emojiOf(meta, person.kind);
  }
  people_->setRows(shown, emoji);
}

void ReactionsScreenState::choose(const QString &kind) {
  if (kind == filter_)
    return;
  filter_ = kind;
  showRows();
  emit changed();
}

QCoro::Task<> ReactionsScreenState::load() {
  QPointer<ReactionsScreenState> self(this);
  const quint64 run = startRun();
  std::exception_ptr failure;
  QList<Person> people;
  try {
    people = co_await service()->reactions(postId_);
  } catch (...) {
    failure = std::current_exception();
  }
  // An overtaken run ends here without touching the list, and its failure is not reported either.
  if (!self || !isLatest(run))
    co_return;
  reactors_ = people; // empty after a failure, whatever was shown
  showRows();
  emit changed();
  if (failure)
    co_await nav::showApiError(this, failure);
}

void ReactionsScreenState::openProfile(const QString &username) { nav::openProfile(this, username); }
