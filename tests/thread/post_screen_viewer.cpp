// Shows one post's thread page from a running server, dark or (with "light") light, for
// looking at it by eye: PELORA_SERVER=http://127.0.0.1:8765 post_screen_viewer [light] [post=101] [reply=1010]
// "reply=ID" starts a reply to that comment, so the bar shows whom it answers; "pick=ID" opens
// the reaction sheet of that comment.
#include "api/api.h"
#include "api/pelora_service.h"
#include "nav.h"
#include "pelora_app.h"
#include "screens/post_screen.h"
#include "store/credential_store.h"
#include "store/pelora_state.h"
#include "store/session.h"
#include "theme.h"

#include <QCoro/QCoroTask>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

namespace {

qint64 argument(const QStringList &args, const QString &name, qint64 fallback) {
  for (const QString &arg : args)
    if (arg.startsWith(name + QLatin1Char('=')))
      return arg.mid(name.size() + 1).toLongLong();
  return fallback;
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
  HudTheme::instance()->setDark(!app.arguments().contains(QStringLiteral("light")));
  Api api(Api::defaultBase());
  Session session(&api, std::make_unique<MemoryCredentialStore>());
  PeloraService service(&api);
  PeloraState state(&service);
  state.signedIn(QStringLiteral("asha"));

  QQuickView view;
  PeloraApp::prepareEngine(view.engine(), &session, &state);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setColor(HudTheme::instance()->pageBackground());
  view.setSource(QUrl(QStringLiteral("qrc:/Pelora/NavHost.qml")));
  view.resize(760, 1000);
  view.show();
  nav::openPost(view.rootObject(), argument(app.arguments(), QStringLiteral("post"), 101));

  // Once the thread is shown, the reply or the sheet asked for.
  const qint64 reply = argument(app.arguments(), QStringLiteral("reply"), 0);
  const qint64 pick = argument(app.arguments(), QStringLiteral("pick"), 0);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *thread = view.rootObject()->findChild<PostScreenState *>();
    if (!thread || !thread->loaded())
      return;
    if (reply)
      thread->replyTo(reply);
    if (pick)
      QMetaObject::invokeMethod(view.rootObject()->findChild<QQuickItem *>(QStringLiteral("postScreen")),
                                "pickReaction", Q_ARG(QVariant, pick));
    poll.stop();
  });
  if (reply || pick)
    poll.start(100);
  return app.exec();
}
