#pragma once
// What the main window asks of the close-up window.
#include "platform/platform.h"
#include "sim/types.h"

class TWorldArray;

/// Size of the close-up in cells; 0 on either axis while the close-up is off.
struct TCellSize {
  int cx = 0;
  int cy = 0;
};

/// The close-up window as the main window and the world window see it. Owned by the main window.
class TCloseUpView {
 public:
  virtual ~TCloseUpView() = default;
  /// The platform window, for captions, cursors, showing and repainting.
  virtual TWindowHandle Handle() = 0;
  /// Cell (x, y) holds `code`; draw it if it is in view.
  virtual void ShowAtXY(int x, int y, signed char code) = 0;
  /// As ShowAtXY, with the shape variant 0..9 of a body segment.
  virtual void SmartShowAtXY(int x, int y, signed char code, unsigned char variant) = 0;
  /// Repaints the whole close-up now.
  virtual void Repaint() = 0;
  /// The cells the close-up shows, right and bottom included.
  virtual TRect CalculateVisibleRect() = 0;
  /// Puts cell (x, y) at the close-up's top-left corner; repaints when asked.
  virtual void SetOrigin(int x, int y, int repaint) = 0;
  /// The close-up's size in cells.
  virtual TCellSize Size() = 0;
  /// Places the window on the left half of the screen.
  virtual void Place() = 0;
  /// The world's grid was replaced.
  virtual void ChangeArray(const TWorldArray* array) = 0;
};
