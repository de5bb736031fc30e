// The turning arc of a busy spinner, drawn as coloured triangles: no picture is made and uploaded
// per frame, and no texture shader is needed to show it (the first frame shows only this). The
// software renderer draws no such geometry; there it is a small painted picture.
//   HudSpinnerArc { anchors.fill: parent; color: "teal"; running: true }
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QSGImageNode;

struct SpinnerAngles {
  qreal start = 0; // degrees, clockwise from three o'clock
  qreal span = 0;
};

// Where the arc is `ms` after it started: it grows for 700 ms, shrinks for 700 ms (its tail
// catching up, so each pair moves it on by 290 degrees) and turns twice every 4.2 s.
SpinnerAngles spinnerAngles(qint64 ms);

class HudSpinnerArc : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color MEMBER color_ WRITE setColor NOTIFY changed)
  Q_PROPERTY(bool running MEMBER running_ WRITE setRunning NOTIFY changed)

public:
  explicit HudSpinnerArc(QQuickItem *parent = nullptr);

  void setColor(const QColor &color);
  void setRunning(bool running);

signals:
  void changed();

protected:
  QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
  void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
  void follow(QQuickWindow *window);
  QSGNode *pictureNode(QSGImageNode *node, SpinnerAngles angles);

  QColor color_;
  bool running_ = true;
  QElapsedTimer clock_;
  QMetaObject::Connection frames_;
};
