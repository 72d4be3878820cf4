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

  /// Whether a living segment (a code above 0) lies in the 3 x 3 block around (x, y).
  bool LivingAround(int x, int y) const {
    if (x >= 1 && y >= 1 && x + 1 < width && y + 1 < height) {
      // Wholly on the grid: three runs of three cells, read without a bounds test each.
      const signed char* row = cells.data() + Index(x - 1, y - 1);
      for (int j = 0; j < 3; ++j, row += width)
        if (row[0] > 0 || row[1] > 0 || row[2] > 0) return true;
      return false;
    }
    for (int i = x - 1; i <= x + 1; ++i)
      for (int j = y - 1; j <= y + 1; ++j)
        if (GetFromXY(i, j) > 0) return true;
    return false;
  }

  /// Whether a living segment lies in the box from (x0, y0) to (x1, y1), corners included; the
  /// part beyond the grid holds none.
  bool LivingInBox(int x0, int y0, int x1, int y1) const;

  /// The cells row by row, for loops that have checked their bounds themselves.
  const signed char* Cells() const { return cells.data(); }

  int16_t width;   ///< columns; x+1 is east
  int16_t height;  ///< rows; y+1 is south

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
  std::vector<signed char> cells;
};
