/*
 * Checks the grid of cells by itself, then the world that writes through it, resizes it and walls
 * its border. A write through the world stores a code in the grid and, when allowed, reports the
 * change to the display, here a recorder whose list the tests read. Writing straight to the
 * world's array skips that report, so tests prepare cells that way. Coordinates beyond the grid
 * are valid input throughout: reads give 0 and writes vanish. The last two tests compare the
 * searches for living segments with a plain geometric rule, for one occupied cell at a time.
 */
#include "sim/wrldarry.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "files/extworld.h"
#include "world_fixtures.h"

namespace {

// Counts the cells holding exactly this code, sign included; each comparison adds 1 or 0.
int CountCells(const TWorld& world, signed char code) {
  int n = 0;
  for (int y = 0; y < world.Height(); ++y)
    for (int x = 0; x < world.Width(); ++x) n += world.GetFromXY(x, y) == code;
  return n;
}

TEST(WrldArrayTest, PointsOutsideReadEmptyAndNeverAliasAnotherCell) {
  TWorldArray grid(4, 3);
  // With rows stored one after another and no bounds check, (4, 0) would land on (0, 1) and (-1,
  // 1) on (3, 0). The loop after the writes looks for such strays in the whole grid.
  const TPoint outside[] = {{-1, 1}, {4, 0}, {0, 3}, {-1, -1}, {4, 2}, {3, -1}};
  for (const TPoint& p : outside) {
    grid.PutAtXY(p.x, p.y, -5);
    EXPECT_EQ(grid.GetFromXY(p.x, p.y), 0) << p.x << "," << p.y;
  }
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(grid.GetFromXY(x, y), 0) << x << "," << y;
}

// The grid is not square, so swapped coordinates would show: (3, 0) would become (0, 3), which
// lies outside.
TEST(WrldArrayTest, CellsAreAddressedByColumnThenRow) {
  TWorldArray grid(4, 3);
  grid.PutAtXY(3, 0, -2);
  grid.PutAtXY(0, 2, 6);
  EXPECT_EQ(grid.GetFromXY(3, 0), -2);
  EXPECT_EQ(grid.GetFromXY(0, 2), 6);
  EXPECT_EQ(grid.GetFromXY(0, 1), 0);
}

// A negative width becomes 0, and the empty grid still accepts reads and writes.
TEST(WrldArrayTest, NegativeSizeHoldsNoCells) {
  TWorldArray grid(-3, 5);
  EXPECT_EQ(grid.width, 0);
  grid.PutAtXY(0, 0, -1);
  EXPECT_EQ(grid.GetFromXY(0, 0), 0);
}

// One write through the world and its outcome: the code left in the cell and how many changes, 0
// or 1, reach the display.
struct TPutCase {
  signed char code;
  int show;
  int16_t showChanges;
  unsigned char variant;
  signed char expectedCell;
  int expectedShows;
};

TEST(WorldPutTest, WritesAndShowsAsAsked) {
  // Showing needs both show and showChanges, but the cell is written without either. Codes 7 and 8
  // are neither stored nor shown.
  const TPutCase cases[] = {
      {-1, 1, 1, PLAIN_VARIANT, -1, 1},  // plain
      {3, 1, 1, 4, 3, 1},                // a segment with its shape
      {-1, 0, 1, PLAIN_VARIANT, -1, 0},  // not to be shown
      {-1, 1, 0, PLAIN_VARIANT, -1, 0},  // fast forward
      {9, 1, 1, PLAIN_VARIANT, 9, 1},    // a spore
      {7, 1, 1, PLAIN_VARIANT, -3, 0},   // bends occupy no cell
      {8, 1, 1, 2, -3, 0},
  };
  for (const TPutCase& c : cases) {
    // The casts make the codes print as numbers; a signed char would be streamed as a character.
    SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " show " << c.show << " changes "
                                    << c.showChanges << " variant " << int(c.variant));
    TWorld world(5, 5);
    TRecordingGui gui;
    world.pGui = &gui;
    world.showChanges = c.showChanges;
    // Filled beforehand, so that a write left out (still -3) differs from one that empties the
    // cell (0).
    world.pArray->PutAtXY(2, 3, -3);
    world.PutAtXY(2, 3, c.code, c.show, c.variant);
    EXPECT_EQ(world.GetFromXY(2, 3), c.expectedCell);
    // Must stop the test on a mismatch, since shown[0] is read next.
    ASSERT_EQ(static_cast<int>(gui.shown.size()), c.expectedShows);
    if (c.expectedShows) {
      EXPECT_EQ(gui.shown[0].x, 2);
      EXPECT_EQ(gui.shown[0].y, 3);
      EXPECT_EQ(gui.shown[0].code, c.code);
      EXPECT_EQ(gui.shown[0].variant, c.variant);
    }
  }
}

