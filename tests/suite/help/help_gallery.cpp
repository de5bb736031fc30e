// Shows the help centre with sample topics and one answered question, for looking at it by eye:
//   help_gallery [light] [offline] [open] [ticket]
// "open" lists the updates topic first, opened; "ticket" shows the support form.
#include "help_screen.h"
#include "qml_items.h"
#include "screen_fixture.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTimer>

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  QTemporaryDir dir;
  prepareScreenRun(dir);
  ScreenFixture fx;
  fx.server = std::make_unique<TestServer>();
  const bool offline = app.arguments().contains(QStringLiteral("offline"));
  fx.start(offline ? QStringLiteral("http://127.0.0.1:1") : fx.server->base());
  qputenv("PELORA_SERVER", (offline ? QStringLiteral("http://127.0.0.1:1") : fx.server->base()).toUtf8());
  fx.server->loadRoutes(QStringLiteral(HELP_FIXTURES));
  QQuickView *view = fx.openView(900, 900);
  if (!view)
    return 1;
  QQuickItem *home = galleryHome(view);
  if (!home)
    return 1;
  nav::push(home, QUrl(QStringLiteral("qrc:/Pelora/suite/help/ZoruHelpScreen.qml")));
  const QStringList args = app.arguments();
  QTimer::singleShot(800, &app, [view, args] {
    for (QQuickItem *item : allItems(view->contentItem())) {
      auto *help = item->property("helpState").value<ZoruHelpScreenState *>();
      if (!help)
        continue;
      help->ask(QStringLiteral("How do I save a post?"));
      if (args.contains(QStringLiteral("open")))
        help->openSource(QStringLiteral("updates"));
      if (args.contains(QStringLiteral("ticket")))
        if (auto *ticket = item->findChild<QObject *>(QStringLiteral("ticketDialog")))
          QMetaObject::invokeMethod(ticket, "open");
    }
  });
  return app.exec();
}
