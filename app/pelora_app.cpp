#include "pelora_app.h"

#include <QQmlContext>
#include <QQuickView>

PeloraApp::PeloraApp(const PeloraAppContext &context, QObject *parent) : QObject(parent), context_(context) {}

bool PeloraApp::start() {
  QQuickView *view = context_.view;
  view->setColor(QColor(0xFF0B1220));
  view->setSource(QUrl(QStringLiteral("qrc:/Pelora/Main.qml")));
  return view->status() == QQuickView::Ready;
}
