/*
 * Keeps a picture of the visible part of the grid in an image and copies it to the screen on
 * demand. A full paint takes the scale from the host, works out the visible cells and redraws the
 * image; a single reported cell only patches the image and marks its spot for update. Scrolling
 * and resizing lead to a full paint, since the image holds nothing beyond the client area. Cells
 * outside the stored visible rectangle are dropped, so it has to be recomputed whenever scroll,
 * scale or size changes. Mouse positions are turned into cells and passed to the host.
 */
#include "view/worldwin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

#include "platform/platform.h"
#include "platform/platformconst.h"
#include "sim/wrldarry.h"
#include "view/cellcolour.h"
#include "view/placement.h"

namespace {

constexpr int DOT = 5;  // pixels across a cell's circle at scale 5

// The 5 x 5 circle of a cell at scale 5: the pixels an ellipse in the box (0, 0)-(5, 5) covers.
constexpr bool CIRCLE[DOT][DOT] = {
    {false, true, true, true, false},
    {true, true, true, true, true},
    {true, true, true, true, true},
    {true, true, true, true, true},
    {false, true, true, true, false},
};

int Trunc(double v) { return static_cast<int>(v); }

/// The scales the wheel steps through, smallest first.
constexpr double SCALES[] = {0.5, 1, 2, 5};
constexpr int WHEEL_NOTCH = 120;
constexpr int WATCHED_OUTLINE_PIXELS = 1;

}  // namespace

TWorldWin::TWorldWin(TWorldHost& hostRef, TPlatform& platformRef, QWidget* parent, const char* title,
                     const TWorldArray* array)
    : QAbstractScrollArea(parent), pArray(array), host(hostRef), platform(platformRef), scale(hostRef.Scale()) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  setWindowTitle(title);
  // Bars that are always shown keep the client area the same size when a range changes.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // paintEvent covers the viewport with the image, so Qt need not erase it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  Place();
}

void TWorldWin::Place() { Place(ScreenArea(platform)); }

void TWorldWin::Place(const QRect& available) {
  SetOuterGeometry(*this, PlaceOnScreen(available, platform.GetSystemMetrics(SM_CYCAPTION)).world);
}

void TWorldWin::SetupWindow() {
  CalculateVisibleRect();
  const QSize client = viewport()->size();
  AdjustScrollers(QSize(client.width() + 1, client.height() + 1));
}

int TWorldWin::GridWidth() const { return pArray ? pArray->width : 0; }
int TWorldWin::GridHeight() const { return pArray ? pArray->height : 0; }
int TWorldWin::XPos() const { return horizontalScrollBar()->value(); }
int TWorldWin::YPos() const { return verticalScrollBar()->value(); }

// --- coordinates ---

QPoint TWorldWin::WorldToScreen(TPoint cell) const {
  // Scroll positions count pixels, not cells: at scale 5 and scroll 12, cell 4 lands at 20 - 12 =
  // 8, and ScreenToWorld turns 8 back into (12 + 8) / 5 = 4.
  return QPoint(Trunc(scale * cell.x - XPos()), Trunc(scale * cell.y - YPos()));
}

TPoint TWorldWin::ScreenToWorld(QPoint point) const {
  const int x = Trunc((XPos() + point.x()) / scale);
  const int y = Trunc((YPos() + point.y()) / scale);
  // The inner max keeps the upper bound from falling to -1 without a grid, as std::clamp needs low
  // <= high.
  return TPoint(std::clamp(x, 0, std::max(GridWidth() - 1, 0)), std::clamp(y, 0, std::max(GridHeight() - 1, 0)));
}

// Both ends are inclusive and take in cells cut by the edge: at scale 5, scroll 12 and width 100
// the columns run from 2 to 22. Without a grid, right and bottom are -1, so the rectangle is empty
// and loops over it do nothing.
TRect TWorldWin::CalculateVisibleRect() {
  const QSize client = viewport()->size();
  const int left = Trunc(XPos() / scale);
  const int top = Trunc(YPos() / scale);
  const int right = Trunc((XPos() + client.width()) / scale);
  const int bottom = Trunc((YPos() + client.height()) / scale);
  visibleRect = TRect(left, top, std::min(right, GridWidth() - 1), std::min(bottom, GridHeight() - 1));
  return visibleRect;
}

void TWorldWin::SetArray(const TWorldArray* array) {
  pArray = array;
  // A loaded world of another size would keep the old ranges until the window was resized.
  AdjustScrollers(viewport()->size());
}

