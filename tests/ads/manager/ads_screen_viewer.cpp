// Shows the ads page, or the ad form, from a running server, dark or (with "light") light, for
// looking at it by eye: PELORA_SERVER=http://127.0.0.1:8765 ads_screen_viewer [light] [form|change|boost]
//   [ad=N (2)] [editing] [dialog=topup|pay|receipt|stop] [height=N]
#include "ad_form_screen.h"
#include "ads_screen.h"
#include "theme.h"

#include "screen_fixture.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

namespace {

QString argument(const QStringList &args, const QString &name) {
  for (const QString &arg : args)
    if (arg.startsWith(name + QLatin1Char('=')))
      return arg.mid(name.size() + 1);
  return {};
}

// The dialog asked for, as its button on the page would open it.
void openDialog(AdsScreenState *ads, const QString &kind) {
  if (kind == QLatin1String("topup"))
    ads->addMoney();
  else if (kind == QLatin1String("pay"))
    ads->pay(0);
  else if (kind == QLatin1String("receipt"))
    ads->receipt(2);
  else if (kind == QLatin1String("stop"))
    ads->changeState(0, QStringLiteral("stop"));
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  ScreenFixture shared;
  shared.start(Api::defaultBase());
  const QStringList args = app.arguments();
  const int height = argument(args, QStringLiteral("height")).toInt();
  QQuickView *view =
      shared.loadScreen(QUrl(QStringLiteral("qrc:/Pelora/ui/nav/NavHost.qml")), 760, height > 0 ? height : 1000);
  if (!view)
    return 1;
  view->setColor(HudTheme::instance()->pageBackground());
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
      ads->newAd(argument(args, QStringLiteral("ad")).isEmpty() ? 2 : argument(args, QStringLiteral("ad")).toInt());
    if (args.contains(QStringLiteral("editing")))
      ads->startEditing();
    openDialog(ads, argument(args, QStringLiteral("dialog")));
    poll.stop();
  });
  poll.start(100);
  return app.exec();
}
