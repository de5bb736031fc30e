// Sign-in for the development server: "asha" / "pelora" signs in at once,
// "ravi" / "pelora" also needs the two-step code "123456".
#pragma once

#include "test_server.h"

#include <QHash>
#include <QString>

class DevSignIn {
public:
  void install(TestServer &server);
  // The accounts, for the start-up line: "asha / pelora, or ravi / pelora with the code 123456".
  static QString accountsText();
  // Prints each new session's token: the Wine test looks for it in files afterwards.
  void logSessions(bool on) { logSessions_ = on; }

private:
  CannedReply login(const RecordedRequest &request);
  CannedReply verifyMfa(const RecordedRequest &request);
  CannedReply me(const RecordedRequest &request) const;
  CannedReply logout(const RecordedRequest &request);
  CannedReply signedIn(const QString &username);
  QString sessionOf(const RecordedRequest &request) const;

  QHash<QString, QString> sessions_;    // token → user name
  QHash<QString, QString> pendingMfa_;  // two-step token → user name
  bool logSessions_ = false;
};
