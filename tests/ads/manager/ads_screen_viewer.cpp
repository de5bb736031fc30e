// Shows the ads page, or the ad form, from a running server, dark or (with "light") light, for
// looking at it by eye: PELORA_SERVER=http://127.0.0.1:8765 ads_screen_viewer [light] [form|change|boost]
#include "ad_form_screen.h"
#include "ads_screen.h"
#include "theme.h"

#include "screen_fixture.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  ScreenFixture shared;
  shared.start(Api::defaultBase());
  QQuickView *view = shared.loadScreen(QUrl(QStringLiteral("qrc:/Pelora/ui/nav/NavHost.qml")), 760, 1000);
  if (!view)
    return 1;
  view->setColor(HudTheme::instance()->pageBackground());
  const QStringList args = app.arguments();
  nav::openAds(view->rootObject(), args.contains(QStringLiteral("boost")) ? QStringLiteral("pelora::101") : QString());
  // Once the page is loaded, the form asked for.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *ads = view->rootObject()->findChild<AdsScreenState *>();
    if (!ads || !ads->loaded())
      return;
    if (args.contains(QStringLiteral("form")))
      ads->newAd(-1);
    else if (args.contains(QStringLiteral("change")))
      ads->newAd(2);
    poll.stop();
  });
  poll.start(100);
  return app.exec();
}
