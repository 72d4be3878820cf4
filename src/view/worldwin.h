#pragma once
// The world window: the whole grid as a map at one of four scales, with the close-up frame.
#include <QAbstractScrollArea>
#include <QImage>

#include "sim/types.h"
#include "view/cellhost.h"
#include "view/damagetiles.h"
#include "view/watchedoutline.h"

class TPlatform;
class TWorldArray;

/// What the world window asks of the main window beyond the mouse actions.
class TWorldHost : public TCellHost {
 public:
  /// Pixels per cell as the display options set it: 0.5, 1, 2 or 5.
  virtual double Scale() = 0;
  /// True while the display options switch the close-up off.
  virtual bool CloseUpOff() = 0;
  /// The close-up's size in cells; 0 by 0 while the close-up is off.
  virtual TCellSize CloseUpSize() = 0;
  /// Moves the close-up's top-left cell to (x, y), repainting it when asked.
  virtual void SetCloseUpOrigin(int x, int y, int repaint) = 0;
  /// Makes `scale` (0.5, 1, 2 or 5) the display options' scale and the window's, and repaints.
  virtual void SetScale(double scale) = 0;
};

/// A scrollable top-level window on the right half of the screen. Cells are drawn into an image
/// of the client area, so that single cells reported by the world never repaint the window;
/// a paint of the whole client area redraws the image from the grid. Mouse actions go to the
/// host as cells. The main window owns it; the host, the platform and the grid are only looked
/// at and must outlive it.
class TWorldWin : public QAbstractScrollArea {
 public:
  /// `parent` also parents the window on the screen (it stays above the frame).
  TWorldWin(TWorldHost& host, TPlatform& platform, QWidget* parent, const char* title,
            const TWorldArray* array);

  /// Computes the visible cells and the scroll ranges once the window has its size.
  void SetupWindow();
  /// Places the window on the right half of the screen the platform reports.
  void Place();
  /// Places the window on the right half of the free screen area `available`.
  void Place(const QRect& available);
  /// Draws cell (x, y) with `code`, which need not be the grid's.
  void ShowAtXY(int x, int y, signed char code);
  /// Draws cell (x, y) with the grid's code.
  void ShowAtXY(int x, int y);
  /// Redraws the whole client area from the grid, with the close-up frame.
  void Paint();
  /// The window point of a cell's top-left pixel.
  QPoint WorldToScreen(TPoint cell) const;
  /// The cell under a window point, kept on the grid.
  TPoint ScreenToWorld(QPoint point) const;
  /// Recomputes and returns the cells the client area shows.
  TRect CalculateVisibleRect();
  /// Scroll ranges, page sizes and line steps for a client area of `client`.
  void AdjustScrollers(QSize client);
  /// Moves the close-up so that `cell` is at its centre.
  void CentreFrameAround(TPoint cell, int redraw);
  void ShowCloseUpFrame();
  void HideCloseUpFrame();
  /// Outlines the cells `cells` of the watched organism over the map (NO_WATCHED_CELLS: none).
  void OutlineWatched(const TRect& cells);
  TRect WatchedCells() const { return watched; }

  /// Looks at `array` from now on, with scroll ranges that fit its size.
  void SetArray(const TWorldArray* array);
  void SetScale(double s) { scale = s; }
  double Scale() const { return scale; }
  TRect VisibleRect() const { return visibleRect; }
  TRect CloseUpFrame() const { return closeUpFrame; }
  void SetCloseUpFrame(TRect r) { closeUpFrame = r; }
  /// What the client area shows.
  const QImage& Canvas() const { return canvas; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  /// The wheel zooms through the four scales, keeping the cell under the pointer in place.
  void wheelEvent(QWheelEvent* event) override;

 private:
  /// The pixels of the watched organism's cells on the map, empty when none is watched.
  QRect WatchedPixels() const;
  void ZoomAround(QPoint pointer, int steps);
  void ScrollTo(int x, int y);
  int GridWidth() const;
  int GridHeight() const;
  int XPos() const;
  int YPos() const;
  signed char MergedCode(int x, int y) const;
  void DrawCellAt(QPoint p, signed char code);
  void DrawMapCell(int x, int y, signed char code);
  void DrawFrameOutline(QRgb colour);
  void RedrawAround(int x, int y);
  void ResizeCanvas(QSize size);
  TPoint CellOf(const QMouseEvent* event) const;

  const TWorldArray* pArray;
  TWorldHost& host;
  TPlatform& platform;
  TRect visibleRect;
  int mouseDown = 0;
  TRect closeUpFrame;
  double scale;
  QImage canvas;
  /// Where cells were drawn since the last paint.
  TDamageTiles damage;
  TRect watched = NO_WATCHED_CELLS;
  /// Dragging with the middle button pans the map: where the drag began, and the scroll then.
  bool panning = false;
  QPoint panFrom;
  QPoint panScroll;
  int wheelSteps = 0;
};
