// People and group search: the typed name is sent when the user submits it; the people found
// come with the friend buttons of their state, the groups open their page.
//
// QML:  SearchScreenState { id: search; pelora: peloraState }
//       search.query = field.text; search.requestGo()
//       search.people (PersonListModel), search.groups ([{id, name, line}]), search.searched
//       search.reported(username, state)
//
// Only the latest search shows: one that finishes after a newer one has started is dropped,
// so results never belong to a name other than the last one sent.
#pragma once

#include "models.h"
#include "person_list_model.h"
#include "person_overrides.h"
#include "screen_state.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace search_screen {
// "Private group" or "Public group", " · ", the member count and "members", translated.
QString groupLine(const Group &group);
// The text sent: the query without surrounding white space; empty when it is too short.
QString searchText(const QString &query);
} // namespace search_screen

class SearchScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool searched READ searched NOTIFY changed) // a search has succeeded
  Q_PROPERTY(PersonListModel *people READ people CONSTANT)
  Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)

public:
  explicit SearchScreenState(QObject *parent = nullptr);

  QString query() const { return query_; }
  void setQuery(const QString &query);
  bool busy() const { return reloading(); }
  bool searched() const { return found_.has_value(); }
  PersonListModel *people() const { return people_; }
  QVariantList groups() const;
  const PersonOverrides &overrides() const { return overrides_; }

  // Searches for the query; fewer than 2 characters only ask for more.
  QCoro::Task<> go();
  Q_INVOKABLE void requestGo() { go(); }
  Q_INVOKABLE void reported(const QString &username, const QString &state);

signals:
  void queryChanged();
  void changed();

private:
  void showRows();

  PersonListModel *people_;
  QString query_;
  std::optional<SearchResults> found_;
  PersonOverrides overrides_;
};
