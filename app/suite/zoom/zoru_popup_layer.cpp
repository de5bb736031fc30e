#include "zoru_popup_layer.h"

#include "theme.h"

#include <QQuickWindow>

ZoruPopupLayer::ZoruPopupLayer(QQuickItem *parent) : QQuickItem(parent) {}

ZoruPopupLayer::~ZoruPopupLayer() { giveBack(); }

void ZoruPopupLayer::setOverlay(QQuickItem *overlay) {
  if (overlay == overlay_)
    return;
  giveBack();
  overlay_ = overlay;
  if (overlay_) {
    home_ = overlay_->parentItem();
    overlay_->setParentItem(this);
    // The overlay sizes itself to the window whenever the window changes; it is fitted back.
    for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                        &QQuickItem::heightChanged})
      links_ << connect(overlay_, signal, this, &ZoruPopupLayer::fit);
    fit();
  }
  emit overlayChanged();
}

void ZoruPopupLayer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  fit();
}

void ZoruPopupLayer::fit() {
  if (!overlay_ || fitting_)
    return;
  fitting_ = true;
  overlay_->setPosition(QPointF(0, 0));
  overlay_->setSize(size());
  fitting_ = false;
  fitMargin();
}

// Popups are kept inside the window's height from the overlay's top, which here is the page
// area's top: the banners' heights are taken off at the bottom so menus flip or move up instead
// of opening under the bottom banner.
void ZoruPopupLayer::fitMargin() {
  if (!window())
    return;
  HudTheme::instance()->setPopupBottomMargin(qMax<qreal>(0, window()->height() - height()));
}

// Without the layer the overlay covers the window again, where the toolkit put it.
void ZoruPopupLayer::giveBack() {
  for (const auto &link : std::as_const(links_))
    disconnect(link);
  links_.clear();
  if (!overlay_)
    return;
  HudTheme::instance()->setPopupBottomMargin(0);
  if (home_) {
    overlay_->setParentItem(home_);
    overlay_->setPosition(QPointF(0, 0));
    overlay_->setSize(home_->size());
  }
  overlay_.clear();
  home_.clear();
}

void ZoruPopupLayer::itemChange(ItemChange change, const ItemChangeData &value) {
  QQuickItem::itemChange(change, value);
  if (change != ItemSceneChange || !value.window)
    return;
  connect(value.window, &QWindow::heightChanged, this, &ZoruPopupLayer::fitMargin, Qt::UniqueConnection);
  fitMargin();
}
