// Shows one of the group screens from a running server, dark or (with "light") light, for
// looking at it by eye: PELORA_SERVER=http://127.0.0.1:8765 groups_viewer [light] [show=group]
// [group=2] [tab=0] [user=asha]. show: "tab" (the Groups tab), "group" (a group's page),
// "settings" (its settings, for an admin), "guard" (the moderation page), "sheet" (new group).
#include "group_screen.h"
#include "groups_screen.h"
#include "theme.h"

#include "screen_fixture.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

namespace {

QString argument(const QStringList &args, const QString &name, const QString &fallback) {
  for (const QString &arg : args)
    if (arg.startsWith(name + QLatin1Char('=')))
      return arg.mid(name.size() + 1);
  return fallback;
}

QCoro::Task<> signIn(Session *session, QString user) {
  co_await session->init();
  co_await session->login(user, QStringLiteral("pelora"));
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  const QStringList args = app.arguments();
  const QString show = argument(args, "show", "group");
  const QString user = argument(args, "user", "asha");
  const qint64 groupId = argument(args, "group", "2").toLongLong();
  const int tab = argument(args, "tab", "0").toInt();

  ScreenFixture shared;
  shared.start(Api::defaultBase());
  shared.pelora->signedIn(user);
  QCoro::waitFor(signIn(shared.session.get(), user));

  QQuickView *view = shared.loadScreen(QUrl(QStringLiteral("qrc:/Pelora/ui/nav/NavHost.qml")), 900, 1000);
  if (!view)
    return 1;
  view->setColor(HudTheme::instance()->pageBackground());
  if (show == "guard")
    nav::openGuard(view->rootObject());
  else if (show != "tab" && show != "sheet")
    nav::openGroup(view->rootObject(), groupId);

  QQuickItem *tabPage = nullptr;
  if (show == "tab" || show == "sheet") {
    QQmlComponent component(view->engine());
    component.setData("import QtQuick\nimport Pelora\nGroupsScreen { anchors.fill: parent }", QUrl("qrc:/viewer.qml"));
    tabPage = qobject_cast<QQuickItem *>(component.create());
    tabPage->setParentItem(view->contentItem());
    tabPage->setSize(view->size());
  }

  // Once the page is loaded: the tab, the settings or the sheet asked for.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (tabPage) {
      auto *groups = tabPage->findChild<GroupsScreenState *>();
      if (!groups || !groups->loaded())
        return;
      if (show == "sheet")
        groups->create();
      poll.stop();
      return;
    }
    auto *group = view->rootObject()->findChild<GroupScreenState *>();
    if (!group || !group->loaded())
      return;
    group->setTab(tab);
    if (show == "settings")
      group->openSettings();
    poll.stop();
  });
  if (show != "guard")
    poll.start(100);
  return app.exec();
}
