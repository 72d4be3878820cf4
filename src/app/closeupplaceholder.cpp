/*
 * Answers the close-up's geometry questions from a real window's own size, so callers can place,
 * scroll and measure it while it paints just a centred notice. Size turns pixels into cells, and
 * CalculateVisibleRect joins that to the stored origin and the grid's limits.
 */
#include "app/closeupplaceholder.h"

#include <QPainter>
#include <algorithm>

#include "platform/platformconst.h"
#include "sim/wrldarry.h"

namespace {

/// Pixels per cell of the digital close-up, which the placeholder's geometry follows.
constexpr int CELL_PIXELS = 10;
constexpr int PLACE_TOP_MARGIN = 32;
constexpr int PLACE_BOTTOM_MARGIN = 53;

}  // namespace

TCloseUpPlaceholder::TCloseUpPlaceholder(TPlatform& platformRef, QWidget* parent, const char* title,
                                         const TWorldArray* array)
    : QWidget(parent, Qt::Window), platform(platformRef), pArray(array) {
  setWindowTitle(title);
  Place();
}

void TCloseUpPlaceholder::Place() {
  const int cx = platform.GetSystemMetrics(SM_CXFULLSCREEN);
  const int cy = platform.GetSystemMetrics(SM_CYFULLSCREEN);
  const int caption = platform.GetSystemMetrics(SM_CYCAPTION);
  // The lower bound keeps the window one cell high even where the screen is shorter than the
  // margin.
  setGeometry(0, caption + PLACE_TOP_MARGIN, cx / 2, std::max(cy - PLACE_BOTTOM_MARGIN, CELL_PIXELS));
}

void TCloseUpPlaceholder::ShowAtXY(int, int, signed char) {}

void TCloseUpPlaceholder::SmartShowAtXY(int, int, signed char, unsigned char) {}

void TCloseUpPlaceholder::Repaint() { update(); }

TRect TCloseUpPlaceholder::CalculateVisibleRect() {
  const TCellSize s = Size();
  const int w = pArray ? pArray->width : 0;
  const int h = pArray ? pArray->height : 0;
  // Right and bottom are inclusive, hence the -1: origin 10 with 40 cells ends at 49, or at 44 in
  // a grid 45 wide. Without a grid both are at most -1.
  return TRect(originX, originY, std::min(originX + s.cx - 1, w - 1), std::min(originY + s.cy - 1, h - 1));
}

void TCloseUpPlaceholder::SetOrigin(int x, int y, int repaint) {
  originX = x;
  originY = y;
  if (repaint) update();
}

TCellSize TCloseUpPlaceholder::Size() { return {width() / CELL_PIXELS, height() / CELL_PIXELS}; }

// The grid is borrowed, not owned, and must stay alive while CalculateVisibleRect can read it.
void TCloseUpPlaceholder::ChangeArray(const TWorldArray* array) { pArray = array; }

void TCloseUpPlaceholder::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.drawText(rect(), Qt::AlignCenter, tr("The close-up view is not available yet."));
}
