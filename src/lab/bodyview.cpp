/*
 * Paints a list of body cells centred in a widget, with square cells of whole pixels. SetCells
 * swaps the list and schedules a repaint; paintEvent then turns each cell's code and variant into
 * a picture number and asks Picture for the image, which is kept after its first load. A cell
 * without an image gets an outlined box with its number.
 */
#include "lab/bodyview.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int VIEW_PIXELS = 200;
/// A small body is drawn up to this many times the pictures' size.
constexpr int MOST_ENLARGED = 2;

}  // namespace

TBodyView::TBodyView(const std::string& base, QWidget* parent) : QWidget(parent), baseDir(base) {
  setMinimumSize(VIEW_PIXELS / 2, VIEW_PIXELS / 2);
}

void TBodyView::SetCells(std::vector<TBodyCell> shown) {
  cells = std::move(shown);
  update();
}

QSize TBodyView::sizeHint() const { return {VIEW_PIXELS, VIEW_PIXELS}; }

// `tried` is set before loading, so a missing or undersized file is read once, not at every
// repaint. `n` indexes both arrays unchecked.
const QImage& TBodyView::Picture(int n) {
  if (!tried[n]) {
    tried[n] = true;
    const QImage file(QString::fromStdString(PicturePath(baseDir, TPictureSet::Default, n)));
    if (file.width() >= PICTURE_SIZE && file.height() >= PICTURE_SIZE)
      pictures[n] = file.copy(0, 0, PICTURE_SIZE, PICTURE_SIZE);
  }
  return pictures[n];
}

void TBodyView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  // The divisions below rely on this: one cell at 0, 0 already makes columns and rows 1.
  if (cells.empty()) return;
  int columns = 0, rows = 0;
  for (const TBodyCell& c : cells) {
    columns = std::max(columns, c.x + 1);
    rows = std::max(rows, c.y + 1);
  }
  // Cells as large as fit, within twice the pictures' size; centred.
  const int cell = std::max(1, std::min(MOST_ENLARGED * PICTURE_SIZE, std::min(width() / columns, height() / rows)));
  // In a 200 by 200 widget, 3 columns and 5 rows with 40-pixel cells start at (40, 0).
  const QPoint origin((width() - columns * cell) / 2, (height() - rows * cell) / 2);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const TBodyCell& c : cells) {
    const QRect place(origin.x() + c.x * cell, origin.y() + c.y * cell, cell, cell);
    const QImage& picture = Picture(PictureNumber(c.code, c.variant));
    if (!picture.isNull()) {
      p.drawImage(place, picture);
    } else {
      // An outline is drawn one pixel past the rectangle's right and bottom, hence the -1.
      p.drawRect(place.adjusted(0, 0, -1, -1));
      p.drawText(place, Qt::AlignCenter, QString::number(std::abs(c.code)));
    }
  }
}
