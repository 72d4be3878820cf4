#pragma once
// The close-up window: a block of cells drawn large enough to see organisms segment by segment,
// as digits or as 24 x 24 pictures.
#include <QImage>
#include <QWidget>
#include <array>
#include <string>

#include "platform/platform.h"
#include "sim/types.h"
#include "view/cellhost.h"
#include "view/damagetiles.h"
#include "view/watchedoutline.h"
#include "view/pictures.h"

class TPlatform;
class TWorldArray;
struct TTestOptionsBuffer;

/// The ways of drawing the close-up, as the display options choose them.
enum class TCloseUpMode { Digital, Graphic, Abstract, Off };

/// The mode the display options select: the first of Digital, Graphic and Abstract that is set,
/// otherwise Off.
TCloseUpMode CloseUpModeOf(const TTestOptionsBuffer& options);
/// Sets the display options' close-up flags so that only `mode` is selected.
void SelectCloseUpMode(TTestOptionsBuffer& options, TCloseUpMode mode);

/// What Digital mode writes for cell `code`: nothing for an empty cell, otherwise the digit of
/// its absolute value. Codes beyond -9..9 write nothing, as they show an empty picture.
std::string DigitalText(signed char code);

/// Text of the box shown when a picture set cannot be loaded.
inline constexpr const char* PICTURE_ERROR_TEXT =
    "Error creating bitmaps - do not use graphical display for CloseUp Window. "
    "Check existence and names of BMP files";

/// What the close-up asks of the main window beyond the mouse actions. Calls come from mouse
/// handlers and from painting; ShowOrgsWithin answers by calling the close-up's SmartShowAtXY
/// (through the world's display) while a paint is under way, so it must not repaint the close-up
/// itself.
class TCloseUpHost : public TCellHost {
 public:
  /// Redraws every organism whose head lies less than 20 cells outside `block`.
  virtual void ShowOrgsWithin(TRect block) = 0;
  /// The close-up mode of the display options.
  virtual TCloseUpMode CloseUpMode() = 0;
  /// Changes the display options' close-up mode (to Digital, when a picture set fails).
  virtual void SetCloseUpMode(TCloseUpMode mode) = 0;
  /// The base directory the picture folders lie in.
  virtual const std::string& BaseDir() const = 0;
};

/// The close-up window, a top-level window on the left half of the screen. Cells are drawn into
/// an image of the client area, so that cells reported by the world never repaint the window;
/// any other repaint redraws the image from the grid. Mouse actions go to the host as cells.
/// The main window owns it; the host, the platform and the grid are only looked at and must
/// outlive it (the grid until ChangeArray replaces it).
class TCloseUpWin : public QWidget {
 public:
  /// `parent` keeps the window above the frame; `array` may be null.
  TCloseUpWin(TCloseUpHost& host, TPlatform& platform, QWidget* parent, const char* title,
              const TWorldArray* array);
  ~TCloseUpWin() override;

  // --- what the main window asks ---
  /// The platform window, for captions, cursors, showing and repainting.
  TWindowHandle Handle() { return this; }
  /// Draws cell (x, y) with `code`, plain.
  void ShowAtXY(int x, int y, signed char code);
  /// Draws cell (x, y) with `code` in the shape `variant`; nothing in Off mode.
  void SmartShowAtXY(int x, int y, signed char code, unsigned char variant);
  /// Redraws the whole window from the grid now.
  void Repaint();
  /// Recomputes and returns the cells shown: one more column and row than fit whole, kept on the grid.
  TRect CalculateVisibleRect();
  /// Puts cell (x, y) at the top-left corner, negative values becoming 0; repaints when asked.
  void SetOrigin(int x, int y, int repaint);
  /// Whole cells that fit: by the font's cell in Digital mode, by the pictures in the
  /// picture modes, none in Off mode.
  TCellSize Size();
  /// Outlines the cells `cells` of the watched organism over the drawing (NO_WATCHED_CELLS: none).
  void OutlineWatched(const TRect& cells);
  /// The world's grid was replaced.
  void ChangeArray(const TWorldArray* array) { pArray = array; }
  /// Places the window on the left half of the screen the platform reports.
  void Place();
  /// Places the window on the left half of the free screen area `available`.
  void Place(const QRect& available);

  // --- its own operations ---
  /// Once the window is first shown: places the world window's outline.
  void SetupWindow();
  /// The cell under a window point, kept on the grid.
  TPoint ScreenToWorld(QPoint point) const;
  /// Loads the picture set of the current picture mode; on failure shows a box, releases what
  /// was loaded and switches the host to Digital. Nothing outside the picture modes. Drawing in
  /// a picture mode loads its set by itself when it is not the one loaded.
  void InitDibs();
  /// Releases the pictures.
  void ClearDibs();
  /// Redraws the image of the client area from the grid (the organisms through the host).
  void Paint();

  int PicturesLoaded() const { return picturesLoaded; }
  int OriginX() const { return originX; }
  int OriginY() const { return originY; }
  TRect VisibleRect() const { return visibleRect; }
  int CellWidth() const { return cellWidth; }
  int CellHeight() const { return cellHeight; }
  /// What the client area shows, one pixel per device pixel (its ratio is the window's).
  const QImage& Canvas() const { return canvas; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int GridWidth() const;
  int GridHeight() const;
  bool InPictureMode();
  /// The set the current picture mode draws with.
  TPictureSet ModeSet();
  /// Loads the current mode's set unless it is loaded; true when it is.
  bool PicturesReady();
  bool LoadPicture(TPictureSet set, int n);
  void ReportPictureError();
  QRect CellRect(int x, int y, int cx, int cy) const;
  /// The pixels of the watched organism's cells, empty when none is watched.
  QRect WatchedPixels();
  void DrawDigit(int x, int y, signed char code);
  /// The cell of `code` in Digital mode, at the canvas's density.
  const QImage& DigitGlyph(signed char code);
  void DrawPicture(int x, int y, int picture);
  /// Picture `n` at the canvas's density.
  const QImage& ScaledPicture(int n);
  void Damaged(const QRect& r);
  void PaintDigits();
  void PaintPictures();
  QImage& PreparedCanvas();
  void ResizeCanvas(QSize size);
  TPoint CellOf(const QMouseEvent* event) const;

  TCloseUpHost& host;
  TPlatform& platform;
  const TWorldArray* pArray;
  TRect visibleRect;
  int mouseDown = 0;
  unsigned char cellWidth = 1;
  unsigned char cellHeight = 1;
  std::array<QImage, PICTURE_COUNT> pictures;
  /// The pictures scaled to a denser canvas, made as they are first drawn.
  std::array<QImage, PICTURE_COUNT> scaled;
  qreal scaledRatio = 1;
  /// The digits 0..9 and an empty cell as Digital mode draws them, made as they are first drawn.
  static constexpr std::size_t BLANK_GLYPH = 10;
  std::array<QImage, BLANK_GLYPH + 1> digitGlyphs;
  qreal glyphRatio = 0;
  int picturesLoaded = 0;
  TPictureSet loadedSet = TPictureSet::Default;
  int originX = 0;
  int originY = 0;

  QImage canvas;
  /// Cells drawn into the canvas since the last paint event: a paint of only these copies them.
  TDamageTiles drawnTiles;
  TRect watched = NO_WATCHED_CELLS;
  bool painting = false;
  bool inPaintEvent = false;
  bool setUp = false;
};
