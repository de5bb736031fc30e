// The people rows of a group page: members (with the admin's menu) and join requests.
#pragma once

#include "models.h"
#include "synced_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace group_screen {
// A member's line: "Admin" or "Member", then " · 👑" for the group's owner (translated).
QString memberLine(const Person &person, const QString &owner);
// A join request's line: "asked to join · <when>" (without the time when the server sent none).
QString requestLine(const Person &person);
// Whether the admin's menu shows on a member's row: the viewer is an admin, and the person is
// neither the owner nor the viewer.
bool hasMemberMenu(const Person &person, const Group &group, const QString &viewer);
} // namespace group_screen

// Rows: username, key ("member-<name>"), name, avatar, subtitle, isAdmin, hasMenu.
class GroupPeopleModel : public SyncedListModel<Person> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The group page makes its rows")

public:
  enum Role { UsernameRole = Qt::UserRole + 1, KeyRole, NameRole, AvatarRole, SubtitleRole, IsAdminRole, HasMenuRole };

  // requests: join requests (their line and no menu) rather than members.
  explicit GroupPeopleModel(bool requests, QObject *parent = nullptr);

  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void setPeople(const QList<Person> &people, const Group &group, const QString &viewer);

private:
  bool requests_;
  Group group_;
  QString viewer_;
};
