/*
 * Exposes a list of PersonRowData to QML, one named role per value. Rows enter only through
 * setRows(), which matches them to the present ones by user name; data() then answers from the
 * row's own values or from the person inside it.
 */
#include "person_list_model.h"

PersonListModel::PersonListModel(QObject *parent) : SyncedListModel<PersonRowData>(parent) {
  connect(this, &QAbstractItemModel::rowsInserted, this, &PersonListModel::countChanged);
  connect(this, &QAbstractItemModel::rowsRemoved, this, &PersonListModel::countChanged);
}

QVariant PersonListModel::data(const QModelIndex &index, int role) const {
  // An index that is invalid, out of range or has a parent gives an empty QVariant, so the row
  // access below stays within the list.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const PersonRowData &row = rows_[index.row()];
  const Person &p = row.person;
  switch (role) {
  case UsernameRole:
    return p.username;
  case NameRole:
    return p.name;
  case AvatarRole:
    return p.avatar;
  case SubtitleRole:
    // A row without a second line shows the user name, for example "@ravi".
    return row.subtitle.isEmpty() ? QStringLiteral("@") + p.username : row.subtitle;
  case StateRole:
    return row.state;
  case CloseRole:
    return row.close;
  case FollowedAgainRole:
    return row.followedAgain;
  // The person's own state as loaded, such as "snoozed"; StateRole is the friend state chosen for
  // the row.
  case PersonStateRole:
    return p.state;
  case UntilRole:
    return p.until;
  case DayRole:
    return p.day;
  case AgeRole:
    return p.age;
  case MutualRole:
    return p.mutual;
  case KeyRole:
    return QStringLiteral("person-") + p.username;
  default:
    return {};
  }
}

QHash<int, QByteArray> PersonListModel::roleNames() const {
  return {{UsernameRole, "username"},   {NameRole, "name"},
          {AvatarRole, "avatar"},       {SubtitleRole, "subtitle"},
          {StateRole, "state"},         {CloseRole, "close"},
          {FollowedAgainRole, "followedAgain"}, {PersonStateRole, "personState"},
          {UntilRole, "until"},         {DayRole, "day"},
          {AgeRole, "age"},             {MutualRole, "mutual"},
          {KeyRole, "key"}};
}

// Rows with the same user name count as the same person even when the subtitle or state differs,
// so names should be unique within a list.
void PersonListModel::setRows(const QList<PersonRowData> &rows) {
  syncRows(rows, [](const PersonRowData &a, const PersonRowData &b) {
    return a.person.username == b.person.username;
  });
}
