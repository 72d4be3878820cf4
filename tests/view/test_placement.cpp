// Where the close-up and world windows go on screens of several sizes and origins.
#include <gtest/gtest.h>

#include <QRect>
#include <cstdlib>

#include "view/placement.h"

namespace {

constexpr int CAPTION = 20;

struct TScreenCase {
  const char* name;
  QRect available;
};

class PlacementTest : public ::testing::TestWithParam<TScreenCase> {};

TEST_P(PlacementTest, CloseUpTakesTheLeftHalfAndTheWorldTheRightBelowTheBars) {
  const QRect a = GetParam().available;
  const TWindowPlacement p = PlaceOnScreen(a, CAPTION);
  EXPECT_TRUE(a.contains(p.closeUp)) << GetParam().name;
  EXPECT_TRUE(a.contains(p.world)) << GetParam().name;
  EXPECT_EQ(a.left(), p.closeUp.left());
  // Side by side, neither covering the other, together as wide as the screen (to a pixel).
  EXPECT_EQ(p.closeUp.right() + 1, p.world.left());
  EXPECT_LE(a.right() - p.world.right(), 1);
  EXPECT_LE(std::abs(p.closeUp.width() - p.world.width()), 1);
  // Below the frame's caption and tool bar, above its status bar.
  EXPECT_EQ(p.closeUp.top(), p.world.top());
  EXPECT_EQ(p.closeUp.height(), p.world.height());
  EXPECT_GE(p.world.top() - a.top(), CAPTION + 30);
  EXPECT_GE(a.bottom() - p.world.bottom(), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementTest,
    ::testing::Values(TScreenCase{"1920 x 1080", QRect(0, 0, 1920, 1080)},
                      TScreenCase{"1024 x 768 beside a dock", QRect(64, 0, 960, 768)},
                      TScreenCase{"800 x 600 below a panel", QRect(0, 28, 800, 572)},
                      TScreenCase{"odd width", QRect(0, 0, 1365, 768)}));

TEST(TinyScreenPlacementTest, ATinyScreenStillLeavesTheCloseUpOnePicture) {
  const TWindowPlacement p = PlaceOnScreen(QRect(0, 0, 30, 60), CAPTION);
  EXPECT_GE(p.closeUp.width(), PICTURE_SIZE);
  EXPECT_GE(p.closeUp.height(), PICTURE_SIZE);
  EXPECT_GE(p.world.height(), 1);
}

}  // namespace
