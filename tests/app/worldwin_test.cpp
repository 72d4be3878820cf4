// The world window: colours at each scale, coordinates, scrolling and the close-up frame.
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "appfixture.h"
#include "view/worldwin.h"

namespace {

// Starts each test with a map of nothing but grass, so that a pixel of any other colour was put
// there by the test or by the close-up's outline. Tests change the grid or the scale, have the
// window paint, and read the result from its canvas.
class WorldWinTest : public TAppFixture {
 protected:
  void SetUp() override {
    Start();
    // The close-up's cells follow the installed fonts, and the world window outlines them: a
    // close-up of a fixed size, far from the cells the tests read, keeps its outline out of them
    // on any machine.
    win->CloseUpWin()->setFixedSize(CLOSEUP_PIXELS, CLOSEUP_PIXELS);
    win->SetCloseUpOrigin(FAR_CELL, FAR_CELL, 0);
    grid = win->World().pArray.get();
    // The border cells are overwritten too, so no wall is left on the map.
    for (int x = 0; x < grid->width; ++x)
      for (int y = 0; y < grid->height; ++y) grid->PutAtXY(x, y, CELL_GRASS);
  }
  TWorldWin& World() { return *win->WorldWin(); }
  // Reads the top left pixel of a cell, or one lying `inset` pixels further right and down. The
  // alpha byte is still in the result, so callers mask it off.
  QRgb PixelOf(int x, int y, int inset = 0) {
    const QPoint p = World().WorldToScreen(TPoint(x, y));
    return World().Canvas().pixel(p.x() + inset, p.y() + inset);
  }
  static constexpr int CLOSEUP_PIXELS = 120;
  static constexpr int FAR_CELL = 120;
  TWorldArray* grid = nullptr;
};

struct TColourCase {
  signed char code;
  QRgb colour;
};

class ColourTest : public WorldWinTest, public ::testing::WithParamInterface<std::tuple<double, TColourCase>> {};

TEST_P(ColourTest, CellIsDrawnInTheColourOfItsCode) {
  const auto [scale, c] = GetParam();
  win->scale = scale;
  // The whole block that shares a pixel at scale 1/2.
  for (int x = 4; x <= 5; ++x)
    for (int y = 6; y <= 7; ++y) grid->PutAtXY(x, y, c.code);
  World().Paint();
  // At scale 5 a paint leaves out the corner pixel of a cell, so the colour is read two pixels
  // further in.
  const int inset = scale == 5 ? 2 : 0;
  EXPECT_EQ(c.colour, PixelOf(4, 6, inset) & 0xFFFFFF) << int(c.code) << " at " << scale;
  // A cell is two pixels wide and high here, so its opposite corner must be filled as well.
  if (scale == 2) {
    const QPoint corner = World().WorldToScreen(TPoint(4, 6)) + QPoint(1, 1);
    EXPECT_EQ(c.colour, World().Canvas().pixel(corner) & 0xFFFFFF);
  }
}

// Four scales with eleven codes each make 44 cases.
INSTANTIATE_TEST_SUITE_P(
    Scales, ColourTest,
    ::testing::Combine(::testing::Values(0.5, 1.0, 2.0, 5.0),
                       ::testing::Values(TColourCase{CELL_WALL, 0x000000}, TColourCase{-3, 0x808080},
                                         TColourCase{CELL_GRASS, 0xC0C0C0}, TColourCase{CELL_EMPTY, 0xFFFFFF},
                                         TColourCase{2, 0x0000FF}, TColourCase{4, 0xFF0000},
                                         TColourCase{5, 0x00FF00}, TColourCase{6, 0xFFFF00},
                                         TColourCase{7, 0xFF00FF}, TColourCase{9, 0x000000},
                                         TColourCase{12, 0xC0C0C0})));

TEST_F(WorldWinTest, HalfScaleShowsTheLivingCellOfABlockElseItsLowestCode) {
  // Cells 10 and 11 in both directions share one pixel, and the single living cell among them
  // decides its colour. In the block at 60 two cells are empty and two are grass, and the grass
  // shows.
  win->scale = 0.5;
  grid->PutAtXY(10, 10, CELL_GRASS);
  grid->PutAtXY(11, 10, CELL_EMPTY);
  grid->PutAtXY(10, 11, CELL_EMPTY);
  grid->PutAtXY(11, 11, 4);
  grid->PutAtXY(60, 60, CELL_EMPTY);
  grid->PutAtXY(61, 61, CELL_EMPTY);
  World().Paint();
  EXPECT_EQ(0xFF0000u, PixelOf(10, 10) & 0xFFFFFF);
  EXPECT_EQ(0xC0C0C0u, PixelOf(60, 60) & 0xFFFFFF);
}

TEST_F(WorldWinTest, SingleCellsFromTheWorldAreDrawnWithoutARepaint) {
  // The code is drawn at once but not stored: the grid still holds grass afterwards, so the next
  // paint would draw grass again.
  win->ShowAtXY(8, 9, 5);
  EXPECT_EQ(0x00FF00u, PixelOf(8, 9) & 0xFFFFFF);
  EXPECT_EQ(CELL_GRASS, grid->GetFromXY(8, 9));
}

TEST_F(WorldWinTest, AtScaleFiveASingleCellAlsoSetsTheCornerPixelThatAPaintLeavesOut) {
  win->scale = 5;
  grid->PutAtXY(3, 4, 4);
  World().Paint();
  EXPECT_EQ(0xC0C0C0u, PixelOf(3, 4) & 0xFFFFFF);
  EXPECT_EQ(0xFF0000u, PixelOf(3, 4, 2) & 0xFFFFFF);
  win->ShowAtXY(3, 4, 4);
  EXPECT_EQ(0xFF0000u, PixelOf(3, 4) & 0xFFFFFF);
}

TEST_F(WorldWinTest, ScrollRangesFollowTheMapAndTheClientArea) {
  win->World().Resize(300, 200);
  World().SetScale(1);
  // At scale 1 the map takes 300 by 200 pixels. It fits the width of 400, giving a range of 0 and
  // not a negative one, while 200 - 150 leaves 50 to scroll down.
  World().AdjustScrollers(QSize(400, 150));
  EXPECT_EQ(0, World().horizontalScrollBar()->maximum());
  EXPECT_EQ(50, World().verticalScrollBar()->maximum());
}

TEST_F(WorldWinTest, ScrollRangesFitAWorldOfAnotherSizeOnceItIsInPlace) {
  struct Case {
    double scale;
    int side;
  };
  for (const Case& c : {Case{2, 100}, Case{5, 60}, Case{5, 150}, Case{2, 300}}) {
    win->scale = c.scale;
    World().SetScale(c.scale);
    // What loading a world file of another size does.
    win->World().Resize(c.side, c.side);
    const QSize client = World().viewport()->size();
    EXPECT_EQ(std::max(0, static_cast<int>(c.scale * c.side) - client.width()), World().horizontalScrollBar()->maximum())
        << c.scale << " " << c.side;
    EXPECT_EQ(std::max(0, static_cast<int>(c.scale * c.side) - client.height()), World().verticalScrollBar()->maximum())
        << c.scale << " " << c.side;
  }
}

TEST_F(WorldWinTest, ClickBeyondTheRightEdgeReachesTheLastColumn) {
  // Halves the map's width in pixels so that the right edge of the viewport can lie beyond it. The
  // click there has to be held to column w - 1, while pixel row 5 becomes cell row 5 / 0.5 = 10.
  win->scale = 0.5;
  World().Paint();
  const int w = grid->width;
  // In this mode a click writes the digit into the cell it hits, so the grid itself shows where
  // the click landed.
  win->insertMode = CM_INSERT_DIGIT;
  win->insertDigit = -5;
  QTest::mouseClick(World().viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(World().viewport()->width() - 1, 5));
  EXPECT_EQ(TPoint(w - 1, 10).x, World().ScreenToWorld(QPoint(World().viewport()->width() - 1, 5)).x);
  EXPECT_EQ(-5, grid->GetFromXY(w - 1, 10));
}

TEST_F(WorldWinTest, RightClickMovesTheCloseUpKeepingItOnTheGrid) {
  win->scale = 0.5;
  World().Paint();
  const TCellSize size = win->CloseUpSize();
  ASSERT_GT(size.cx, 0);
  // A null point would mean the widget's centre to QTest.
  QTest::mouseClick(World().viewport(), Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
  // Pixel (1, 1) is cell (2, 2) at half scale. A frame centred there would reach past the upper
  // left edges, so it is pushed back to start at 0.
  EXPECT_EQ(0, World().CloseUpFrame().left);
  EXPECT_EQ(0, World().CloseUpFrame().top);
  World().CentreFrameAround(TPoint(grid->width - 2, grid->height - 1), 1);
  const TRect f = World().CloseUpFrame();
  // The edges of the frame are inclusive: it ends on the last column and starts at width - cx,
  // which keeps its full size although the point lies nearly in the corner.
  EXPECT_EQ(grid->width - 1, f.right);
  EXPECT_EQ(grid->height - 1, f.bottom);
  EXPECT_EQ(grid->width - size.cx, f.left);
}

TEST_F(WorldWinTest, RightClickWithTheCloseUpOffMovesNothing) {
  // Places the frame well away from (5, 5), so that a click which still moved it would be noticed.
  World().CentreFrameAround(TPoint(50, 50), 1);
  const TRect before = World().CloseUpFrame();
  win->displayOptions.closeUpOff = 1;
  QTest::mouseClick(World().viewport(), Qt::RightButton, Qt::NoModifier, World().WorldToScreen(TPoint(5, 5)));
  EXPECT_EQ(before.left, World().CloseUpFrame().left);
  EXPECT_EQ(before.top, World().CloseUpFrame().top);
}

TEST_F(WorldWinTest, CloseUpFrameIsOutlinedInBlackAndErasedWhenMoved) {
  World().CentreFrameAround(TPoint(30, 30), 1);
  // A copy taken before the move, as the second check needs the old corner, which has to show
  // grass again once the outline has gone.
  const TRect f = World().CloseUpFrame();
  EXPECT_EQ(0x000000u, PixelOf(f.left, f.top) & 0xFFFFFF);
  World().CentreFrameAround(TPoint(60, 60), 1);
  EXPECT_EQ(0xC0C0C0u, PixelOf(f.left, f.top) & 0xFFFFFF);
}

}  // namespace
