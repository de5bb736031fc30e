// Shows one post's thread page from a running server, dark or (with "light") light, for
// looking at it by eye: PELORA_SERVER=http://127.0.0.1:8765 post_screen_viewer [light] [post=101] [reply=1010]
// "reply=ID" starts a reply to that comment, so the bar shows whom it answers; "pick=ID" opens
// the reaction sheet of that comment.
#include "post_screen.h"
#include "theme.h"

#include "screen_fixture.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQuickItem>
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
  prepareGalleryRun();
  ScreenFixture shared;
  shared.start(Api::defaultBase());
  shared.pelora->signedIn(QStringLiteral("asha"));

  QQuickView *view = shared.loadScreen(QUrl(QStringLiteral("qrc:/Pelora/ui/nav/NavHost.qml")), 760, 1000);
  if (!view)
    return 1;
  view->setColor(HudTheme::instance()->pageBackground());
  nav::openPost(view->rootObject(), argument(app.arguments(), QStringLiteral("post"), 101));

  // Once the thread is shown, the reply or the sheet asked for.
  const qint64 reply = argument(app.arguments(), QStringLiteral("reply"), 0);
  const qint64 pick = argument(app.arguments(), QStringLiteral("pick"), 0);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *thread = view->rootObject()->findChild<PostScreenState *>();
    if (!thread || !thread->loaded())
      return;
    if (reply)
      thread->replyTo(reply);
    if (pick)
      QMetaObject::invokeMethod(view->rootObject()->findChild<QQuickItem *>(QStringLiteral("postScreen")),
                                "pickReaction", Q_ARG(QVariant, pick));
    poll.stop();
  });
  if (reply || pick)
    poll.start(100);
  return app.exec();
}
