/*
 * Creates the API client and the session, hands both to the QML engine and loads the main page
 * into the view it was given. The session starts first and finishes on its own while the page
 * loads.
 */
#include "pelora_app.h"

#include "api/api.h"
#include "store/session.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>

PeloraApp::PeloraApp(const PeloraAppContext &context, QObject *parent)
    : QObject(parent), context_(context), api_(new Api(Api::defaultBase(), this)),
      session_(new Session(api_, this)) {
  connect(session_, &Session::changed, this, &PeloraApp::onSessionChanged);
}

void PeloraApp::prepareEngine(QQmlEngine *engine, Session *session) {
  engine->addImportPath(QStringLiteral("qrc:/"));
  QQmlContext *context = engine->rootContext();
  context->setContextProperty(QStringLiteral("session"), session);
  context->setContextProperty(QStringLiteral("api"), session->api());
}

bool PeloraApp::start() {
  session_->init(); // not awaited: the gate shows its spinner meanwhile
  QQuickView *view = context_.view;
  view->setTitle(QStringLiteral("VELUNA Pelora"));
  view->setColor(QColor(0xFF0B1220));
  // Must come before setSource, because the page's bindings look up `session` and `api` as soon as
  // it loads.
  prepareEngine(view->engine(), session_);
  view->setSource(QUrl(QStringLiteral("qrc:/Pelora/Main.qml")));
  return view->status() == QQuickView::Ready;
}

void PeloraApp::onSessionChanged() {
  // The per-user state follows the signed-in user once it exists.
}
