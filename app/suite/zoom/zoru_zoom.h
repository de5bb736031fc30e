// The one zoom of the page stack: a transformation matrix (scale and pan), the factor last
// drawn, and the reset pill's text. ZoruZoom.qml draws the stack through `matrix`.
#pragma once

#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ZoruZoomState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QMatrix4x4 matrix READ matrix WRITE setMatrix NOTIFY matrixChanged)
  Q_PROPERTY(qreal scale READ scale NOTIFY scaleChanged)
  Q_PROPERTY(bool zoomed READ zoomed NOTIFY scaleChanged)
  Q_PROPERTY(QString pillText READ pillText NOTIFY scaleChanged)
  Q_PROPERTY(qreal maxScale MEMBER maxScale_ NOTIFY maxScaleChanged)
  Q_PROPERTY(qreal viewportWidth MEMBER viewportWidth_ NOTIFY viewportChanged)
  Q_PROPERTY(qreal viewportHeight MEMBER viewportHeight_ NOTIFY viewportChanged)

public:
  using QObject::QObject;

  QMatrix4x4 matrix() const { return matrix_; }
  // The controller's value: anything set here is what the stack is drawn with.
  void setMatrix(const QMatrix4x4 &matrix);
  qreal scale() const { return scale_; }
  // Zoomed (pill shown, panning on) above 1.01.
  bool zoomed() const { return scale_ > 1.01; }
  // The factor in per cent, then "%  →  100%"; not translated.
  QString pillText() const;

  // Scales by `factor` around `centre` (viewport coordinates), kept between 1 and maxScale, and
  // keeps the page covering the viewport.
  Q_INVOKABLE void zoomBy(qreal factor, QPointF centre);
  // Moves the zoomed page by `delta`, as far as its edges allow.
  Q_INVOKABLE void panBy(QPointF delta);
  // Back to 1× at the origin.
  Q_INVOKABLE void reset();

  // The largest scale on any axis of `matrix`.
  static qreal maxScaleOnAxis(const QMatrix4x4 &matrix);

signals:
  void matrixChanged();
  void scaleChanged();
  void maxScaleChanged();
  void viewportChanged();

private:
  void follow();
  QMatrix4x4 clamped(QMatrix4x4 matrix) const;

  QMatrix4x4 matrix_;
  qreal scale_ = 1.0;
  qreal maxScale_ = 4.0;
  qreal viewportWidth_ = 0;
  qreal viewportHeight_ = 0;
};
