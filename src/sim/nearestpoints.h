#pragma once
// Nearest point by city-block distance among a fixed set of points: a small 2-d tree.
#include <cstdint>
#include <vector>

#include "sim/types.h"

/// Built once from a set of points, then asked many times; holds copies of the points.
class TNearestPoints {
 public:
  /// Replaces the set.
  void Build(const std::vector<TPoint>& points);
  /// The smallest city-block distance from (x, y) to a point of the set when it is below
  /// `limit`, else `limit`.
  int Nearest(int x, int y, int limit) const;
  bool Empty() const { return nodes.empty(); }

 private:
  void Split(std::size_t begin, std::size_t end, int depth);
  void Search(std::size_t begin, std::size_t end, int depth, int x, int y, int& best) const;

  std::vector<TPoint> nodes;  // the median of each range at its middle, alternately by x and y
};
