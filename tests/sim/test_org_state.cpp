/*
 * Checks how a single organism reports its state and draws itself, without running the simulation.
 * The fixture gives each test a 30 by 30 world whose display is a recorder, so a test can compare
 * both the cells left in the grid and the draw calls made. Organisms are built outside the world's
 * list by appending segment types to the skeleton and writing coordinates straight into the
 * segments, which allows folded, torn or half-grown bodies. Setting coordinates leaves the grid
 * untouched, so a test that needs the body in the cells calls Appear or writes them itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sim/errors.h"
#include "sim/org.h"
#include "sim/world.h"

namespace {

// Records the shape variant of each cell drawn with display.
class ShapeRecorder : public TBugGui {
 public:
  struct Draw { int x, y; signed char code; unsigned char variant; };
  void ShowAtXY(int x, int y, signed char code) override { draws.push_back({x, y, code, PLAIN_VARIANT}); }
  void SmartShowAtXY(int x, int y, signed char code, unsigned char variant) override {
    draws.push_back({x, y, code, variant});
  }
  // Variant of the first draw of cell (x, y), or -1.
  int VariantAt(int x, int y) const {
    // The first match counts because a cell can be drawn more than once, by a signal segment or by
    // a body folded onto itself.
    for (const Draw& d : draws) {
      if (d.x == x && d.y == y) return d.variant;
    }
    return -1;
  }
  std::vector<Draw> draws;
};

struct Cell { int x, y; unsigned char type; };

class OrgStateTest : public ::testing::Test {
 protected:
  // The world holds a plain pointer to the recorder. Since gui is declared before world, it is
  // destroyed after it and the pointer stays valid for the world's whole life.
  OrgStateTest() { world.pGui = &gui; }

  // A fully grown organism whose positions lie on the given cells, in chain order.
  std::unique_ptr<TOrganism> Org(const std::vector<Cell>& cells) {
    // The caller owns the result and must drop it before the fixture's world goes, as the organism
    // points back to that world.
    auto org = std::make_unique<TOrganism>(&world);
    for (const Cell& c : cells) EXPECT_EQ(org->pSkeleton->append(c.type), 1);
    // Appending sets the full length; the grown length is raised to match here, and tests that
    // want a juvenile lower it again afterwards.
    org->pSkeleton->current_length = org->pSkeleton->length;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      TSkelSegment* seg = org->pSkeleton->GetSegment(static_cast<int>(i));
      seg->x = static_cast<int16_t>(cells[i].x);
      seg->y = static_cast<int16_t>(cells[i].y);
    }
    return org;
  }

  // A spore: the untouched placeholder at (x, y).
  std::unique_ptr<TOrganism> Spore(int x, int y) {
    auto org = std::make_unique<TOrganism>(&world);
    org->Head()->x = static_cast<int16_t>(x);
    org->Head()->y = static_cast<int16_t>(y);
    return org;
  }

  // Marks the death first and then frees the skeleton, giving the one state in which a missing
  // skeleton is allowed.
  static void Kill(TOrganism& org) {
    org.stage = DEAD;
    org.pSkeleton.reset();
  }

  // Row by row copy of all cells, for comparing the grid before and after a call.
  std::vector<signed char> Grid() const {
    std::vector<signed char> cells;
    for (int y = 0; y < world.Height(); ++y)
      for (int x = 0; x < world.Width(); ++x) cells.push_back(world.GetFromXY(x, y));
    return cells;
  }

  ShapeRecorder gui;
  TWorld world{30, 30};
};

TEST_F(OrgStateTest, NewOrganismIsAnUnplacedSpore) {
  TOrganism org(&world);
  EXPECT_TRUE(org.IsSpore());
  // A spore's single position is its whole length, so the test for adulthood, grown length against
  // full length, already holds.
  EXPECT_TRUE(org.IsAdult()) << "length 1 counts as fully grown";
  EXPECT_FALSE(org.IsJuvenile());
  EXPECT_FALSE(org.IsDead());
  EXPECT_EQ(org.CurrentLength(), 1);
  char name[NAME_SIZE];
  org.GetName(name);
  EXPECT_STREQ(name, "Spore");
  EXPECT_EQ(org.metab, 10000);
  EXPECT_EQ(org.energy, 500);
  EXPECT_EQ(org.rest, 500);
  EXPECT_EQ(org.friendliness, -10);
  EXPECT_EQ(org.dropDigit, -1);
  EXPECT_EQ(org.moveDirection, RIGHT);
  EXPECT_EQ(org.stage, 1);
  EXPECT_EQ(org.crowded, 1);
  for (unsigned char s : org.signal) EXPECT_EQ(s, 5);
  EXPECT_NE(org.pGenome, nullptr);
  EXPECT_TRUE(org.pGenome->IsEmpty());
  EXPECT_EQ(org.pNeuron, nullptr);
  EXPECT_EQ(org.pWorld, &world);
}

// The world's watch is a raw pointer, so an organism that is destroyed while watched must clear it
// or leave it dangling. Destroying another one must not disturb it.
TEST_F(OrgStateTest, DestructionClearsOnlyItsOwnWatch) {
  auto watched = std::make_unique<TOrganism>(&world);
  auto other = std::make_unique<TOrganism>(&world);
  world.pWatchedOrg = watched.get();
  other.reset();
  EXPECT_EQ(world.pWatchedOrg, watched.get());
  watched.reset();
  EXPECT_EQ(world.pWatchedOrg, nullptr);
  // Its destructor runs at the end of this test and has to cope with the null world.
  TOrganism detached(nullptr);  // some owners build organisms with no world
}

TEST_F(OrgStateTest, NamesAreBoundedAndClearedNamesReadUnnamed) {
  TOrganism org(&world);
  char out[NAME_SIZE];
  org.ClearName();
  org.GetName(out);
  EXPECT_STREQ(out, "Unnamed");

  const std::string longName(70, 'q');
  org.SetName(longName.c_str());
  org.GetName(out);
  // A name that is too long is cut to NAME_SIZE - 1 characters, which leaves room for the
  // terminator.
  EXPECT_EQ(std::string(out), longName.substr(0, NAME_SIZE - 1));

  org.SetName("bob");
  EXPECT_STREQ(org.name, "bob");
  // Index 3 is the terminator of "bob"; the bytes after it held 'q' from the long name and must be
  // zero as well.
  for (int i = 3; i < NAME_SIZE; ++i) EXPECT_EQ(org.name[i], '\0') << "no remnant of the longer name";
}

TEST_F(OrgStateTest, LifeStages) {
  auto juvenile = Org({{5, 5, 3}, {5, 6, 3}, {5, 7, 3}});
  // Grown length 1 of 3 makes a juvenile. It is no spore, although it has a single grown position
  // like one, because its skeleton has more to grow.
  juvenile->pSkeleton->current_length = 1;
  EXPECT_FALSE(juvenile->IsSpore());
  EXPECT_TRUE(juvenile->IsJuvenile());
  EXPECT_FALSE(juvenile->IsAdult());

  juvenile->pSkeleton->current_length = 3;
  EXPECT_TRUE(juvenile->IsAdult());
  EXPECT_FALSE(juvenile->IsJuvenile());

  auto spore = Spore(3, 3);
  // Having no metab left already counts as dead although the stage is unchanged, so IsSpore turns
  // false before any cull.
  spore->metab = 0;  // starved to death, not yet culled
  EXPECT_FALSE(spore->IsSpore());
  Kill(*spore);
  EXPECT_FALSE(spore->IsAdult());
  EXPECT_FALSE(spore->IsJuvenile());
}

TEST_F(OrgStateTest, IsAtXYFindsGrownPositionsOnly) {
  // 3 at (10,5), a bend on its cell, then 3 at (10,6) and an ungrown 3 at (10,7).
  auto org = Org({{10, 5, 3}, {10, 5, 7}, {10, 6, 3}, {10, 7, 3}});
  // Three of the four positions are grown, so the last one, at (10, 7), must stay invisible to the
  // lookup.
  org->pSkeleton->current_length = 3;
  EXPECT_EQ(org->IsAtXY(10, 5), org->pSkeleton->GetSegment(0)) << "first position on the cell wins";
  EXPECT_EQ(org->IsAtXY(10, 6), org->pSkeleton->GetSegment(2));
  EXPECT_EQ(org->IsAtXY(10, 7), nullptr) << "not grown yet";
  EXPECT_EQ(org->IsAtXY(11, 5), nullptr);
  EXPECT_EQ(org->IsAtXY(25, 25), nullptr);

  // A bend lying on a cell of its own is found too (stale layout).
  org->pSkeleton->GetSegment(1)->x = 11;
  EXPECT_EQ(org->IsAtXY(11, 5), org->pSkeleton->GetSegment(1));
}

// A segment on the point itself beats one beside it, and one beside it beats one diagonal to it,
// whatever their order in the chain. At (11, 11) the head comes first in the chain but is
// diagonal, so the eye directly above the point wins.
TEST_F(OrgStateTest, TouchesXYPrefersNearestBodySegment) {
  auto org = Org({{10, 10, 3}, {11, 10, 2}});
  TSkelSegment* head = org->pSkeleton->GetSegment(0);
  TSkelSegment* eye = org->pSkeleton->GetSegment(1);
  struct Case { int x, y; TSkelSegment* want; const char* why; };
  const Case cases[] = {
      {11, 11, eye, "diagonal to the head, beside the eye"},
      {10, 11, head, "beside the head, diagonal to the eye"},
      {11, 10, eye, "on the eye beats beside the head"},
      {12, 11, eye, "diagonal only"},
      {13, 10, nullptr, "two steps away"},
  };
  for (const Case& c : cases) EXPECT_EQ(org->TouchesXY(c.x, c.y), c.want) << c.why;

  // Only body segments touch: not a bend, even on a cell of its own, nor the placeholder.
  auto bent = Org({{5, 5, 3}, {6, 5, 7}});
  // The point lies on the bend, yet the answer is the head one step to the west. At (7, 5) the
  // head is two steps away and the bend alone does not count.
  EXPECT_EQ(bent->TouchesXY(6, 5), bent->pSkeleton->GetSegment(0));
  EXPECT_EQ(bent->TouchesXY(7, 5), nullptr);
  auto spore = Spore(3, 3);
  EXPECT_EQ(spore->TouchesXY(3, 3), nullptr);
}

// Empty cells and grass leave the organism clear; the other codes tried here, negative or
// positive, do not.
TEST_F(OrgStateTest, IsClearLooksAtAllEightNeighbours) {
  struct Case { int dx, dy; signed char code; int clear; };
  const Case cases[] = {
      {0, 0, CELL_EMPTY, 1}, {1, 0, CELL_GRASS, 1}, {1, 1, -2, 0}, {-1, -1, CELL_WALL, 0},
      {0, -1, 4, 0},  // another organism
  };
  for (const Case& c : cases) {
    // A new grid for each case, so that a code placed by an earlier one cannot block this one.
    world.pArray = std::make_unique<TWorldArray>(30, 30);
    auto org = Org({{10, 10, 3}, {11, 10, 1}});
    org->Appear(0);
    // Around the tail, which also checks that every grown position is visited.
    if (c.code) world.pArray->PutAtXY(11 + c.dx, 10 + c.dy, c.code);
    // Taken after the obstacle is placed and the body drawn, so the comparison below catches any
    // cell that IsClear changes and fails to restore.
    const auto before = Grid();
    EXPECT_EQ(org->IsClear(), c.clear) << c.dx << "," << c.dy << " code " << int(c.code);
    EXPECT_EQ(Grid(), before) << "the organism is drawn back";
  }
}

// Five of the eight neighbours of (0, 0) lie outside the grid, so the lookup must accept
// coordinates of -1.
TEST_F(OrgStateTest, IsClearAtTheGridEdge) {
  auto org = Org({{0, 0, 3}});
  org->Appear(0);
  EXPECT_EQ(org->IsClear(), 1) << "outside the grid reads empty";
}

TEST_F(OrgStateTest, DisappearClearsEveryGrownCellWithDisplay) {
  auto org = Org({{10, 10, 3}, {11, 10, 7}, {12, 10, 3}});  // bend on a cell of its own after a wriggle
  world.pArray->PutAtXY(10, 10, 3);
  world.pArray->PutAtXY(11, 10, 3);
  world.pArray->PutAtXY(12, 10, 3);
  // The cells were written by hand because Appear skips bends and would leave (11, 10) empty.
  // Three draws are expected, one for each cleared cell.
  org->Disappear(1);
  EXPECT_EQ(world.GetFromXY(10, 10), 0);
  EXPECT_EQ(world.GetFromXY(11, 10), 0);
  EXPECT_EQ(world.GetFromXY(12, 10), 0);
  EXPECT_EQ(gui.draws.size(), 3u);
}

struct ShapeCase {
  const char* name;
  std::vector<Cell> body;
  std::vector<int> variants;  // one per drawn (non-bend) segment
  int tailX, tailY;           // -1: left as it was
};

// An end segment's variant points to its one neighbour: 0 east, 2 south, 4 west, 6 north. A corner
// takes the odd number between its two directions, so west and south give 3; straight runs give 8
// across and 9 down. The tail point lies two cells beyond the last segment, away from the one
// before it: a tail at (12, 5) coming from the west gives (14, 5). A torn tail has no such
// direction and leaves the point alone.
TEST_F(OrgStateTest, AppearShapesEachSegmentByItsNeighbours) {
  const ShapeCase cases[] = {
      {"east run", {{10, 5, 3}, {11, 5, 3}, {12, 5, 3}}, {0, 8, 4}, 14, 5},
      {"west run", {{10, 5, 3}, {9, 5, 3}, {8, 5, 3}}, {4, 8, 0}, 6, 5},
      {"south run", {{5, 5, 3}, {5, 6, 3}, {5, 7, 3}}, {2, 9, 6}, 5, 9},
      {"north run", {{5, 9, 3}, {5, 8, 3}}, {6, 2}, 5, 6},
      {"corner east-south", {{10, 10, 3}, {11, 10, 3}, {11, 10, 7}, {11, 11, 3}}, {0, 3, 6}, 11, 13},
      {"corner via west", {{12, 10, 3}, {11, 10, 3}, {11, 11, 3}}, {4, 1, 6}, 11, 13},
      {"corner north", {{10, 10, 3}, {11, 10, 3}, {11, 9, 3}}, {0, 5, 2}, 11, 7},
      {"corner north-east", {{10, 9, 3}, {10, 10, 3}, {11, 10, 3}}, {2, 7, 4}, 13, 10},
      {"folded middle", {{10, 10, 3}, {11, 10, 3}, {10, 10, 3}}, {0, 4, 0}, 8, 10},
      {"torn tail", {{10, 10, 3}, {13, 10, 3}}, {10, 10}, -1, -1},
  };
  for (const ShapeCase& c : cases) {
    gui.draws.clear();
    world.pArray = std::make_unique<TWorldArray>(30, 30);
    auto org = Org(c.body);
    // The -1 is a marker: it survives where Appear does not set the tail point, as in the torn
    // case.
    org->tailX = org->tailY = -1;
    org->Appear(1);
    std::size_t k = 0;
    for (const Cell& cell : c.body) {
      // Bends have no entry in the variant list, so k moves on for drawn segments alone. In the
      // folded case the third segment shares the head's cell, and the lookup returns the head's
      // draw, 0.
      if (IsBend(cell.type)) continue;
      EXPECT_EQ(gui.VariantAt(cell.x, cell.y), c.variants[k++]) << c.name << " at " << cell.x << "," << cell.y;
    }
    EXPECT_EQ(org->tailX, c.tailX) << c.name;
    EXPECT_EQ(org->tailY, c.tailY) << c.name;
  }
}

TEST_F(OrgStateTest, AppearOfASporeIsPlainWithTailBelow) {
  auto spore = Spore(3, 3);
  spore->Appear(1);
  EXPECT_EQ(world.GetFromXY(3, 3), CELL_SPORE);
  EXPECT_EQ(gui.VariantAt(3, 3), PLAIN_VARIANT);
  EXPECT_EQ(spore->tailX, 3);
  EXPECT_EQ(spore->tailY, 5);
}

// The same body gives variants 0, 8 and 4 in the east run above; sprint mode replaces all three.
TEST_F(OrgStateTest, SprintersAreDrawnPlain) {
  auto org = Org({{10, 5, 3}, {11, 5, 3}, {12, 5, 3}});
  org->sprintMode = 3;
  org->Appear(1);
  for (int x = 10; x <= 12; ++x) EXPECT_EQ(gui.VariantAt(x, 5), PLAIN_VARIANT);
  EXPECT_EQ(org->tailX, 14) << "the tail point still follows the body";
}

TEST_F(OrgStateTest, SignalSegmentsShowTheirSignalEntry) {
  // One plain head at x = 0 and eleven signal segments, more than the entries they can show, so
  // the last ones have to share.
  std::vector<Cell> body = {{0, 10, 1}};
  for (int x = 1; x <= 11; ++x) body.push_back({x, 10, 5});
  auto org = Org(body);
  // Levels 7 and 8 are bend codes the grid refuses, so the pattern stays within 1..6.
  for (int i = 0; i < NUM_SIGNALS; ++i) org->signal[i] = static_cast<unsigned char>(i % 6 + 1);
  org->Appear(1);
  EXPECT_EQ(world.GetFromXY(0, 10), 1);
  for (int k = 1; k <= 11; ++k) {
    // Signal segment k shows entry k up to 9, and later ones repeat entry 9. With the pattern
    // above, segments 9, 10 and 11 all show 9 % 6 + 1 = 4.
    const int entry = k < 9 ? k : 9;
    EXPECT_EQ(world.GetFromXY(k, 10), org->signal[entry]) << "signal segment " << k;
  }
  // Each signal segment is drawn as its type, then as its signal, with the same shape.
  EXPECT_EQ(gui.draws[1].code, SEG_SIGNAL);
  // Draw 0 is the head, so draws 1 and 2 both belong to the first signal segment.
  EXPECT_EQ(gui.draws[2].code, static_cast<signed char>(org->signal[1]));
  EXPECT_EQ(gui.draws[2].variant, gui.draws[1].variant);
}

TEST_F(OrgStateTest, AppearDrawsBodyCodesAndSkipsBends) {
  auto org = Org({{10, 10, 2}, {10, 10, 8}, {10, 9, 6}});
  // Grass in the way is overwritten by the body.
  world.pArray->PutAtXY(10, 9, CELL_GRASS);
  org->Appear(0);
  EXPECT_EQ(world.GetFromXY(10, 10), 2) << "the bend is not drawn over the head";
  EXPECT_EQ(world.GetFromXY(10, 9), 6);
  EXPECT_TRUE(gui.draws.empty()) << "no display when not asked";
}

TEST_F(OrgStateTest, DeadOrganismIsInert) {
  auto org = Org({{10, 10, 3}, {11, 10, 3}});
  world.pArray->PutAtXY(10, 10, 3);
  // Two forms of death are tried in turn: first no metab with the skeleton still present, then the
  // dead stage with no skeleton. Both must behave alike.
  org->metab = 0;  // dead, skeleton still held
  const auto before = Grid();
  org->Appear(1);
  org->Disappear(1);
  EXPECT_EQ(Grid(), before);
  EXPECT_EQ(org->IsAtXY(10, 10), nullptr);
  EXPECT_EQ(org->TouchesXY(10, 10), nullptr);
  EXPECT_EQ(org->IsClear(), 0);
  Kill(*org);
  EXPECT_EQ(org->IsAtXY(10, 10), nullptr);
  EXPECT_EQ(org->IsClear(), 0);
  org->Appear(1);
  // The recorder was not reset in between, so this covers both Appear calls and the Disappear.
  EXPECT_TRUE(gui.draws.empty());
}

// A living organism must have a skeleton with at least one position; breaking either half of that
// raises an assertion instead of giving a quiet answer.
TEST_F(OrgStateTest, LivingOrganismWithoutBodyIsAProgrammingError) {
  auto expectAssertion = [](auto call, const std::string& text) {
    try {
      call();
      ADD_FAILURE() << "no assertion for " << text;
    } catch (const TAssertionFailure& e) {
      // A result of 0 from rfind with start 0 means the message begins with this text. The rest,
      // with file and line, is left open, but the expression must match the asserting source word
      // for word, so rewording a condition there breaks this test.
      EXPECT_EQ(std::string(e.what()).rfind("Assertion failed: " + text + ", file ", 0), 0u) << e.what();
    }
  };
  auto headless = Spore(3, 3);
  // The skeleton object stays but has no positions, so the check for a skeleton passes and the one
  // for the first segment fails.
  headless->pSkeleton->length = 0;
  expectAssertion([&] { headless->Appear(1); }, "pSkeleton->GetSegment(0)");
  expectAssertion([&] { headless->IsAtXY(3, 3); }, "pSkeleton->GetSegment(0)");

  auto bodiless = Spore(3, 3);
  bodiless->pSkeleton.reset();
  expectAssertion([&] { bodiless->Disappear(0); }, "(stage==DEAD)||pSkeleton");
  expectAssertion([&] { bodiless->TouchesXY(3, 3); }, "(stage==DEAD)||pSkeleton");
  expectAssertion([&] { bodiless->IsAdult(); }, "(stage==DEAD)||pSkeleton");
}

}  // namespace
