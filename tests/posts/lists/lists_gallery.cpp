// Shows one of the list screens against a running server, dark or (with "light") light, for
// looking at it by eye:
//   PELORA_SERVER=http://127.0.0.1:8765 lists_gallery NotificationsScreen|ReactionsScreen|SavedScreen|MemoriesScreen
//                 [light] [post=N] [lang=hi]
#include "api.h"
#include "pelora_service.h"
#include "i18n.h"
#include "pelora_app.h"
#include "credential_store.h"
#include "pelora_state.h"
#include "session.h"
#include "theme.h"

#include <QCoro/QCoroTask>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>

#include <cstdio>

namespace {

// The value of "key=value" among the arguments, or `fallback`.
QString option(const QStringList &args, const QString &key, const QString &fallback) {
  // The first match wins. "post=7" asked for with key "post" starts with "post=", so mid(5) gives
  // "7". A bare "lang=" matches too and gives an empty string, not the fallback.
  for (const QString &arg : args)
    if (arg.startsWith(key + QLatin1Char('=')))
      return arg.mid(key.size() + 1);
  return fallback;
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString screen = args.value(1);
  // value(1) is empty when no argument is given, so a missing name ends here like a wrong one, and
  // only these four names can reach the QML text built below.
  if (!QStringList{"NotificationsScreen", "ReactionsScreen", "SavedScreen", "MemoriesScreen"}.contains(screen)) {
    std::fprintf(stderr, "usage: lists_gallery NotificationsScreen|ReactionsScreen|SavedScreen|MemoriesScreen "
                         "[light] [post=N] [lang=CODE]\n");
    return 2;
  }
  // Has to come before any QML that uses Qt Quick Controls is loaded; the style cannot change
  // after that.
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
  HudTheme::instance()->setDark(!args.contains(QStringLiteral("light")));
  i18n::initI18n(QStringLiteral(LISTS_DATA_DIR) + QStringLiteral("/bundle"));
  i18n::setLang(option(args, QStringLiteral("lang"), QStringLiteral("en")));
  Api api(Api::defaultBase());
  Session session(&api, std::make_unique<MemoryCredentialStore>());
  PeloraService service(&api);
  PeloraState state(&service);
  // Runs an event loop until the load has finished, so the screen is created after the state has
  // had its answer.
  QCoro::waitFor(state.load());

  QQuickView view;
  PeloraApp::prepareEngine(view.engine(), &session, &state);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setColor(HudTheme::instance()->pageBackground());
  QQmlComponent component(view.engine());
  const QString post = option(args, QStringLiteral("post"), QStringLiteral("101"));
  // With ReactionsScreen and post=7 the inner part reads "ReactionsScreen { anchors.fill: parent;
  // postId: 7 }". The other screens get nothing for %2.
  component.setData(QStringLiteral("import QtQuick\nimport Pelora\nHudBackground { %1 { anchors.fill: parent; %2 } }\n")
                        .arg(screen, screen == QLatin1String("ReactionsScreen") ? QStringLiteral("postId: ") + post
                                                                                : QString())
                        .toUtf8(),
                    QUrl(QStringLiteral("qrc:/gallery/Lists.qml")));
  // Null when the text above fails to compile or create, for example because of a post value that
  // is not valid QML.
  auto *root = qobject_cast<QQuickItem *>(component.create());
  if (!root) {
    std::fprintf(stderr, "lists_gallery: %s\n", qPrintable(component.errorString()));
    return 1;
  }
  view.setContent(QUrl(), &component, root);
  view.resize(900, 1000);
  view.show();
  return app.exec();
}
