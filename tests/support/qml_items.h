// Screen tests: the items of a loaded scene by object name, what they show, and clicks on them.
#pragma once

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// The item and every item below it, depth first.
inline QList<QQuickItem *> allItems(QQuickItem *root) {
  QList<QQuickItem *> items{root};
  for (QQuickItem *child : root->childItems())
    items += allItems(child);
  return items;
}

// Whether the item is shown: it and every item above it are visible.
inline bool isShownItem(const QQuickItem *item) { return item && item->isVisible(); }

inline QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name) {
  QList<QQuickItem *> found;
  for (QQuickItem *item : allItems(root))
    if (item->objectName() == name)
      found << item;
  return found;
}

// The first shown item with that name, or null.
inline QQuickItem *shownItem(QQuickItem *root, const QString &name) {
  for (QQuickItem *item : itemsNamed(root, name))
    if (isShownItem(item))
      return item;
  return nullptr;
}

// The texts of every shown Text item, in scene order.
inline QStringList shownTexts(QQuickItem *root) {
  QStringList texts;
  for (QQuickItem *item : allItems(root))
    if (item->inherits("QQuickText") && isShownItem(item))
      texts << item->property("text").toString();
  return texts;
}

// A left click in the middle of the item, once it is shown with a size.
inline bool clickItem(QQuickItem *item) {
  if (!item || !QTest::qWaitFor([item] { return isShownItem(item) && item->width() > 0; }))
    return false;
  // Layouts still to be done may move the item: the click goes where it will be drawn.
  if (!QQuickTest::qWaitForPolish(item->window()))
    return false;
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
  return true;
}
