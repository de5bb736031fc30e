// The root: owns the run's shared objects, offers them to every screen and
// puts the frame with the sign-in gate into the engine's view.
#pragma once

#include "pelora_app_entry.h"

#include <QObject>
#include <QString>

class Api;
class PeloraService;
class PeloraState;
class Session;
class QQmlEngine;

class PeloraApp : public QObject {
  Q_OBJECT
public:
  PeloraApp(const PeloraAppContext &context, QObject *parent);
  bool start();

  // Makes the module importable and offers the shared objects (session, api, peloraService,
  // peloraState) to QML and to nav; screen tests use it on their own engines.
  static void prepareEngine(QQmlEngine *engine, Session *session, PeloraState *state = nullptr);
  // Hands the lower layers the feature functions they call (the rules check).
  static void wireFeatures();

private:
  void onSessionChanged();
  void prepareFonts();

  PeloraAppContext context_;
  Api *api_;
  Session *session_;
  PeloraService *service_;
  PeloraState *state_;
  bool fontsPrepared_ = false;
};
