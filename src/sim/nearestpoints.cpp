/*
 * Sorts a point set into buckets by counting, then answers distance queries from the asked point's
 * bucket outward. Build fixes the origin, bucket side and grid size that the lookups read, so it
 * has to run again when the points change. Nearest carries one running best through the buckets it
 * visits, and that value also decides when the rings stop.
 */
#include "sim/nearestpoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// About one point a bucket: a search then reads a few buckets of one or two points each.
constexpr int MIN_SIDE = 4;
constexpr int MAX_BUCKETS_PER_POINT = 2;
}  // namespace

void TNearestPoints::Build(const std::vector<TPoint>& points) {
  sorted.clear();
  firsts.clear();
  columns = rows = 0;
  if (points.empty()) return;
  int x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
  for (const TPoint& p : points) {
    x0 = std::min<int>(x0, p.x);
    x1 = std::max<int>(x1, p.x);
    y0 = std::min<int>(y0, p.y);
    y1 = std::max<int>(y1, p.y);
  }
  originX = x0;
  originY = y0;
  const double area = (static_cast<double>(x1 - x0) + 1) * (static_cast<double>(y1 - y0) + 1);
  // 100 points over 50 by 50 cells give ceil(sqrt(25)) = 5 cells a side, so 10 by 10 buckets.
  side = std::max(MIN_SIDE, static_cast<int>(std::ceil(std::sqrt(area / static_cast<double>(points.size())))));
  columns = (x1 - x0) / side + 1;
  rows = (y1 - y0) / side + 1;
  // Many points on one line would make a long thin box of too many buckets.
  while (static_cast<double>(columns) * rows > static_cast<double>(MAX_BUCKETS_PER_POINT) * points.size() + 16) {
    side *= 2;
    columns = (x1 - x0) / side + 1;
    rows = (y1 - y0) / side + 1;
  }
  firsts.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
  // Counting one slot late lets the running sum leave each bucket's start in its own slot: counts
  // 2, 0, 3 become 0, 2, 2, 5.
  for (const TPoint& p : points) ++firsts[static_cast<std::size_t>(Row(p.y)) * columns + Column(p.x) + 1];
  for (std::size_t b = 1; b < firsts.size(); ++b) firsts[b] += firsts[b - 1];
  sorted.resize(points.size());
  // Filling advances these cursors, so they are a copy: firsts must keep the starts.
  std::vector<uint32_t> next(firsts.begin(), firsts.end() - 1);
  for (const TPoint& p : points) sorted[next[static_cast<std::size_t>(Row(p.y)) * columns + Column(p.x)]++] = p;
}

// An asked point outside the box clamps to an edge bucket, and the ring distances still hold as
// lower bounds.
int TNearestPoints::Column(int x) const { return std::clamp((x - originX) / side, 0, columns - 1); }

int TNearestPoints::Row(int y) const { return std::clamp((y - originY) / side, 0, rows - 1); }

void TNearestPoints::SearchBucket(int column, int row, int x, int y, int& best) const {
  // Rings may reach past the grid's edge.
  if (column < 0 || column >= columns || row < 0 || row >= rows) return;
  const std::size_t b = static_cast<std::size_t>(row) * columns + column;
  for (uint32_t i = firsts[b]; i < firsts[b + 1]; ++i) {
    const int d = std::abs(sorted[i].x - x) + std::abs(sorted[i].y - y);
    if (d < best) best = d;
  }
}

int TNearestPoints::Nearest(int x, int y, int limit) const {
  int best = limit;
  if (sorted.empty()) return best;
  const int column = Column(x);
  const int row = Row(y);
  const int lastRing = std::max({column, columns - 1 - column, row, rows - 1 - row});
  SearchBucket(column, row, x, y, best);
  for (int r = 1; r <= lastRing; ++r) {
    // Every point of ring r lies more than (r - 1) bucket sides away in x or in y.
    if ((r - 1) * side + 1 >= best) break;
    for (int c = column - r; c <= column + r; ++c) {
      SearchBucket(c, row - r, x, y, best);
      SearchBucket(c, row + r, x, y, best);
    }
    // The two rows above already covered the corners.
    for (int k = row - r + 1; k <= row + r - 1; ++k) {
      SearchBucket(column - r, k, x, y, best);
      SearchBucket(column + r, k, x, y, best);
    }
  }
  return best;
}
