// What the friends tab and search keep per user name after an action, in place of what the
// last load said, until the next successful load forgets it: the friend state a row's buttons
// reported, the close-friend mark last set, the muted people followed again.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

struct PersonOverrides {
  QHash<QString, QString> states;
  QHash<QString, bool> close;
  QSet<QString> followedAgain;

  QString stateOf(const QString &username, const QString &loaded) const { return states.value(username, loaded); }
  bool closeOf(const QString &username, bool loaded) const { return close.value(username, loaded); }
  void clear() { *this = {}; }
};
