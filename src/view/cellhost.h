#pragma once
// What a map of the world asks of the main window when the mouse acts on a cell.
#include "sim/types.h"

/// Size of the close-up in cells; 0 on either axis while the close-up is off.
struct TCellSize {
  int cx = 0;
  int cy = 0;
};

/// The mouse actions of the world and close-up windows, and what they ask after drawing. The
/// windows only look at their host, which must outlive them.
class TCellHost {
 public:
  virtual ~TCellHost() = default;
  /// Left button pressed on `cell`.
  virtual void InsertAtPoint(TPoint& cell) = 0;
  /// Mouse moved to `cell` with the left button down; `cluster` asks for a cluster of digits.
  virtual void DragAtPoint(TPoint& cell, int cluster) = 0;
  /// Selects the organism at or near `cell`.
  virtual void SelectAtPoint(TPoint& cell) = 0;
  /// Centres the close-up on the watched organism.
  virtual void GoToWatchedOrg(int redraw) = 0;
  /// Places the world window's outline of the close-up after the close-up's block changed.
  virtual void AdjustCloseUpFrame() = 0;
  /// Gives the close-up and world windows the cursor of the insert mode.
  virtual void ChooseCursor() = 0;
};
