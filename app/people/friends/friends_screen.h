// The friends tab: requests received, people the viewer may know, all friends, birthdays,
// requests sent, and the people the viewer unfollowed or snoozed. Actions change only their
// row, through per-user-name overrides, until the next successful load clears them.
//
// QML:  FriendsScreenState { id: friends; pelora: peloraState }
//       friends.requestReload(); friends.requests / suggestions / all / sent / muted /
//       birthdaysToday / birthdaysSoon (PersonListModel); friends.tabLabels
//       friends.reported(username, state); friends.requestToggleClose(username);
//       friends.requestFollowAgain(username)
#pragma once

#include "page_records.h"
#include "person_list_model.h"
#include "person_overrides.h"
#include "screen_state.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace friends_screen {

// The six sub-tab labels, translated; the requests count only above 0, the friends count always.
QStringList tabLabels(const FriendsData &data);
// A row's second line of each list, translated.
QString suggestionLine(const Person &person);
QString friendLine(const Person &person, bool close);
QString mutedLine(const Person &person, bool followedAgain);
QString todayLine(const Person &person);

} // namespace friends_screen

class FriendsScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
  Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
  Q_PROPERTY(PersonListModel *requests READ requestsModel CONSTANT)
  Q_PROPERTY(PersonListModel *suggestions READ suggestionsModel CONSTANT)
  Q_PROPERTY(PersonListModel *all READ allModel CONSTANT)
  Q_PROPERTY(PersonListModel *sent READ sentModel CONSTANT)
  Q_PROPERTY(PersonListModel *muted READ mutedModel CONSTANT)
  Q_PROPERTY(PersonListModel *birthdaysToday READ birthdaysTodayModel CONSTANT)
  Q_PROPERTY(PersonListModel *birthdaysSoon READ birthdaysSoonModel CONSTANT)

public:
  explicit FriendsScreenState(QObject *parent = nullptr);

  PersonListModel *requestsModel() const { return requests_; }
  PersonListModel *suggestionsModel() const { return suggestions_; }
  PersonListModel *allModel() const { return all_; }
  PersonListModel *sentModel() const { return sent_; }
  PersonListModel *mutedModel() const { return muted_; }
  PersonListModel *birthdaysTodayModel() const { return today_; }
  PersonListModel *birthdaysSoonModel() const { return soon_; }
  bool hasData() const { return data_.has_value(); }
  const std::optional<FriendsData> &data() const { return data_; }
  const PersonOverrides &overrides() const { return overrides_; }
  QStringList tabLabels() const { return data_ ? friends_screen::tabLabels(*data_) : QStringList(); }

  // All lists again; a success forgets the overrides, a failure is reported and keeps them.
  QCoro::Task<> reload();
  QCoro::Task<> toggleClose(QString username);
  QCoro::Task<> followAgain(QString username);

  Q_INVOKABLE void requestReload() { reload(); }
  Q_INVOKABLE void requestToggleClose(const QString &username) { toggleClose(username); }
  Q_INVOKABLE void requestFollowAgain(const QString &username) { followAgain(username); }
  // A row's friend buttons reported a new state: only that row changes.
  Q_INVOKABLE void reported(const QString &username, const QString &state);
  Q_INVOKABLE void message(const QString &username);

signals:
  void changed();

private:
  const Person *find(const QString &username) const;
  void showRows();

  PersonListModel *requests_;
  PersonListModel *suggestions_;
  PersonListModel *all_;
  PersonListModel *sent_;
  PersonListModel *muted_;
  PersonListModel *today_;
  PersonListModel *soon_;
  std::optional<FriendsData> data_;
  PersonOverrides overrides_;
};
