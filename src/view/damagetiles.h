#pragma once
// Which parts of a window's canvas were drawn since its last paint, in tiles.
#include <QRect>
#include <QRegion>
#include <QSize>
#include <algorithm>
#include <vector>

/// The canvas of a window cut into square tiles, each marked once something is drawn in it.
/// Asking for a repaint per drawn cell made the window system's dirty region a union of
/// thousands of rectangles between two paints; per tile the union stays small.
class TDamageTiles {
 public:
  static constexpr int TILE = 32;  ///< pixels across a tile

  /// Starts afresh for a canvas of `size`, nothing marked.
  void Resize(QSize size) {
    columns_ = (std::max(size.width(), 1) + TILE - 1) / TILE;
    rows_ = (std::max(size.height(), 1) + TILE - 1) / TILE;
    marked_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), false);
  }
  /// Marks the tiles `r` touches; calls `newTile(tileRect)` for each that was not marked yet.
  template <class F>
  void Mark(const QRect& r, F&& newTile) {
    ForTiles(r, [&](int column, int row) {
      const std::size_t i = Index(column, row);
      if (marked_[i]) return;
      marked_[i] = true;
      newTile(QRect(column * TILE, row * TILE, TILE, TILE));
    });
  }
  /// True when every tile that `region` touches is marked.
  bool Covers(const QRegion& region) const {
    bool covered = true;
    for (const QRect& r : region) ForTiles(r, [&](int column, int row) { covered = covered && marked_[Index(column, row)]; });
    return covered;
  }
  /// Forgets every mark.
  void Clear() { std::fill(marked_.begin(), marked_.end(), false); }

 private:
  template <class F>
  void ForTiles(const QRect& r, F&& f) const {
    const QRect kept = r.intersected(QRect(0, 0, columns_ * TILE, rows_ * TILE));
    if (kept.isEmpty()) return;
    for (int row = kept.top() / TILE; row <= kept.bottom() / TILE; ++row)
      for (int column = kept.left() / TILE; column <= kept.right() / TILE; ++column) f(column, row);
  }
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  }

  int columns_ = 0;
  int rows_ = 0;
  std::vector<bool> marked_;
};
