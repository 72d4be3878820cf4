#pragma once
// Nearest point by city-block distance among a fixed set of points: the points sorted into
// square buckets, searched ring by ring outward from the asked point.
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
  bool Empty() const { return sorted.empty(); }

 private:
  int Column(int x) const;
  int Row(int y) const;
  void SearchBucket(int column, int row, int x, int y, int& best) const;

  int originX = 0;
  int originY = 0;
  int side = 1;  // cells per side of a bucket
  int columns = 0;
  int rows = 0;
  std::vector<uint32_t> firsts;  // where each bucket's points start in `sorted`, row by row; one more at the end
  std::vector<TPoint> sorted;    // the points, bucket by bucket
};
