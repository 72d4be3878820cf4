/*
 * Draws lines, boxes, ellipses and text into a caller's image and reports the area touched.
 * Upright and sloping lines, boxes and pixels go straight to the image memory, while text and
 * ellipses share one lazily made QPainter. The drawing methods widen a single bounding box through
 * Drawn, and the destructor merges it into the caller's damage, so the caller sees no damage until
 * the TDC is gone.
 */
#include "platform/dc.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

// bits() detaches the image from any copy that shares its pixels. The pointer holds only while the
// canvas is neither replaced nor detached again.
TDC::TDC(QImage& canvasRef, const QFont& fontRef, QRect& damageRef)
    : canvas(canvasRef), font(fontRef), damage(damageRef), bits(canvasRef.bits()),
      bytesPerLine(canvasRef.bytesPerLine()), width(canvasRef.width()), height(canvasRef.height()) {}

TDC::~TDC() {
  painter.reset();
  // With nothing drawn, left is still INT_MAX and right INT_MIN, so the test fails and the damage
  // stays as it was.
  if (drawnLeft <= drawnRight) damage |= QRect(QPoint(drawnLeft, drawnTop), QPoint(drawnRight, drawnBottom));
}

void TDC::Drawn(int left, int top, int right, int bottom) {
  drawnLeft = std::min(drawnLeft, left);
  drawnTop = std::min(drawnTop, top);
  drawnRight = std::max(drawnRight, right);
  drawnBottom = std::max(drawnBottom, bottom);
}

void TDC::Fill(int left, int top, int right, int bottom, QRgb colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width);
  bottom = std::min(bottom, height);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
    std::fill(row + left, row + right, colour);
  }
  // Fill's right and bottom lie outside the box, Drawn's inside it, hence the -1.
  Drawn(left, top, right - 1, bottom - 1);
}

void TDC::MoveTo(int x, int y) {
  x0 = x;
  y0 = y;
}

void TDC::LineTo(int x, int y) {
  if (x == x0 && y != y0) {
    // Upright lines are most of what the displays draw.
    const int step = y > y0 ? 1 : -1;
    for (int py = y0; py != y; py += step) Put(x, py, pen);
    Drawn(x, std::min(y0, y), x, std::max(y0, y));
    y0 = y;
    return;
  }
  // Bresenham from the current position; the end point itself is left out.
  const int dx = std::abs(x - x0);
  const int dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1;
  const int sy = y0 < y ? 1 : -1;
  // From (0, 0) to (3, 1), dx is 3, dy is -1 and the error starts at 2. The pixels set are (0, 0),
  // (1, 0) and (2, 1); the loop stops on reaching (3, 1).
  int error = dx + dy;
  int px = x0;
  int py = y0;
  if (dx || dy) Drawn(std::min(x0, x), std::min(y0, y), std::max(x0, x), std::max(y0, y));
  while (px != x || py != y) {
    Put(px, py, pen);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += sx;
    }
    if (twice <= dx) {
      error += dx;
      py += sy;
    }
  }
  x0 = x;
  y0 = y;
}

void TDC::Rectangle(int left, int top, int right, int bottom) {
  if (right - left < 1 || bottom - top < 1) return;
  Fill(left, top, right, bottom, pen);
  // The inside covers all but a one-pixel edge. In a box one or two pixels wide or high it is
  // empty, and Fill returns at once.
  Fill(left + 1, top + 1, right - 1, bottom - 1, brush);
}

void TDC::Ellipse(int left, int top, int right, int bottom) {
  if (right - left < 1 || bottom - top < 1) return;
  QPainter& p = Painter();
  p.setPen(QPen(QColor(pen), 1));
  p.setBrush(QColor(brush));
  // A painter's outline covers one pixel beyond the box it is given.
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
  Drawn(left, top, right - 1, bottom - 1);
}

void TDC::SetPixel(int x, int y, QRgb colour) {
  Put(x, y, colour);
  Drawn(x, y, x, y);
}

QRect TDC::TextBox(int x, int y, const std::string& text) const {
  const QFontMetrics metrics(font);
  const QString s = QString::fromStdString(text);
  // The cell, and whatever the glyphs' smoothed edges reach beyond it: writing the same text
  // again must not darken those edges.
  const QRect cell(x, y, metrics.horizontalAdvance(s), metrics.height());
  // boundingRect is relative to the baseline, so it is moved down by the ascent to line up with
  // the cell.
  return cell | metrics.boundingRect(s).translated(x, y + metrics.ascent()).adjusted(-1, -1, 1, 1);
}

void TDC::TextOut(int x, int y, const std::string& text) {
  const QRect box = TextBox(x, y, text);
  Fill(box.left(), box.top(), box.right() + 1, box.bottom() + 1, qRgb(255, 255, 255));
  QPainter& p = Painter();
  p.setPen(QColor(Qt::black));
  p.drawText(QPoint(x, y + QFontMetrics(font).ascent()), QString::fromStdString(text));
}

QPainter& TDC::Painter() {
  if (!painter) {
    painter = std::make_unique<QPainter>(&canvas);
    painter->setFont(font);
  }
  return *painter;
}
