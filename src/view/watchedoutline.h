#pragma once
// The outline around the watched organism, drawn over the world and close-up windows.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

#include "sim/types.h"

/// Orange: no cell is drawn in it.
constexpr QRgb WATCHED_COLOUR = qRgb(255, 140, 0);

/// No organism is watched: the rectangle of cells it covers is empty.
inline const TRect NO_WATCHED_CELLS(0, 0, -1, -1);
inline bool HasCells(const TRect& cells) { return cells.right >= cells.left && cells.bottom >= cells.top; }
inline bool SameCells(const TRect& a, const TRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

/// The pixels an outline `width` wide takes around the pixels `body` of the organism's cells.
inline QRect OutlineArea(const QRect& body, int width) {
  return body.isEmpty() ? QRect() : body.adjusted(-width, -width, width, width);
}

/// Draws the outline, `width` pixels wide, just outside the pixels `body`.
inline void DrawWatchedOutline(QPainter& p, const QRect& body, int width) {
  if (body.isEmpty()) return;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(WATCHED_COLOUR));
  const QRect outer = OutlineArea(body, width);
  p.drawRect(QRect(outer.left(), outer.top(), outer.width(), width));
  p.drawRect(QRect(outer.left(), body.bottom() + 1, outer.width(), width));
  p.drawRect(QRect(outer.left(), body.top(), width, body.height()));
  p.drawRect(QRect(body.right() + 1, body.top(), width, body.height()));
}
