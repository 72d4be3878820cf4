#include "view/closeup.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "files/options.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "sim/wrldarry.h"
#include "view/placement.h"

namespace {

constexpr int MAX_CELL_PIXELS = 255;  // the font cell is kept to 8 bits
constexpr int WATCHED_OUTLINE_PIXELS = 2;

unsigned char FontCell(int pixels) { return static_cast<unsigned char>(std::clamp(pixels, 1, MAX_CELL_PIXELS)); }

/// v kept within 0 .. limit - 1 (0 when there is nothing to keep it in).
int KeepWithin(int v, int limit) { return std::max(0, std::min(v, limit - 1)); }

}  // namespace

TCloseUpMode CloseUpModeOf(const TTestOptionsBuffer& options) {
  if (options.closeUpDigital) return TCloseUpMode::Digital;
  if (options.closeUpGraphic) return TCloseUpMode::Graphic;
  if (options.closeUpAbstract) return TCloseUpMode::Abstract;
  return TCloseUpMode::Off;
}

void SelectCloseUpMode(TTestOptionsBuffer& options, TCloseUpMode mode) {
  options.closeUpDigital = mode == TCloseUpMode::Digital;
  options.closeUpGraphic = mode == TCloseUpMode::Graphic;
  options.closeUpAbstract = mode == TCloseUpMode::Abstract;
  options.closeUpOff = mode == TCloseUpMode::Off;
}

std::string DigitalText(signed char code) {
  const int digit = std::abs(code);
  if (code == CELL_EMPTY || digit > 9) return "";
  return std::string(1, static_cast<char>('0' + digit));
}

TCloseUpWin::TCloseUpWin(TCloseUpHost& host, TPlatform& platform, QWidget* parent, const char* title,
                         const TWorldArray* array)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      host(host), platform(platform), pArray(array) {
  setWindowTitle(title);
  // A fixed font gives every digit the same cell, so the columns line up.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QFontMetrics metrics(font());
  cellWidth = FontCell(metrics.maxWidth());
  cellHeight = FontCell(metrics.height());
  Place();
}

TCloseUpWin::~TCloseUpWin() { ClearDibs(); }

void TCloseUpWin::Place() { Place(ScreenArea(platform)); }

void TCloseUpWin::Place(const QRect& available) {
  SetOuterGeometry(*this, PlaceOnScreen(available, platform.GetSystemMetrics(SM_CYCAPTION)).closeUp);
}

void TCloseUpWin::SetupWindow() {
  setUp = true;
  host.AdjustCloseUpFrame();
}

int TCloseUpWin::GridWidth() const { return pArray ? pArray->width : 0; }

int TCloseUpWin::GridHeight() const { return pArray ? pArray->height : 0; }

bool TCloseUpWin::InPictureMode() {
  const TCloseUpMode mode = host.CloseUpMode();
  return mode == TCloseUpMode::Graphic || mode == TCloseUpMode::Abstract;
}

// --- geometry ---

TCellSize TCloseUpWin::Size() {
  const int w = width() + 1;
  const int h = height() + 1;
  switch (host.CloseUpMode()) {
    case TCloseUpMode::Digital: return {w / cellWidth, h / cellHeight};
    case TCloseUpMode::Graphic:
    case TCloseUpMode::Abstract: return {w / PICTURE_SIZE, h / PICTURE_SIZE};
    default: return {0, 0};
  }
}

TRect TCloseUpWin::CalculateVisibleRect() {
  const TCellSize s = Size();
  visibleRect = TRect(originX, originY, std::min(originX + s.cx, GridWidth() - 1),
                      std::min(originY + s.cy, GridHeight() - 1));
  return visibleRect;
}

void TCloseUpWin::SetOrigin(int x, int y, int repaint) {
  originX = std::max(x, 0);
  originY = std::max(y, 0);
  if (repaint) Repaint();
}

