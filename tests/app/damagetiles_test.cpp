#include "view/damagetiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DamageTiles, EachTileAsksForItsRepaintOnceUntilCleared) {
  TDamageTiles tiles;
  tiles.Resize(QSize(100, 70));  // 4 x 3 tiles, the last ones cut by the canvas
  std::vector<QRect> asked;
  const auto ask = [&](const QRect& tile) { asked.push_back(tile); };
  tiles.Mark(QRect(1, 1, 5, 5), ask);
  tiles.Mark(QRect(20, 20, 5, 5), ask);                  // same tile
  tiles.Mark(QRect(30, 30, 5, 5), ask);                  // straddles four tiles, one marked
  tiles.Mark(QRect(200, 200, 5, 5), ask);                // off the canvas
  EXPECT_EQ(asked, (std::vector<QRect>{QRect(0, 0, 32, 32), QRect(32, 0, 32, 32), QRect(0, 32, 32, 32),
                                       QRect(32, 32, 32, 32)}));
  EXPECT_TRUE(tiles.Covers(QRegion(QRect(0, 0, 64, 64))));
  EXPECT_FALSE(tiles.Covers(QRegion(QRect(60, 60, 10, 5))));  // reaches an unmarked tile
  tiles.Clear();
  EXPECT_FALSE(tiles.Covers(QRegion(QRect(1, 1, 2, 2))));
  tiles.Mark(QRect(1, 1, 5, 5), ask);
  EXPECT_EQ(asked.size(), 5u);
}

}  // namespace
