#pragma once
// A top-level window whose client area is a canvas that it draws on itself, between paints as
// well as in them, with mouse handlers that receive the keys held.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <string>

#include "platform/dc.h"
#include "platform/platform.h"

/// The client area is kept in a canvas, so drawing between paints (a brain changing as time
/// runs) lasts, and the screen copies only what changed, at most SCREEN_PERIOD_MS apart. The
/// whole canvas is drawn afresh (Paint) when it is first shown, shown again, restored or
/// resized. Drawing that is cheaper done once per screen update than at every change can wait
/// for Flush. Captions go through the platform and are only set when they change.
class TCanvasWindow : public QWidget {
 public:
  /// How often drawn changes reach the screen at most.
  static constexpr int SCREEN_PERIOD_MS = 30;

  /// A pop-up with a caption, a sizing frame and minimise and maximise boxes, no system menu,
  /// kept above `parent` as its tool window. The platform must outlive the window.
  TCanvasWindow(TPlatform& platform, QWidget* parent, const std::string& title);
  ~TCanvasWindow() override;

  /// A device context on the client area; what it draws reaches the screen by the next update.
  TDC ClientDC();
  /// Does the drawing that waited, now, and passes the changes to the screen.
  void Flush();
  /// Sets the caption through the platform unless it already reads `text`.
  void SetCaption(const std::string& text);
  /// The caption as last set.
  const std::string& Caption() const { return caption; }
  /// True while drawing can be seen: shown and not minimised.
  bool Showing() const { return isVisible() && !isMinimized(); }
  /// What the client area shows.
  const QImage& Canvas() const { return canvas; }
  /// Places the window's outer rectangle, its frame included, at `outer` (see PlaceOuter).
  void PlaceAt(const QRect& outer);
  /// Clears the client area and draws it whole now, through Paint.
  void PaintNow();

 protected:
  /// Draws the whole client area, which was just cleared to white.
  virtual void Paint() = 0;
  /// Drawing that waited for the next screen update; nothing by default.
  virtual void FlushDrawing() {}
  /// Asks for FlushDrawing before the next screen update.
  void DrawSoon();

  // Mouse handlers; `keys` holds MK_SHIFT and MK_CONTROL as they are held.
  virtual void EvLButtonDown(unsigned int keys, QPoint point) { (void)keys; (void)point; }
  virtual void EvRButtonDown(unsigned int keys, QPoint point) { (void)keys; (void)point; }
  virtual void EvMouseMove(unsigned int keys, QPoint point) { (void)keys; (void)point; }
  virtual void EvRButtonDblClk(unsigned int keys, QPoint point) { (void)keys; (void)point; }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

  TPlatform& platform;

 private:
  void FitCanvas();
  void Damaged();
  void ToScreen();

  QImage canvas;
  QRect damage;
  QTimer screenTimer;
  bool drawingWaits = false;
  std::string caption;
};
