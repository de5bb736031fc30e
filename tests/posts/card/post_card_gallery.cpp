// Shows the posts of the server's first feed page as post cards, dark or (with "light")
// light, for looking at them by eye: PELORA_SERVER=http://127.0.0.1:8765 post_card_gallery [light] [from=N]
#include "theme.h"
#include "post_card.h"

#include "screen_fixture.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickView>

#include <cstdio>

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  ScreenFixture shared;
  shared.start(Api::defaultBase());
  QCoro::waitFor(shared.pelora->load());
  QVariantList posts;
  try {
    for (const PostRef &post : QCoro::waitFor(shared.service->feed()).posts)
      posts.append(postVariant(post));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "post_card_gallery: cannot load the feed from %s: %s\n", qPrintable(shared.api->base()),
                 e.what());
    return 1;
  }
  QQuickView *view = shared.openView(760, 1000);
  if (!view)
    return 1;
  view->rootContext()->setContextProperty(QStringLiteral("galleryPosts"), posts);
  // "from=N" starts the list at the Nth post.
  int from = 0;
  for (const QString &arg : app.arguments())
    if (arg.startsWith(QLatin1String("from=")))
      from = arg.mid(5).toInt();
  view->rootContext()->setContextProperty(QStringLiteral("galleryFrom"), from);
  view->setColor(HudTheme::instance()->pageBackground());
  view->setSource(QUrl::fromLocalFile(QStringLiteral(GALLERY_QML)));
  return app.exec();
}