TPoint TCloseUpWin::ScreenToWorld(QPoint point) const {
  const bool digital = host.CloseUpMode() == TCloseUpMode::Digital;
  const int x = point.x() / (digital ? cellWidth : PICTURE_SIZE) + originX;
  const int y = point.y() / (digital ? cellHeight : PICTURE_SIZE) + originY;
  return TPoint(KeepWithin(x, GridWidth()), KeepWithin(y, GridHeight()));
}

// --- pictures ---

void TCloseUpWin::ClearDibs() {
  for (QImage& picture : pictures) picture = QImage();
  for (QImage& picture : scaled) picture = QImage();
  picturesLoaded = 0;
}

void TCloseUpWin::InitDibs() {
  if (!InPictureMode()) return;
  ClearDibs();
  const TPictureSet set = ModeSet();
  for (int n = 0; n < PICTURE_COUNT; ++n) {
    if (!LoadPicture(set, n)) {
      // Switch before telling: paints while the box is open then draw digits, not load again.
      ClearDibs();
      host.SetCloseUpMode(TCloseUpMode::Digital);
      ReportPictureError();
      return;
    }
  }
  picturesLoaded = 1;
  loadedSet = set;
}

TPictureSet TCloseUpWin::ModeSet() {
  return host.CloseUpMode() == TCloseUpMode::Graphic ? TPictureSet::Default : TPictureSet::Custom;
}

bool TCloseUpWin::PicturesReady() {
  // A change between the picture modes needs the other set, whoever changed the mode.
  if (!picturesLoaded || loadedSet != ModeSet()) InitDibs();
  return picturesLoaded;
}

bool TCloseUpWin::LoadPicture(TPictureSet set, int n) {
  QImage picture(QString::fromStdString(PicturePath(host.BaseDir(), set, n)));
  // A smaller picture would leave part of its cell undrawn.
  if (picture.width() < PICTURE_SIZE || picture.height() < PICTURE_SIZE) return false;
  pictures[n] = picture.copy(0, 0, PICTURE_SIZE, PICTURE_SIZE).convertToFormat(QImage::Format_RGB32);
  return true;
}

void TCloseUpWin::ReportPictureError() {
  const auto show = [this] {
    platform.MessageBox(this, PICTURE_ERROR_TEXT, "", MB_OK);
    Repaint();
  };
  // A modal box must not open inside a paint event: it follows once the paint is over.
  if (inPaintEvent) QTimer::singleShot(0, this, show);
  else show();
}

// --- drawing cells ---

QRect TCloseUpWin::CellRect(int x, int y, int cx, int cy) const {
  return QRect((x - originX) * cx, (y - originY) * cy, cx, cy);
}

void TCloseUpWin::Damaged(const QRect& r) {
  // During a paint the whole client area is copied afterwards.
  if (painting) return;
  drawnTiles.Mark(r, [this](const QRect& tile) { update(tile); });
}

void TCloseUpWin::DrawDigit(int x, int y, signed char code) {
  const QRect cell = CellRect(x, y, cellWidth, cellHeight);
  if (!cell.intersects(QRect(QPoint(0, 0), PreparedCanvas().deviceIndependentSize().toSize()))) return;
  // A whole cell is copied, so no trace of an earlier glyph stays.
  const QImage& glyph = DigitGlyph(code);
  const qreal ratio = canvas.devicePixelRatio();
  const QPoint at(qRound(cell.left() * ratio), qRound(cell.top() * ratio));
  const QRect target = QRect(at, glyph.size()).intersected(canvas.rect());
  for (int row = target.top(); row <= target.bottom(); ++row) {
    const auto* from = reinterpret_cast<const QRgb*>(glyph.constScanLine(row - at.y())) + (target.left() - at.x());
    std::copy(from, from + target.width(), reinterpret_cast<QRgb*>(canvas.scanLine(row)) + target.left());
  }
  Damaged(cell);
}

