/*
 * Serves the people of a group as list rows, either members or join requests, and builds each
 * row's texts when they are read. setPeople stores the group and viewer that data needs for the
 * owner mark and the menu, then brings the rows in line with the new list.
 */
#include "group_members.h"

#include "i18n.h"

namespace group_screen {

QString memberLine(const Person &person, const QString &owner) {
  QString line = i18n::t(person.role == QLatin1String("admin") ? QStringLiteral("Admin") : QStringLiteral("Member"));
  if (person.username == owner)
    line += QStringLiteral(" · 👑");
  return line;
}

QString requestLine(const Person &person) {
  const QString line = i18n::t(QStringLiteral("asked to join"));
  return person.when.isEmpty() ? line : line + QStringLiteral(" · ") + person.when;
}

bool hasMemberMenu(const Person &person, const Group &group, const QString &viewer) {
  return group.isAdmin() && person.username != group.owner && person.username != viewer;
}

} // namespace group_screen

GroupPeopleModel::GroupPeopleModel(bool requests, QObject *parent)
    : SyncedListModel<Person>(parent), requests_(requests) {
  // Texts are translated on reading, so a language switch only has to announce the rows again; an
  // empty list has no index to announce.
  connect(AppLang::instance(), &AppLang::langChanged, this, [this] {
    if (!rows_.isEmpty())
      emit dataChanged(index(0), index(int(rows_.size()) - 1));
  });
}

QVariant GroupPeopleModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size())
    return {};
  using namespace group_screen;
  const Person &person = rows_[index.row()];
  switch (role) {
  case UsernameRole: return person.username;
  case KeyRole: return QStringLiteral("member-") + person.username;
  case NameRole: return person.name;
  case AvatarRole: return person.avatar;
  case SubtitleRole: return requests_ ? requestLine(person) : memberLine(person, group_.owner);
  case IsAdminRole: return person.role == QLatin1String("admin");
  case HasMenuRole: return !requests_ && hasMemberMenu(person, group_, viewer_);
  default: return {};
  }
}

QHash<int, QByteArray> GroupPeopleModel::roleNames() const {
  return {{UsernameRole, "username"}, {KeyRole, "key"},           {NameRole, "name"},
          {AvatarRole, "avatar"},     {SubtitleRole, "subtitle"}, {IsAdminRole, "isAdmin"},
          {HasMenuRole, "hasMenu"}};
}

void GroupPeopleModel::setPeople(const QList<Person> &people, const Group &group, const QString &viewer) {
  // Compared before group_ and viewer_ are overwritten. The owner mark and the menu depend on
  // these and not on the Person, so a row can look different although its Person is unchanged.
  const bool standingChanged = group_.owner != group.owner || group_.isAdmin() != group.isAdmin() || viewer_ != viewer;
  group_ = group;
  viewer_ = viewer;
  // The new group and viewer are already in place here, so a row read during the sync gets the new
  // standing.
  syncRows(people, [](const Person &a, const Person &b) { return a.username == b.username; });
  if (standingChanged && !rows_.isEmpty())
    emit dataChanged(index(0), index(int(rows_.size()) - 1));
}
