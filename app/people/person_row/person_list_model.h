// Rows of people for the person lists (a profile's friends, the friends tab, search). Each row is
// a Person with what the list shows for it: the second line, the friend state of its buttons,
// and the marks the friends tab keeps. setRows keeps the rows of people who stay, so an
// override that changes one row changes only that row.
//
// Roles: username, name, avatar, subtitle ("@" + user name when the row's own is empty), state,
// close, followedAgain, personState, until, day, age, mutual, key ("person-" + user name).
#pragma once

#include "models.h"
#include "synced_list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct PersonRowData {
  Person person;
  QString subtitle;           // shown as it is; empty: the at sign and the user name
  QString state;              // the friend buttons' state; empty: no buttons
  bool close = false;         // the close-friend mark shown
  bool followedAgain = false; // a muted person followed again from this screen

  bool operator==(const PersonRowData &) const = default;
};

class PersonListModel : public SyncedListModel<PersonRowData> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A screen's state makes its rows")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role {
    UsernameRole = Qt::UserRole + 1,
    NameRole,
    AvatarRole,
    SubtitleRole,
    StateRole,
    CloseRole,
    FollowedAgainRole,
    PersonStateRole,
    UntilRole,
    DayRole,
    AgeRole,
    MutualRole,
    KeyRole
  };

  explicit PersonListModel(QObject *parent = nullptr);

  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(rows().size()); }
  void setRows(const QList<PersonRowData> &rows);

signals:
  void countChanged();
};