void TWorldWin::AdjustScrollers(QSize client) {
  const int xRange = std::max(0, Trunc(scale * GridWidth() - client.width()));
  const int yRange = std::max(0, Trunc(scale * GridHeight() - client.height()));
  // A shrinking range can pull the bar's value down, which comes back through scrollContentsBy as
  // a full paint.
  horizontalScrollBar()->setRange(0, xRange);
  verticalScrollBar()->setRange(0, yRange);
  const QSize page = viewport()->size();
  horizontalScrollBar()->setPageStep(page.width());
  verticalScrollBar()->setPageStep(page.height());
  horizontalScrollBar()->setSingleStep(std::max(page.width() / 4, 1));
  verticalScrollBar()->setSingleStep(std::max(page.height() / 4, 1));
}

// --- drawing ---

void TWorldWin::DrawCellAt(QPoint p, signed char code) {
  const QRgb colour = CellColour(code);
  const auto put = [&](int x, int y) {
    // Cells cut by the edge have pixels outside the image, even at negative positions, where
    // setPixel is not valid.
    if (canvas.valid(x, y)) canvas.setPixel(x, y, colour);
  };
  // Comparing doubles exactly works because 0.5, 1, 2 and 5 are all represented exactly. Scales
  // 0.5 and 1 set a single pixel, 2 a block of four.
  if (scale == DOT) {
    for (int i = 0; i < DOT; ++i)
      for (int j = 0; j < DOT; ++j)
        if (CIRCLE[j][i]) put(p.x() + i, p.y() + j);
    return;
  }
  put(p.x(), p.y());
  if (scale == 2) {
    put(p.x() + 1, p.y() + 1);
    put(p.x() + 1, p.y());
    put(p.x(), p.y() + 1);
  }
}

signed char TWorldWin::MergedCode(int x, int y) const {
  // Two cells share a pixel each way: anything alive shows through, else the lowest code wins.
  const int bx = x - x % 2;
  const int by = y - y % 2;
  const signed char codes[4] = {pArray->GetFromXY(bx, by), pArray->GetFromXY(bx + 1, by),
                                pArray->GetFromXY(bx, by + 1), pArray->GetFromXY(bx + 1, by + 1)};
  const auto [low, high] = std::minmax_element(std::begin(codes), std::end(codes));
  // With several living cells the highest code wins: 0, -2, 3, 1 gives 3, while 0, -2, -1, 0 gives
  // -2.
  return *high >= 1 ? *high : *low;
}

void TWorldWin::ShowAtXY(int x, int y, signed char code) {
  if (x < visibleRect.left || x > visibleRect.right || y < visibleRect.top || y > visibleRect.bottom) return;
  // The code passed in is replaced here, so at this scale the grid must already hold the change.
  if (scale == 0.5 && pArray) code = MergedCode(x, y);
  const QPoint p = WorldToScreen(TPoint(x, y));
  // A single cell sets its top-left pixel before its circle; a paint draws the circle alone.
  if (scale == DOT && canvas.valid(p)) canvas.setPixel(p, CellColour(code));
  DrawCellAt(p, code);
  // The marked box is 5 by 5 at every scale, enough for the largest cell.
  damage.Mark(QRect(p, QSize(DOT, DOT)), [this](const QRect& tile) { viewport()->update(tile); });
}

void TWorldWin::ShowAtXY(int x, int y) { ShowAtXY(x, y, pArray ? pArray->GetFromXY(x, y) : 0); }

void TWorldWin::DrawMapCell(int x, int y, signed char code) {
  // Only the half scale needs the merge in ShowAtXY. The other scales draw directly, without
  // marking damage, because Paint updates the whole viewport at the end.
  if (scale == 0.5) ShowAtXY(x, y, code);
  else DrawCellAt(WorldToScreen(TPoint(x, y)), code);
}

