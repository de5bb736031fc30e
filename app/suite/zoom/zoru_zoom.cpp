/*
 * Keeps one matrix for the page stack and derives the pill's factor from it. Zooming and panning
 * build a step matrix, multiply it in front of the current one, pull the offset back within the
 * page's edges and store the result through setMatrix, which then refreshes the factor.
 */
#include "zoru_zoom.h"

#include <algorithm>
#include <cmath>

void ZoruZoomState::setMatrix(const QMatrix4x4 &matrix) {
  if (matrix == matrix_)
    return;
  matrix_ = matrix;
  emit matrixChanged();
  follow();
}

// Only a change of more than 0.01 redraws the pill; panning alone never does.
void ZoruZoomState::follow() {
  const qreal factor = maxScaleOnAxis(matrix_);
  // Measured against the last announced factor, so small steps add up: after 1.0, 1.006 stays
  // silent and 1.012 counts.
  if (std::isnan(factor) || std::abs(factor - scale_) <= 0.01)
    return;
  scale_ = factor;
  emit scaleChanged();
}

QString ZoruZoomState::pillText() const {
  return QString::number(std::lround(scale_ * 100)) + QStringLiteral("%  →  100%");
}

qreal ZoruZoomState::maxScaleOnAxis(const QMatrix4x4 &matrix) {
  qreal largest = 0;
  for (int column = 0; column < 3; ++column) {
    const qreal squared = matrix.column(column).toVector3D().lengthSquared();
    // std::max would swallow a NaN, so it is handed on for follow to ignore.
    if (std::isnan(squared))
      return squared;
    largest = std::max(largest, squared);
  }
  return std::sqrt(largest);
}

QMatrix4x4 ZoruZoomState::clamped(QMatrix4x4 matrix) const {
  const qreal s = maxScaleOnAxis(matrix);
  const auto keep = [](qreal offset, qreal extent, qreal scale) {
    // A viewport 400 wide at scale 2 allows offsets from -400 to 0; at scale 1 only 0.
    return std::clamp(offset, std::min(0.0, extent - extent * scale), 0.0);
  };
  QVector4D shift = matrix.column(3);
  shift.setX(float(keep(shift.x(), viewportWidth_, s)));
  shift.setY(float(keep(shift.y(), viewportHeight_, s)));
  matrix.setColumn(3, shift);
  return matrix;
}

void ZoruZoomState::zoomBy(qreal factor, QPointF centre) {
  if (!(factor > 0))
    return;
  const qreal current = maxScaleOnAxis(matrix_);
  // From 2 with factor 3 and maxScale 4, the 6 is cut to 4, so the step below is 2.
  const qreal wanted = std::clamp(current * factor, 1.0, std::max(1.0, maxScale_));
  if (wanted <= 1.0 + 1e-6) {
    reset(); // back at 1×: exactly the identity, no stray offset
    return;
  }
  const qreal step = wanted / current;
  QMatrix4x4 around;
  around.translate(float(centre.x()), float(centre.y()));
  around.scale(float(step), float(step));
  around.translate(float(-centre.x()), float(-centre.y()));
  setMatrix(clamped(around * matrix_));
}

void ZoruZoomState::panBy(QPointF delta) {
  QMatrix4x4 moved;
  moved.translate(float(delta.x()), float(delta.y()));
  setMatrix(clamped(moved * matrix_));
}

void ZoruZoomState::reset() { setMatrix(QMatrix4x4()); }
