// Shows Gallery.qml with the application's style, dark or (with "light") light.
#include "api.h"
#include "theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

// Opens a window on the QML file named by GALLERY_QML, with the style, icon font, theme, import
// path and "api" property set before setSource, because the QML is created there and looks them up
// at that moment.
int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
  HudTheme::instance()->setDark(!app.arguments().contains(QStringLiteral("light")));
  // Declared before the view, so it is destroyed after the QML that refers to it.
  Api api(Api::defaultBase());
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/"));
  view.rootContext()->setContextProperty(QStringLiteral("api"), &api);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setColor(HudTheme::instance()->pageBackground());
  view.setSource(QUrl::fromLocalFile(QStringLiteral(GALLERY_QML)));
  view.resize(1400, 900);
  view.show();
  return app.exec();
}