void TWorldWin::Paint() {
  platform.SetCursor(this, IDC_WAIT);
  ResizeCanvas(viewport()->size());
  canvas.fill(CellColour(CELL_GRASS));
  // The scale must be current before the visible cells are computed from it.
  scale = host.Scale();
  CalculateVisibleRect();
  if (pArray) {
    for (int x = visibleRect.left; x <= visibleRect.right; ++x) {
      for (int y = visibleRect.top; y <= visibleRect.bottom; ++y) {
        const signed char code = pArray->GetFromXY(x, y);
        // The fill already painted the grass, so only other cells cost any drawing.
        if (code != CELL_GRASS) DrawMapCell(x, y, code);
      }
    }
  }
  // The bottom and right edges of the world.
  {
    QPainter p(&canvas);
    p.setPen(QColor(Qt::black));
    // This is the first pixel past the last column: 100 cells at scale 5, scrolled by 420, give
    // 500 - 420 = 80.
    const int w = Trunc(GridWidth() * scale) - XPos();
    const int h = Trunc(GridHeight() * scale) - YPos();
    p.drawLine(-XPos(), h, w, h);
    p.drawLine(w, -YPos(), w, h);
  }
  // Comes after the cells, since the fill wiped any frame the image held.
  if (!host.CloseUpOff()) host.AdjustCloseUpFrame();
  host.ChooseCursor();
  viewport()->update();
}

void TWorldWin::ResizeCanvas(QSize size) {
  if (canvas.size() == size) return;
  canvas = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  canvas.fill(CellColour(CELL_GRASS));
  damage.Resize(canvas.size());
}

// --- the close-up frame ---

void TWorldWin::DrawFrameOutline(QRgb colour) {
  const QPoint a = WorldToScreen(TPoint(closeUpFrame.left, closeUpFrame.top));
  const QPoint b = WorldToScreen(TPoint(closeUpFrame.right, closeUpFrame.bottom));
  QPainter p(&canvas);
  p.setPen(QPen(QColor(colour), 1));
  p.drawLine(a, QPoint(a.x(), b.y()));
  p.drawLine(QPoint(a.x(), b.y()), b);
  p.drawLine(b, QPoint(b.x(), a.y()));
  p.drawLine(QPoint(b.x(), a.y()), a);
  viewport()->update();
}

void TWorldWin::ShowCloseUpFrame() { DrawFrameOutline(qRgb(0, 0, 0)); }

void TWorldWin::RedrawAround(int x, int y) {
  for (int d = -1; d <= 1; ++d) ShowAtXY(x, y + d);
}

void TWorldWin::HideCloseUpFrame() {
  // Grass removes the lines, then the cells along each side and their neighbours are redrawn from
  // the grid. Those off the visible area are skipped by ShowAtXY.
  DrawFrameOutline(CellColour(CELL_GRASS));
  const TRect& f = closeUpFrame;
  for (int x = f.left - 1; x <= f.right; ++x) {
    RedrawAround(x, f.top);
    RedrawAround(x, f.bottom);
  }
  for (int y = f.top - 1; y <= f.bottom; ++y) {
    for (int d = -1; d <= 1; ++d) {
      ShowAtXY(f.left + d, y);
      ShowAtXY(f.right + d, y);
    }
  }
}

void TWorldWin::CentreFrameAround(TPoint cell, int redraw) {
  // Must run before closeUpFrame changes, as it erases the frame at its old place.
  if (redraw) HideCloseUpFrame();
  const TCellSize size = host.CloseUpSize();
  if (size.cx == 0 || size.cy == 0) return;
  int left = cell.x - size.cx / 2;
  // Pushes the close-up back inside the grid: 20 cells around cell 95 of 100 would start at 85 and
  // end at 104, so they start at 80. A close-up larger than the grid gets a negative start here,
  // which the max below raises to 0.
  if (left + size.cx - 1 >= GridWidth()) left = GridWidth() - size.cx;
  int top = cell.y - size.cy / 2;
  if (top + size.cy - 1 >= GridHeight()) top = GridHeight() - size.cy;
  left = std::max(left, 0);
  top = std::max(top, 0);
  host.SetCloseUpOrigin(left, top, 1);
  closeUpFrame = TRect(left, top, left + size.cx - 1, top + size.cy - 1);
  if (redraw) ShowCloseUpFrame();
}

// --- events ---

void TWorldWin::paintEvent(QPaintEvent*) {
  if (canvas.size() != viewport()->size()) Paint();
  damage.Clear();
  QPainter p(viewport());
  p.drawImage(0, 0, canvas);
  // Over the map, not in it: the cells under the outline stay as the world reports them.
  DrawWatchedOutline(p, WatchedPixels(), WATCHED_OUTLINE_PIXELS);
}

// --- the watched organism ---

