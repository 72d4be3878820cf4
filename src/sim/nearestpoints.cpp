#include "sim/nearestpoints.h"

#include <algorithm>
#include <cstdlib>

void TNearestPoints::Build(const std::vector<TPoint>& points) {
  nodes = points;
  Split(0, nodes.size(), 0);
}

void TNearestPoints::Split(std::size_t begin, std::size_t end, int depth) {
  if (end - begin < 2) return;
  const std::size_t middle = begin + (end - begin) / 2;
  std::nth_element(nodes.begin() + begin, nodes.begin() + middle, nodes.begin() + end,
                   [depth](const TPoint& a, const TPoint& b) { return depth % 2 ? a.y < b.y : a.x < b.x; });
  Split(begin, middle, depth + 1);
  Split(middle + 1, end, depth + 1);
}

int TNearestPoints::Nearest(int x, int y, int limit) const {
  int best = limit;
  Search(0, nodes.size(), 0, x, y, best);
  return best;
}

void TNearestPoints::Search(std::size_t begin, std::size_t end, int depth, int x, int y, int& best) const {
  if (begin >= end) return;
  const std::size_t middle = begin + (end - begin) / 2;
  const TPoint& p = nodes[middle];
  const int d = std::abs(p.x - x) + std::abs(p.y - y);
  if (d < best) best = d;
  const int gap = depth % 2 ? y - p.y : x - p.x;
  // The side holding the query first; the other only if it can still hold something nearer.
  if (gap < 0) {
    Search(begin, middle, depth + 1, x, y, best);
    if (-gap < best) Search(middle + 1, end, depth + 1, x, y, best);
  } else {
    Search(middle + 1, end, depth + 1, x, y, best);
    if (gap < best) Search(begin, middle, depth + 1, x, y, best);
  }
}
