// By eye: a page inside the root's wrapper with sample banners at both edges, and optionally a
// pop-up or the zoom at 160 % with a snack bar.  places_gallery [light] [popup] [zoom]
#include "theme.h"
#include "zoru_places.h"
#include "zoru_zoom.h"

#include "test_server.h"

#include <QGuiApplication>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

using Json = nlohmann::json;

// Shows a sample feed page inside ZoruPageWrapper, with its banners coming from a local test
// server through the usual fetch. The settings file, style, icon font and theme are set first,
// then the placements answer and the server address, and only then is the QML created, so that the
// wrapper finds all of it. The arguments choose the light theme, add a pop-up item or zoom the
// page and show a snack bar shortly after the start.
int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTemporaryDir dir;
  // Points the settings to a temporary folder, so items cached or closed in an earlier run do not
  // affect this one.
  qputenv("PELORA_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
  HudTheme::instance()->setDark(!args.contains(QStringLiteral("light")));

  Json items = {
      {{"id", "sale"}, {"pos", "top"}, {"type", "countdown"}, {"bg1", "#7C3AED"}, {"bg2", "#DB2777"},
       {"title", "Festival offers end in"}, {"until", "2026-12-31 23:59"}, {"after", "The offers have ended."},
       {"label", "See offers"}, {"url", "https://example.com/offers"}},
      {{"id", "tip"}, {"pos", "top"}, {"type", "buttons"},
       {"items", {{{"label", "Invite friends"}, {"url", "https://example.com/i"}},
                  {{"label", "Later"}, {"url", "https://example.com/l"}, {"kind", "ghost"}}}}},
      {{"id", "news"}, {"pos", "bottom"}, {"type", "quote"}, {"text", "Small steps every day."}, {"by", "VELUNA team"}}};
  // The pop-up is one more item in the same list; its "pos" alone sets it apart from the strips.
  if (args.contains(QStringLiteral("popup")))
    items.push_back({{"id", "apps"}, {"pos", "popup"}, {"type", "cards"}, {"title", "More from VELUNA"},
                     {"items", {{{"icon", "💬"}, {"title", "VELUNA Tavrek"}, {"text", "Chats and calls."}},
                                {{"icon", "📅"}, {"title", "VELUNA Kalmo"}, {"text", "Calendar and reminders."}}}}});
  TestServer server;
  server.replyJson("GET", "/api/v1/apps/placements", {{"ok", true}, {"items", items}});
  qputenv("PELORA_SERVER", server.base().toUtf8());

  QQuickView view;
  // Lets "import Pelora" find the module inside the program's resources.
  view.engine()->addImportPath(QStringLiteral("qrc:/"));
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setColor(HudTheme::instance()->property("pageBackground").value<QColor>());
  QQmlComponent component(view.engine());
  // The toast function sits on the root so that the zoom step can call it by name from C++.
  component.setData(R"(
import QtQuick
import QtQuick.Controls
import Pelora
Rectangle {
    color: Theme.pageBackground
    function toast() { snack.show("Saved.") }
    ZoruPageWrapper {
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            color: Theme.pageBackground
            Column {
                anchors.centerIn: parent
                spacing: 12
                Text { text: "Feed"; font: Theme.headlineSmall; color: Theme.onSurface }
                Repeater {
                    model: 4
                    HudCard { width: 420; height: 60
                        Text { anchors.centerIn: parent; text: "A post " + (index + 1); color: Theme.onSurface } }
                }
            }
        }
        HudSnackBar { id: snack }
    }
})", QUrl(QStringLiteral("qrc:/gallery/Places.qml")));
  auto *root = qobject_cast<QQuickItem *>(component.create());
  // A QML error gives no root item; its text is printed, as the window would otherwise just be
  // missing.
  if (!root) {
    qWarning() << component.errorString();
    return 1;
  }
  // The root was created by hand, so the view is given the component and the finished item
  // together instead of loading an address.
  view.setContent(component.url(), &component, root);
  view.resize(1000, 700);
  view.show();
  if (args.contains(QStringLiteral("zoom")))
    QTimer::singleShot(800, [root] {
      // The point is the middle of the 1000 by 700 window, so the page grows evenly around its
      // centre. The delay before it leaves time for the banners to arrive.
      root->findChild<ZoruZoomState *>()->zoomBy(1.6, QPointF(500, 350));
      QMetaObject::invokeMethod(root, "toast");
    });
  return app.exec();
}
