// The signed-in user's shared state: the server's options for this user (Meta), the home
// shell's badge counts and today's memories. One for the run; kept across a sign-out until
// another user signs in.
//
// C++:  state->signedIn("asha");               // the gate: clears and loads for a new name only
//       co_await state->refreshBadges();       // failures keep the old counts
//       state->setBadges(page.badges, page.memories);
//       if (const auto &meta = state->meta()) ...
// QML (context property `peloraState`):
//       peloraState.notices, peloraState.requests, peloraState.memories, peloraState.hasMeta,
//       peloraState.meta.pollMax, peloraState.meta.me.name, peloraState.requestBadges()
#pragma once

#include "models.h"
#include "page_records.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class PeloraService;

class PeloraState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("PeloraState is created by the application root")
  Q_PROPERTY(QString username READ usernameText NOTIFY changed)
  Q_PROPERTY(bool hasMeta READ hasMeta NOTIFY changed)
  Q_PROPERTY(Meta meta READ metaOrDefaults NOTIFY changed)
  Q_PROPERTY(Badges badges READ badges NOTIFY changed)
  Q_PROPERTY(qint64 notices READ notices NOTIFY changed)
  Q_PROPERTY(qint64 requests READ requests NOTIFY changed)
  Q_PROPERTY(qint64 memories READ memories NOTIFY changed)

public:
  explicit PeloraState(PeloraService *service, QObject *parent = nullptr);

  PeloraService *service() const { return service_; }
  const std::optional<Meta> &meta() const { return meta_; }
  const Badges &badges() const { return badges_; }
  qint64 memories() const { return memories_; }
  const std::optional<QString> &username() const { return username_; }

  // Switches to a user: a new name clears the state and starts load; the same name does nothing.
  void signedIn(const QString &username);
  // The meta record, then the badges. Failures are not reported.
  QCoro::Task<> load();
  QCoro::Task<> refreshBadges();
  // Starts refreshBadges without waiting (for QML).
  Q_INVOKABLE void requestBadges() { refreshBadges(); }
  // The counts that came with a feed page; absent badges keep the current ones.
  void setBadges(const std::optional<Badges> &badges, qint64 memories);
  // The user's own Person changed; nothing before the meta record has arrived.
  void setMe(const Person &me);

signals:
  void changed();

private:
  QString usernameText() const { return username_.value_or(QString()); }
  bool hasMeta() const { return meta_.has_value(); }
  Meta metaOrDefaults() const { return meta_.value_or(Meta{}); }
  qint64 notices() const { return badges_.notices; }
  qint64 requests() const { return badges_.requests; }

  PeloraService *service_; // the root's, for the whole run
  std::optional<Meta> meta_;
  Badges badges_;
  qint64 memories_ = 0;
  std::optional<QString> username_;
  // Counts the switches of user: a reply started before the last switch belongs to
  // another user and is dropped.
  quint64 userRun_ = 0;
};
