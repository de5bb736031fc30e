// Holds the window's popup overlay inside the zoomed page stack, so dialogs, sheets, menus and
// snack bars are zoomed with the pages and lie over the page area only (banners stay outside).
// QML hands it the overlay: ZoruPopupLayer { overlay: Overlay.overlay }.
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ZoruPopupLayer : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem *overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)

public:
  explicit ZoruPopupLayer(QQuickItem *parent = nullptr);
  ~ZoruPopupLayer() override;

  QQuickItem *overlay() const { return overlay_; }
  void setOverlay(QQuickItem *overlay);

signals:
  void overlayChanged();

protected:
  void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
  void fit();
  void fitMargin();
  void giveBack();

  QPointer<QQuickItem> overlay_;
  QPointer<QQuickItem> home_; // where the overlay sat before
  QList<QMetaObject::Connection> links_;
  bool fitting_ = false;
};
