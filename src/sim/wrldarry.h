#pragma once
// The world grid: one signed byte per cell, stored as one block, row by row.
#include <cstdint>
#include <vector>

/// Grid of cell codes. Points outside the grid read 0 and ignore writes,
/// so the world behaves as if surrounded by empty cells.
class TWorldArray {
 public:
  /// A grid of `width` x `height` cells, all 0.
  TWorldArray(int width, int height);

  /// Writes the cell when (x, y) lies on the grid; otherwise nothing. No display.
  void PutAtXY(int x, int y, signed char code) {
    if (Contains(x, y)) cells[Index(x, y)] = code;
  }
  /// The cell, or 0 outside the grid.
  signed char GetFromXY(int x, int y) const { return Contains(x, y) ? cells[Index(x, y)] : 0; }
  bool Contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }

  /// The cells row by row, for loops that have checked their bounds themselves.
  const signed char* Cells() const { return cells.data(); }

  int16_t width;   ///< columns; x+1 is east
  int16_t height;  ///< rows; y+1 is south

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
  std::vector<signed char> cells;
};
