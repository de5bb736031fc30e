// Shows one of the people screens from a running server, dark or (with "light") light, for
// looking at it by eye:
//   PELORA_SERVER=http://127.0.0.1:8765 people_viewer [light] [width=760] SCREEN
// SCREEN: "profile=ravi" (a pushed profile), "me" (one's own, embedded), "friends",
// "search=ra" (search, with that name sent), "edit" (the profile editor over one's own profile).
#include "theme.h"

#include "screen_fixture.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

namespace {

QString argument(const QStringList &args, const QString &name, const QString &fallback = {}) {
  for (const QString &arg : args)
    if (arg == name || arg.startsWith(name + QLatin1Char('=')))
      return arg.size() > name.size() ? arg.mid(name.size() + 1) : name;
  return fallback;
}

// As the root and the shell have it: the Material theme follows ours, the tab pages lie on the
// background.
const char *tabHost = "import QtQuick\nimport QtQuick.Controls.Material\nimport Pelora\n"
                      "NavHost { Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
                      "  home: HudBackground { %1 { anchors.fill: parent; %2 } } }\n";

QCoro::Task<> openEditor(ScreenFixture &shared, QObject *host) {
  const ProfileData own = co_await shared.service->profile(QStringLiteral("asha"));
  nav::openScreen(host, QStringLiteral("EditProfileScreen"), QStringLiteral("Edit profile"),
                  {{QStringLiteral("data"), QVariant::fromValue(own)}});
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  ScreenFixture shared;
  shared.start(Api::defaultBase());
  shared.pelora->signedIn(QStringLiteral("asha"));
  const QStringList args = app.arguments();
  const int width = argument(args, QStringLiteral("width"), QStringLiteral("760")).toInt();

  // The screen a tab shows is the host's first page; the others are pushed over a plain one.
  QString home = QStringLiteral("Item"), homeProps;
  if (!argument(args, QStringLiteral("me")).isEmpty())
    home = QStringLiteral("ProfileScreen"), homeProps = QStringLiteral("embedded: true; username: \"asha\"");
  else if (!argument(args, QStringLiteral("friends")).isEmpty())
    home = QStringLiteral("FriendsScreen");
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("Host.qml")));
  if (!file.open(QIODevice::WriteOnly) || file.write(QString::fromLatin1(tabHost).arg(home, homeProps).toUtf8()) < 0)
    return 1;
  file.close();
  QQuickView *view = shared.loadScreen(QUrl::fromLocalFile(file.fileName()), width, 1000);
  if (!view)
    return 1;
  view->setColor(HudTheme::instance()->pageBackground());
  QObject *host = view->rootObject();

  if (const QString who = argument(args, QStringLiteral("profile")); !who.isEmpty())
    nav::openProfile(host, who);
  if (!argument(args, QStringLiteral("edit")).isEmpty())
    openEditor(shared, host);
  const QString query = argument(args, QStringLiteral("search"));
  if (!query.isEmpty()) {
    nav::openScreen(host, QStringLiteral("SearchScreen"), QStringLiteral("Search"), {});
    QTimer::singleShot(500, [host, query] {
      auto *page = host->findChild<QQuickItem *>(QStringLiteral("searchScreen"));
      auto *field = page ? page->findChild<QQuickItem *>(QStringLiteral("searchField")) : nullptr;
      if (field) {
        field->setProperty("text", query);
        QMetaObject::invokeMethod(page->property("searchState").value<QObject *>(), "requestGo");
      }
    });
  }
  return app.exec();
}
