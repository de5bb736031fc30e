// An icon glyph filled with a left-to-right gradient, painted once into a small picture.
//   HudGradientIcon { name: "groups"; size: 24; from: Theme.accent; to: Theme.secondaryAccent }
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class HudGradientIcon : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name MEMBER name_ WRITE setName NOTIFY changed)
  Q_PROPERTY(qreal size MEMBER size_ WRITE setSize NOTIFY changed)
  Q_PROPERTY(QColor from MEMBER from_ WRITE setFrom NOTIFY changed)
  Q_PROPERTY(QColor to MEMBER to_ WRITE setTo NOTIFY changed)

public:
  explicit HudGradientIcon(QQuickItem *parent = nullptr);
  void paint(QPainter *painter) override;

  void setName(const QString &v) { change(name_, v); }
  void setSize(qreal v) { change(size_, v); }
  void setFrom(const QColor &v) { change(from_, v); }
  void setTo(const QColor &v) { change(to_, v); }

signals:
  void changed();

private:
  template <typename T> void change(T &field, const T &value) {
    if (field == value)
      return;
    field = value;
    emit changed();
    update();
  }
  QString name_;
  qreal size_ = 24;
  QColor from_, to_;
};