const QImage& TCloseUpWin::DigitGlyph(signed char code) {
  // Drawing text per cell cost more than the moment that changed the cell: each glyph is drawn
  // once, at the canvas's density, and copied.
  const qreal ratio = canvas.devicePixelRatio();
  if (glyphRatio != ratio) {
    for (QImage& g : digitGlyphs) g = QImage();
    glyphRatio = ratio;
  }
  const std::string text = DigitalText(code);
  QImage& glyph = digitGlyphs[text.empty() ? BLANK_GLYPH : static_cast<std::size_t>(text[0] - '0')];
  if (glyph.isNull()) {
    glyph = QImage(qCeil(cellWidth * ratio), qCeil(cellHeight * ratio), QImage::Format_RGB32);
    glyph.setDevicePixelRatio(ratio);
    glyph.fill(Qt::white);
    QPainter p(&glyph);
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(0, QFontMetrics(font()).ascent(), QString::fromStdString(text));
  }
  return glyph;
}

void TCloseUpWin::DrawPicture(int x, int y, int picture) {
  const QRect cell = CellRect(x, y, PICTURE_SIZE, PICTURE_SIZE);
  if (!cell.intersects(QRect(QPoint(0, 0), PreparedCanvas().deviceIndependentSize().toSize()))) return;
  QPainter(&canvas).drawImage(cell.topLeft(), ScaledPicture(picture));
  Damaged(cell);
}

const QImage& TCloseUpWin::ScaledPicture(int n) {
  const qreal ratio = canvas.devicePixelRatio();
  if (ratio == 1) return pictures[n];
  if (scaledRatio != ratio) {
    for (QImage& picture : scaled) picture = QImage();
    scaledRatio = ratio;
  }
  QImage& picture = scaled[n];
  if (picture.isNull()) {
    // Whole multiples keep every picture pixel a crisp square; other ratios blend rather than
    // leave some pixels wider than others.
    const int side = qCeil(PICTURE_SIZE * ratio);
    const bool whole = ratio == std::floor(ratio);
    picture = pictures[n].scaled(side, side, Qt::IgnoreAspectRatio,
                                 whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
  }
  return picture;
}

void TCloseUpWin::ShowAtXY(int x, int y, signed char code) { SmartShowAtXY(x, y, code, PLAIN_VARIANT); }

void TCloseUpWin::SmartShowAtXY(int x, int y, signed char code, unsigned char variant) {
  if (host.CloseUpMode() == TCloseUpMode::Digital) {
    DrawDigit(x, y, code);
    return;
  }
  if (InPictureMode() && PicturesReady()) DrawPicture(x, y, PictureNumber(code, variant));
}

// --- painting ---

void TCloseUpWin::Paint() {
  platform.SetCursor(this, IDC_WAIT);
  if (InPictureMode()) PicturesReady();
  CalculateVisibleRect();
  PreparedCanvas().fill(Qt::white);
  painting = true;
  if (host.CloseUpMode() == TCloseUpMode::Digital) PaintDigits();
  else if (InPictureMode()) PaintPictures();
  painting = false;
  host.ChooseCursor();
}

void TCloseUpWin::PaintDigits() {
  for (int x = visibleRect.left; x <= visibleRect.right; ++x)
    for (int y = visibleRect.top; y <= visibleRect.bottom; ++y) DrawDigit(x, y, pArray->GetFromXY(x, y));
}

void TCloseUpWin::PaintPictures() {
  bool organismsShown = false;
  for (int x = visibleRect.left; x <= visibleRect.right; ++x) {
    for (int y = visibleRect.top; y <= visibleRect.bottom; ++y) {
      const signed char code = pArray->GetFromXY(x, y);
      if (code <= CELL_EMPTY) {
        DrawPicture(x, y, PictureNumber(code, PLAIN_VARIANT));
      } else if (!organismsShown) {
        // Organisms draw themselves, with the shapes only they know.
        organismsShown = true;
        host.ShowOrgsWithin(visibleRect);
      }
    }
  }
}

void TCloseUpWin::Repaint() {
  Paint();
  drawnTiles.Mark(rect(), [](const QRect&) {});
  update();
}

QImage& TCloseUpWin::PreparedCanvas() {
  // A hidden window gets its resize events only when shown, and a move to a screen of another
  // density none at all; drawing must not wait for either.
  if (canvas.deviceIndependentSize().toSize() != size().expandedTo(QSize(1, 1)) ||
      canvas.devicePixelRatio() != devicePixelRatio())
    ResizeCanvas(size());
  return canvas;
}

void TCloseUpWin::ResizeCanvas(QSize size) {
  // The image has a pixel for every device pixel, so digits and pictures stay sharp on a dense screen.
  const qreal ratio = devicePixelRatio();
  const QSize logical = size.expandedTo(QSize(1, 1));
  canvas = QImage(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio), QImage::Format_RGB32);
  canvas.setDevicePixelRatio(ratio);
  canvas.fill(Qt::white);
  drawnTiles.Resize(logical);
}