// On a 5 x 5 grid the valid coordinates end at 4, so x = 5 is the first column outside. All 25
// cells stay empty.
TEST(WorldPutTest, NothingBeyondTheGridIsWrittenOrShown) {
  TWorld world(5, 5);
  TRecordingGui gui;
  world.pGui = &gui;
  world.PutAtXY(5, 0, -1, 1, PLAIN_VARIANT);
  world.PutAtXY(0, -1, 3, 1, 2);
  EXPECT_TRUE(gui.shown.empty());
  EXPECT_EQ(CountCells(world, 0), 25);
}

// No display is attached here; writing must still store the cell and hiding must do no harm.
TEST(WorldPutTest, RunsWithoutDisplay) {
  TWorld world(5, 5);
  world.PutAtXY(1, 1, -4, 1, PLAIN_VARIANT);
  world.HideAtXY(1, 1);
  EXPECT_EQ(world.GetFromXY(1, 1), -4);
}

// Hiding concerns the display alone: it is sent code 0 in the plain variant while the grid keeps
// its 4.
TEST(WorldPutTest, HideShowsEmptyButKeepsTheCell) {
  TWorld world(5, 5);
  TRecordingGui gui;
  world.pGui = &gui;
  world.pArray->PutAtXY(1, 2, 4);
  world.HideAtXY(1, 2);
  EXPECT_EQ(world.GetFromXY(1, 2), 4);
  ASSERT_EQ(gui.shown.size(), 1u);
  EXPECT_EQ(gui.shown[0].code, 0);
  EXPECT_EQ(gui.shown[0].variant, PLAIN_VARIANT);
}

// Cells are not carried over: (1, 1) lies within the new size too, yet all 4 x 3 = 12 cells read
// empty.
TEST(WorldResizeTest, InstallsAnEmptyGridOfTheNewSize) {
  TWorld world(6, 6);
  TRecordingGui gui;
  world.pGui = &gui;
  world.pArray->PutAtXY(1, 1, -2);
  EXPECT_EQ(world.Resize(4, 3), 1);
  EXPECT_EQ(world.Width(), 4);
  EXPECT_EQ(world.Height(), 3);
  EXPECT_EQ(CountCells(world, 0), 12);
  EXPECT_EQ(gui.arrayChanges, 1);

  // A body still listing a cell beyond the new bounds is drawn only where the grid reaches.
  gui.shown.clear();
  // (5, 5) fitted the old 6 x 6 grid but not the new one, while (3, 2) is the new last corner.
  world.PutAtXY(5, 5, 1, 1, PLAIN_VARIANT);
  world.PutAtXY(3, 2, 1, 1, PLAIN_VARIANT);
  ASSERT_EQ(gui.shown.size(), 1u);
  EXPECT_EQ(gui.shown[0].x, 3);
}

// Resizing to nothing still returns 1 but leaves the array pointer null, so writes, reads and
// whole moments have to work without a grid.
TEST(WorldResizeTest, ZeroSizeLeavesNoGridAndTheWorldStillRuns) {
  TWorld world(6, 6);
  EXPECT_EQ(world.Resize(0, 6), 1);
  EXPECT_EQ(world.pArray, nullptr);
  world.PutAtXY(0, 0, -1, 1, PLAIN_VARIANT);
  EXPECT_EQ(world.GetFromXY(0, 0), 0);
  world.climate = 500;
  world.climateMode = CLIMATE_FIXED;
  for (int i = 0; i < 50; ++i) world.ProcessOneMoment(0);
  EXPECT_EQ(world.moment, 50u);
}

