// Shows the posts of the server's first feed page as post cards, dark or (with "light")
// light, for looking at them by eye: PELORA_SERVER=http://127.0.0.1:8765 post_card_gallery [light] [from=N]
#include "api/api.h"
#include "api/pelora_service.h"
#include "pelora_app.h"
#include "store/credential_store.h"
#include "store/pelora_state.h"
#include "store/session.h"
#include "theme.h"
#include "widgets/post_card.h"

#include <QCoro/QCoroTask>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

#include <cstdio>

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  // The style has to be chosen before the first QML that uses Qt Quick Controls is loaded.
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
  HudTheme::instance()->setDark(!app.arguments().contains(QStringLiteral("light")));
  Api api(Api::defaultBase());
  Session session(&api, std::make_unique<MemoryCredentialStore>());
  PeloraService service(&api);
  PeloraState state(&service);
  QCoro::waitFor(state.load());
  QVariantList posts;
  // A server that cannot be reached ends the program with status 1 before a window opens.
  try {
    for (const PostRef &post : QCoro::waitFor(service.feed()).posts)
      posts.append(postVariant(post));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "post_card_gallery: cannot load the feed from %s: %s\n", qPrintable(api.base()), e.what());
    return 1;
  }
  // Declared after the session and the state, so on return the view and its engine are destroyed
  // first, while those two still exist.
  QQuickView view;
  PeloraApp::prepareEngine(view.engine(), &session, &state);
  // Context properties are set before setSource(), so the page finds them when its bindings first
  // run.
  view.rootContext()->setContextProperty(QStringLiteral("galleryPosts"), posts);
  // "from=N" starts the list at the Nth post.
  int from = 0;
  // "from=12" leaves "12" after the five letters are cut. Text that is no number gives 0, the
  // start of the list, and the last such argument wins.
  for (const QString &arg : app.arguments())
    if (arg.startsWith(QLatin1String("from=")))
      from = arg.mid(5).toInt();
  view.rootContext()->setContextProperty(QStringLiteral("galleryFrom"), from);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setColor(HudTheme::instance()->pageBackground());
  view.setSource(QUrl::fromLocalFile(QStringLiteral(GALLERY_QML)));
  view.resize(760, 1000);
  view.show();
  return app.exec();
}