void TCloseUpWin::paintEvent(QPaintEvent* event) {
  inPaintEvent = true;
  // Cells drawn since the last paint only need copying; an expose, a resize or a repaint asked
  // for by the platform redraws from the grid.
  if (!drawnTiles.Covers(event->region())) Paint();
  drawnTiles.Clear();
  QPainter p(this);
  p.drawImage(0, 0, canvas);
  // Over the drawing, not in it: the cells under the outline stay as the world reports them.
  DrawWatchedOutline(p, WatchedPixels(), WATCHED_OUTLINE_PIXELS);
  inPaintEvent = false;
}

QRect TCloseUpWin::WatchedPixels() {
  if (!HasCells(watched)) return QRect();
  const bool digital = host.CloseUpMode() == TCloseUpMode::Digital;
  const int cx = digital ? cellWidth : PICTURE_SIZE;
  const int cy = digital ? cellHeight : PICTURE_SIZE;
  return CellRect(watched.left, watched.top, cx, cy).united(CellRect(watched.right, watched.bottom, cx, cy));
}

void TCloseUpWin::OutlineWatched(const TRect& cells) {
  if (SameCells(cells, watched)) return;
  const QRect before = OutlineArea(WatchedPixels(), WATCHED_OUTLINE_PIXELS);
  watched = cells;
  const QRect after = OutlineArea(WatchedPixels(), WATCHED_OUTLINE_PIXELS);
  // Only the outline moves: the drawing under it is current and is copied, not drawn again.
  drawnTiles.Mark(before.united(after), [this](const QRect& tile) { update(tile); });
}

void TCloseUpWin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeCanvas(size());
  CalculateVisibleRect();
  if (setUp) host.AdjustCloseUpFrame();
}

void TCloseUpWin::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!setUp) SetupWindow();
}

// --- mouse ---

TPoint TCloseUpWin::CellOf(const QMouseEvent* event) const { return ScreenToWorld(event->position().toPoint()); }

void TCloseUpWin::mousePressEvent(QMouseEvent* event) {
  TPoint cell = CellOf(event);
  if (event->button() == Qt::LeftButton) {
    mouseDown = 1;
    host.InsertAtPoint(cell);
  } else if (event->button() == Qt::RightButton) {
    host.SelectAtPoint(cell);
  }
}

void TCloseUpWin::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) mouseDown = 0;
}

void TCloseUpWin::mouseMoveEvent(QMouseEvent* event) {
  if (!mouseDown) return;
  TPoint cell = CellOf(event);
  host.DragAtPoint(cell, 0);
}

void TCloseUpWin::mouseDoubleClickEvent(QMouseEvent* event) {
  TPoint cell = CellOf(event);
  if (event->button() == Qt::LeftButton) host.SelectAtPoint(cell);
  else if (event->button() == Qt::RightButton) host.GoToWatchedOrg(1);
}