// A 3 x 3 world has 8 border cells around a single inner one, which keeps its -4 both when the
// wall goes up and when it comes down.
TEST(WorldFrameNinesTest, WallsTheBorderAndTakesItAway) {
  TExtWorld world(3, 3);
  world.pArray->PutAtXY(1, 1, -4);
  EXPECT_EQ(world.FrameNines(1), 1);
  EXPECT_EQ(CountCells(world, CELL_WALL), 8);
  EXPECT_EQ(world.GetFromXY(1, 1), -4);
  EXPECT_EQ(world.FrameNines(0), 1);
  EXPECT_EQ(CountCells(world, 0), 8);
  EXPECT_EQ(world.GetFromXY(1, 1), -4);
}

// Three different codes lie on the border and one inside. Of the 20 cells 19 end up empty, and the
// attached recorder hears of none of it.
TEST(WorldFrameNinesTest, SwitchingOffEmptiesTheBorderWhateverItHeldWithoutDisplay) {
  TExtWorld world(5, 4);
  TRecordingGui gui;
  world.pGui = &gui;
  world.pArray->PutAtXY(0, 2, -1);
  world.pArray->PutAtXY(4, 3, 3);
  world.pArray->PutAtXY(2, 0, 9);
  world.pArray->PutAtXY(2, 2, -1);
  world.FrameNines(0);
  EXPECT_EQ(CountCells(world, 0), 19);
  EXPECT_EQ(world.GetFromXY(2, 2), -1);
  EXPECT_TRUE(gui.shown.empty());
}

// The 3 x 3 block around a point, inside the grid and where it reaches beyond: every cell of a
// small grid holding one code, asked from every point on it and one step beyond it.
TEST(WorldArrayTest, LivingAroundSeesALivingSegmentInTheBlockOnly) {
  for (signed char code : {static_cast<signed char>(3), static_cast<signed char>(-3), CELL_GRASS}) {
    for (int cx = 0; cx < 6; ++cx) {
      for (int cy = 0; cy < 5; ++cy) {
        TWorldArray grid(6, 5);
        grid.PutAtXY(cx, cy, code);
        // From x = -1 the block still reaches column 0, from x = -2 it misses the grid altogether;
        // the far sides are covered the same way.
        for (int x = -2; x <= 7; ++x) {
          for (int y = -2; y <= 6; ++y) {
            // At most one step away in both directions, diagonals and the point itself included.
            const bool near = std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1;
            EXPECT_EQ(grid.LivingAround(x, y), near && code > 0)
                << int(code) << " at " << cx << "," << cy << " asked at " << x << "," << y;
          }
        }
      }
    }
  }
}

// A box on the grid, across its edges and wholly beyond it, against one code in every cell of
// a small grid: wide rows are read in steps, so the cells at both ends of a row count too.
TEST(WorldArrayTest, LivingInBoxSeesALivingSegmentInTheBoxOnly) {
  // Corners of a box, both ends included.
  struct TBox {
    int x0, y0, x1, y1;
  };
  // In order: the whole grid, across the upper left corner, a single cell, across the right and
  // bottom edges, wholly to the left, and wholly to the right from column 40, the first one
  // outside.
  const TBox boxes[] = {{0, 0, 39, 4}, {-3, -2, 2, 1}, {5, 1, 5, 1}, {17, 2, 45, 9}, {-9, -9, -1, 20}, {40, 0, 50, 4}};
  for (signed char code : {static_cast<signed char>(3), static_cast<signed char>(-3), CELL_GRASS}) {
    for (int cx = 0; cx < 40; ++cx) {
      for (int cy = 0; cy < 5; ++cy) {
        // A fresh grid for every position leaves just one occupied cell, so a wrong answer points
        // to that cell.
        TWorldArray grid(40, 5);
        grid.PutAtXY(cx, cy, code);
        for (const TBox& b : boxes) {
          const bool inside = cx >= b.x0 && cx <= b.x1 && cy >= b.y0 && cy <= b.y1;
          EXPECT_EQ(grid.LivingInBox(b.x0, b.y0, b.x1, b.y1), inside && code > 0)
              << int(code) << " at " << cx << "," << cy << " box " << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1;
        }
      }
    }
  }
}

}  // namespace
