#pragma once
// Drawing on a window's canvas as the display windows draw: one pen and one brush at a time,
// lines that stop short of their end point, boxes whose right and bottom edges lie outside them,
// text on an opaque background.
#include <QFont>
#include <QImage>
#include <QRect>
#include <climits>
#include <memory>
#include <string>

class QPainter;

/// A device context on a 32-bit canvas that the caller owns and that must outlive it, as must the
/// font. Pens are one pixel wide. What it draws is added to `damage` when it goes, so its window
/// can show just that. Lines and pixels are written straight into the canvas; text and ellipses go
/// through a painter made on first use.
class TDC {
 public:
  TDC(QImage& canvas, const QFont& font, QRect& damage);
  ~TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  void SelectPen(QRgb colour) { pen = colour; }
  void SelectBrush(QRgb colour) { brush = colour; }
  void MoveTo(int x, int y);
  /// A line in the pen from the current position to (x, y), without (x, y), which becomes the
  /// current position.
  void LineTo(int x, int y);
  /// The box from (left, top) up to, not including, (right, bottom): its edge in the pen, its
  /// inside in the brush.
  void Rectangle(int left, int top, int right, int bottom);
  /// The ellipse inside the box of Rectangle: outline in the pen, inside in the brush.
  void Ellipse(int left, int top, int right, int bottom);
  void SetPixel(int x, int y, QRgb colour);
  /// `text` in black on white, its cell's top-left corner at (x, y).
  void TextOut(int x, int y, const std::string& text);

  /// The cell TextOut fills for `text`.
  QRect TextBox(int x, int y, const std::string& text) const;

 private:
  void Put(int x, int y, QRgb colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) reinterpret_cast<QRgb*>(bits + y * bytesPerLine)[x] = colour;
  }
  void Fill(int left, int top, int right, int bottom, QRgb colour);
  /// Adds the box from (left, top) to (right, bottom), both included, to what was drawn.
  void Drawn(int left, int top, int right, int bottom);
  QPainter& Painter();

  QImage& canvas;
  const QFont& font;
  QRect& damage;
  uchar* bits;
  qsizetype bytesPerLine;
  int width;
  int height;
  int drawnLeft = INT_MAX;
  int drawnTop = INT_MAX;
  int drawnRight = INT_MIN;
  int drawnBottom = INT_MIN;
  std::unique_ptr<QPainter> painter;
  QRgb pen = qRgb(0, 0, 0);
  QRgb brush = qRgb(255, 255, 255);
  int x0 = 0;
  int y0 = 0;
};