QRect TWorldWin::WatchedPixels() const {
  if (!HasCells(watched)) return QRect();
  const QPoint a = WorldToScreen(TPoint(watched.left, watched.top));
  // Takes the corner of the next cell and steps back one pixel, so the last cell is covered whole:
  // cells 4 to 6 at scale 5, unscrolled, span pixels 20 to 34.
  const QPoint b = WorldToScreen(TPoint(watched.right + 1, watched.bottom + 1));
  return QRect(a, b - QPoint(1, 1)).normalized();
}

void TWorldWin::OutlineWatched(const TRect& cells) {
  if (SameCells(cells, watched)) return;
  // The old area is taken before `watched` changes, so that the update both removes the old
  // outline and draws the new one.
  const QRect before = OutlineArea(WatchedPixels(), WATCHED_OUTLINE_PIXELS);
  watched = cells;
  viewport()->update(before.united(OutlineArea(WatchedPixels(), WATCHED_OUTLINE_PIXELS)));
}

// --- zoom and pan ---

void TWorldWin::wheelEvent(QWheelEvent* event) {
  // Each notch of a wheel is 120; finer wheels add up to notches.
  wheelSteps += event->angleDelta().y();
  const int steps = wheelSteps / WHEEL_NOTCH;
  // The remainder keeps its sign for the next event: three turns of 50 make one step and leave 30.
  wheelSteps %= WHEEL_NOTCH;
  if (steps != 0) ZoomAround(event->position().toPoint(), steps);
  event->accept();
}

void TWorldWin::ZoomAround(QPoint pointer, int steps) {
  const auto at = std::find(std::begin(SCALES), std::end(SCALES), scale);
  // A scale missing from the table counts as index 1, which is scale 1.
  const int from = at == std::end(SCALES) ? 1 : static_cast<int>(at - std::begin(SCALES));
  const int to = std::clamp(from + steps, 0, static_cast<int>(std::size(SCALES)) - 1);
  if (to == from) return;
  // Must be read before the scale changes. At scale 1 and scroll 100, pointer 50 is over cell 150;
  // at scale 2 the scroll becomes 300 - 50 = 250, which puts that cell under the pointer again,
  // unless the bar's range stops it.
  const TPoint cell = ScreenToWorld(pointer);
  host.SetScale(SCALES[to]);
  ScrollTo(Trunc(scale * cell.x) - pointer.x(), Trunc(scale * cell.y) - pointer.y());
}

void TWorldWin::ScrollTo(int x, int y) {
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
}

void TWorldWin::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  CalculateVisibleRect();
  // Ranges come before the paint because they can move the scroll position it draws from.
  AdjustScrollers(viewport()->size());
  Paint();
}

void TWorldWin::scrollContentsBy(int, int) { Paint(); }

TPoint TWorldWin::CellOf(const QMouseEvent* event) const { return ScreenToWorld(event->position().toPoint()); }

void TWorldWin::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    panning = true;
    panFrom = event->position().toPoint();
    // Moves are measured from this start, not from the previous event: from scroll 300, a drag of
    // 40 to the right gives 260.
    panScroll = QPoint(XPos(), YPos());
    viewport()->setCursor(Qt::ClosedHandCursor);
    return;
  }
  TPoint cell = CellOf(event);
  if (event->button() == Qt::LeftButton) {
    mouseDown = 1;
    host.InsertAtPoint(cell);
  } else if (event->button() == Qt::RightButton) {
    CentreFrameAround(cell, 1);
  }
}

void TWorldWin::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) mouseDown = 0;
  if (event->button() == Qt::MiddleButton && panning) {
    panning = false;
    host.ChooseCursor();
  }
}

void TWorldWin::mouseMoveEvent(QMouseEvent* event) {
  // Panning takes precedence, so a left button held at the same time drags nothing.
  if (panning) {
    const QPoint moved = event->position().toPoint() - panFrom;
    ScrollTo(panScroll.x() - moved.x(), panScroll.y() - moved.y());
    return;
  }
  if (!mouseDown) return;
  TPoint cell = CellOf(event);
  host.DragAtPoint(cell, 1);
}

void TWorldWin::mouseDoubleClickEvent(QMouseEvent* event) {
  TPoint cell = CellOf(event);
  // Qt delivers the second press of a double click here instead of to mousePressEvent, so the
  // insertion is repeated. `mouseDown` stays 0, and moving on with the button held does not drag.
  if (event->button() == Qt::LeftButton) host.InsertAtPoint(cell);
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  host.SelectAtPoint(cell);
  host.GoToWatchedOrg(1);
}
