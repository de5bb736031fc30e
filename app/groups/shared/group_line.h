// What the group screens share: a group's one-line summary, the form's fields as sent, and
// the rows of a list of groups.
#pragma once

#include "models.h"
#include "pelora_service.h"
#include "synced_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace groups_screen {
// "Private group" or "Public group", " · ", the member count, " ", "members" (translated).
QString groupLine(const Group &group);
// Under a group's name in a list: "Waiting for an admin" for a pending request, else groupLine;
// with `about`, a line break and the about text follow when there is one.
QString listSubtitle(const Group &group, bool about);
// What the group form sends: the texts trimmed, privacy and the approve flag as they are.
GroupForm formOf(const QString &name, const QString &about, const QString &rules, const QString &privacy,
                 bool approve);
} // namespace groups_screen

// Rows: groupId, key ("group-<id>"), name, cover, subtitle, admin. `withAbout` adds the about
// text to the subtitle (other groups).
class GroupRowsModel : public SyncedListModel<Group> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A screen's state makes its rows")

public:
  enum Role { GroupIdRole = Qt::UserRole + 1, KeyRole, NameRole, CoverRole, SubtitleRole, AdminRole };

  explicit GroupRowsModel(bool withAbout, QObject *parent = nullptr);

  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void setGroups(const QList<Group> &groups);

private:
  bool withAbout_;
};
