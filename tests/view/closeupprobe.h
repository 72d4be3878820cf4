#pragma once
// Reading a close-up's canvas by window coordinates, whatever its device pixel ratio.
#include <QImage>
#include <cmath>

#include "view/closeup.h"

/// The canvas pixel under window point (x, y).
inline QRgb CanvasPixel(const TCloseUpWin& win, int x, int y) {
  const qreal ratio = win.Canvas().devicePixelRatio();
  return win.Canvas().pixel(static_cast<int>(std::floor(x * ratio)), static_cast<int>(std::floor(y * ratio)));
}

/// Canvas pixels of Digital cell (x, y) that are not white.
inline int InkIn(const TCloseUpWin& win, int x, int y) {
  const QImage& canvas = win.Canvas();
  const qreal ratio = canvas.devicePixelRatio();
  const QRect cell((x - win.OriginX()) * win.CellWidth(), (y - win.OriginY()) * win.CellHeight(), win.CellWidth(),
                   win.CellHeight());
  const QRect device(static_cast<int>(cell.left() * ratio), static_cast<int>(cell.top() * ratio),
                     static_cast<int>(cell.width() * ratio), static_cast<int>(cell.height() * ratio));
  int ink = 0;
  for (int px = device.left(); px <= device.right(); ++px)
    for (int py = device.top(); py <= device.bottom(); ++py) ink += canvas.pixel(px, py) != qRgb(255, 255, 255);
  return ink;
}
