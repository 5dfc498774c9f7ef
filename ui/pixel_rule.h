// Horizontal and vertical one-pixel lines drawn without the line stroker where that gives the
// same pixels: the stroker's work for every line of a grid or a button's edges is a good part of
// their painting.
#pragma once

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>

namespace ui {

// A line from `a` to `b`, both ends included, in the pen's colour. On pixels (not a printer's
// page) that the painter neither scales nor smooths, a horizontal or vertical line of a solid pen
// one pixel wide is filled as the rectangle of the pixels it covers.
inline void PixelRule(QPainter& p, QPoint a, QPoint b) {
  const QPen& pen = p.pen();
  if ((a.x() == b.x() || a.y() == b.y()) && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster &&
      pen.style() == Qt::SolidLine && (pen.isCosmetic() || pen.widthF() <= 1.0) &&
      pen.brush().style() == Qt::SolidPattern && !p.testRenderHint(QPainter::Antialiasing) &&
      p.deviceTransform().type() <= QTransform::TxTranslate) {
    p.fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
               pen.color());
    return;
  }
  p.drawLine(a, b);
}

}  // namespace ui
