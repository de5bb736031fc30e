// Screen tests: a piece of QML made inside a view, with the Pelora module imported.
#pragma once

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

// A new view, shown, whose engine imports the Pelora module and is offered nothing else.
inline QQuickView *newModuleView(int width, int height) {
  auto *view = new QQuickView;
  view->engine()->addImportPath(QStringLiteral("qrc:/"));
  view->resize(width, height);
  view->show();
  return view;
}

// The item made from `qml` (after "import QtQuick" and "import Pelora"), placed in the view's
// content item and owned by it; null, with the errors logged, when it does not load.
inline QQuickItem *loadQmlItem(QQuickView *view, const QByteArray &qml) {
  QQmlComponent component(view->engine());
  component.setData("import QtQuick\nimport Pelora\n" + qml, QUrl(QStringLiteral("qrc:/tests/Loaded.qml")));
  auto *item = qobject_cast<QQuickItem *>(component.create());
  if (!item) {
    qWarning() << component.errorString();
    return nullptr;
  }
  item->setParent(view->contentItem());
  item->setParentItem(view->contentItem());
  return item;
}
