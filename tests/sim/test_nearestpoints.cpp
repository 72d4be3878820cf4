#include "sim/nearestpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

int BruteNearest(const std::vector<TPoint>& points, int x, int y, int limit) {
  int best = limit;
  for (const TPoint& p : points) best = std::min(best, std::abs(p.x - x) + std::abs(p.y - y));
  return best;
}

// Sets spread wide, crowded into a corner, on one line, and a single point; asked from on and
// around the set and far beyond it, with limits from 1 to beyond any distance.
TEST(NearestPointsTest, GivesTheNearestCityBlockDistanceBelowTheLimit) {
  struct TSet {
    int count, width, height;
  };
  const TSet sets[] = {{1, 1, 1}, {2, 2000, 2000}, {900, 2000, 2000}, {400, 40, 40}, {300, 3000, 1}, {50, 1, 500}};
  std::mt19937 rng(7);
  for (const TSet& set : sets) {
    SCOPED_TRACE(set.count);
    std::vector<TPoint> points;
    for (int i = 0; i < set.count; ++i)
      points.emplace_back(static_cast<int>(rng() % set.width) + 100, static_cast<int>(rng() % set.height) + 100);
    TNearestPoints nearest;
    nearest.Build(points);
    EXPECT_FALSE(nearest.Empty());
    for (int q = 0; q < 3000; ++q) {
      const int x = static_cast<int>(rng() % (set.width + 400));
      const int y = static_cast<int>(rng() % (set.height + 400));
      for (int limit : {1, 7, 45, 300, 65535}) {
        ASSERT_EQ(nearest.Nearest(x, y, limit), BruteNearest(points, x, y, limit)) << x << "," << y << " limit " << limit;
      }
    }
    // Every point of the set is at distance 0 from itself.
    for (const TPoint& p : points) ASSERT_EQ(nearest.Nearest(p.x, p.y, 10), 0);
  }
}

TEST(NearestPointsTest, AnEmptySetGivesTheLimitAndABuildReplacesTheSet) {
  TNearestPoints nearest;
  EXPECT_TRUE(nearest.Empty());
  EXPECT_EQ(nearest.Nearest(5, 5, 33), 33);
  nearest.Build({TPoint(10, 10)});
  EXPECT_EQ(nearest.Nearest(13, 14, 100), 7);
  nearest.Build({TPoint(50, 50)});
  EXPECT_EQ(nearest.Nearest(13, 14, 100), 73);
  nearest.Build({});
  EXPECT_TRUE(nearest.Empty());
  EXPECT_EQ(nearest.Nearest(50, 50, 9), 9);
}

}  // namespace
