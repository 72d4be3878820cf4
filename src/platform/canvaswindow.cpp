/*
 * Keeps the client area in an off-screen image and copies its changed parts to the screen at a
 * limited rate. Drawing goes through a TDC from ClientDC, which adds to `damage` when it is
 * destroyed. The single-shot timer then runs Flush, which does the waiting drawing first and hands
 * the damage to update, and paintEvent copies that part of the canvas. PaintNow instead redraws
 * the whole canvas.
 */
#include "platform/canvaswindow.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/outerplace.h"
#include "platform/platformconst.h"

namespace {

unsigned int KeysOf(const QInputEvent* event) {
  unsigned int keys = 0;
  if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

QPoint PointOf(const QMouseEvent* event) { return event->position().toPoint(); }

}  // namespace

TCanvasWindow::TCanvasWindow(TPlatform& platformRef, QWidget* parent, const std::string& title)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      platform(platformRef) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  screenTimer.setSingleShot(true);
  screenTimer.setInterval(SCREEN_PERIOD_MS);
  QObject::connect(&screenTimer, &QTimer::timeout, [this] { Flush(); });
  SetCaption(title);
}

TCanvasWindow::~TCanvasWindow() = default;

void TCanvasWindow::PlaceAt(const QRect& outer) { PlaceOuter(*this, outer); }

// A new canvas starts white, without the old drawing. An empty client area still gets one pixel,
// so there is an image to draw on.
void TCanvasWindow::FitCanvas() {
  if (canvas.size() == size()) return;
  canvas = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  canvas.fill(Qt::white);
}

TDC TCanvasWindow::ClientDC() {
  // The canvas must fit before the TDC is made, since the TDC keeps a raw pointer to its pixels.
  FitCanvas();
  Damaged();
  return TDC(canvas, font(), damage);
}

void TCanvasWindow::Damaged() {
  // A running timer is left alone, so steady drawing cannot put the update off: changes at 0 and
  // 20 ms both go out at 30.
  if (!screenTimer.isActive()) screenTimer.start();
}

void TCanvasWindow::DrawSoon() {
  if (drawingWaits) return;
  drawingWaits = true;
  Damaged();
}

void TCanvasWindow::Flush() {
  screenTimer.stop();
  if (drawingWaits) {
    // Cleared first, so that a DrawSoon from inside FlushDrawing counts as a new request.
    drawingWaits = false;
    FlushDrawing();
  }
  ToScreen();
}

void TCanvasWindow::ToScreen() {
  if (damage.isEmpty()) return;
  update(damage);
  damage = QRect();
}

void TCanvasWindow::SetCaption(const std::string& text) {
  if (text == caption && !caption.empty()) return;
  caption = text;
  platform.SetWindowText(this, text);
}

void TCanvasWindow::PaintNow() {
  drawingWaits = false;
  FitCanvas();
  canvas.fill(Qt::white);
  damage = rect();
  Damaged();
  Paint();
}

void TCanvasWindow::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect(), canvas, event->rect());
}

void TCanvasWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // While hidden or minimised nothing is drawn; showEvent and changeEvent catch up.
  if (Showing()) PaintNow();
}

void TCanvasWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PaintNow();
}

void TCanvasWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && Showing()) PaintNow();
}

void TCanvasWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) EvLButtonDown(KeysOf(event), PointOf(event));
  else if (event->button() == Qt::RightButton) EvRButtonDown(KeysOf(event), PointOf(event));
}

void TCanvasWindow::mouseMoveEvent(QMouseEvent* event) { EvMouseMove(KeysOf(event), PointOf(event)); }

void TCanvasWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a left double click is no press of its own.
  if (event->button() == Qt::RightButton) EvRButtonDblClk(KeysOf(event), PointOf(event));
}
