#include "pelora_app.h"

#include "api.h"
#include "pelora_service.h"
#include "zoru_legal_report.h"
#include "zoru_legal_rules.h"
#include "zoru_link.h"
#include "nav.h"
#include "picture_cache.h"
#include "pelora_state.h"
#include "session.h"
#include "theme.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>

#include <utility>

PeloraApp::PeloraApp(const PeloraAppContext &context, QObject *parent)
    : QObject(parent), context_(context), api_(new Api(Api::defaultBase(), this)),
      session_(new Session(api_, this)), service_(new PeloraService(api_, this)),
      state_(new PeloraState(service_, this)) {
  connect(session_, &Session::changed, this, &PeloraApp::onSessionChanged);
  nav::setReportSheet(&reportWithSheet);
}

void PeloraApp::prepareEngine(QQmlEngine *engine, Session *session, PeloraState *state) {
  engine->addImportPath(QStringLiteral("qrc:/"));
  picture_cache::install(engine);
  PeloraService *service = state ? state->service() : nullptr;
  QQmlContext *context = engine->rootContext();
  context->setContextProperty(QStringLiteral("session"), session);
  context->setContextProperty(QStringLiteral("api"), session->api());
  context->setContextProperty(QStringLiteral("peloraService"), service);
  context->setContextProperty(QStringLiteral("peloraState"), state);
  Nav::instance()->setShared(session, service);
  wireFeatures();
}

void PeloraApp::wireFeatures() {
  nav::setRulesCheck({.applies = [](const std::exception_ptr &error) { return isRulesError(error); },
                      .ensure = &ensureRules});
  nav::setSuiteAppOpener([](QString app, QString action, QVariantMap params) -> QCoro::Task<bool> {
    LinkParams query;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
      query.emplace_back(it.key(), it.value().toString());
    co_return co_await openZoruAppById(app, action, query);
  });
}

bool PeloraApp::start() {
  session_->init(); // not awaited: the gate shows its spinner meanwhile
  QQuickView *view = context_.view;
  view->setTitle(QStringLiteral("VELUNA Pelora"));
  view->setColor(buildHudTheme(true).pageBackground); // the first frame: the spinner page's colour
  prepareEngine(view->engine(), session_, state_);
  // The first frame shows only the window's colour and the gate's spinner no text: the fonts
  // are matched after it (while the kept sign-in is checked), or as the gate leaves the
  // spinner, whichever is first.
  connect(view, &QQuickWindow::frameSwapped, this, &PeloraApp::prepareFonts,
          Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
  view->setSource(QUrl(QStringLiteral("qrc:/Pelora/shell/Main.qml")));
  return view->status() == QQuickView::Ready;
}

void PeloraApp::prepareFonts() {
  if (std::exchange(fontsPrepared_, true))
    return;
  useColourEmoji();
}

void PeloraApp::onSessionChanged() {
  prepareFonts(); // before the gate makes the screen it now shows
  // Before the gate shows the shell: the per-user state follows the signed-in user.
  if (session_->signedIn())
    state_->signedIn(session_->usernameText());
}
