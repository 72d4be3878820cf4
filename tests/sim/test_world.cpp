/*
 * Holds a world's moment, climate, grass, phases and watched organism to exact outcomes. Most
 * tests script the random generator value by value, in the order the code draws, so a script fixes
 * both what happens and how many draws it takes; the long grass tests seed it instead and check
 * trends. A recording gui hooked into the world yields the phase log, and variants of it throw or
 * start another moment from inside a log line. Each test builds its own world, so nothing carries
 * over between tests.
 */
#include "sim/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "sim/errors.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "world_fixtures.h"

namespace {

// As a chance it usually means no: r(2000) becomes 1999, far above the climates used here, so
// grass does not grow. As a number it gives the top of a range, r(5) = 4.
const int ALWAYS = 32767;  // a generator value that makes every r(n) its largest

// Atoms are held as negative codes, grass being -1, and an empty cell is 0.
int CountCells(const TWorld& world, signed char code) {
  int n = 0;
  for (int y = 0; y < world.Height(); ++y)
    for (int x = 0; x < world.Width(); ++x) n += world.GetFromXY(x, y) == code;
  return n;
}

void Append(std::vector<int>& script, std::size_t count, int value) { script.insert(script.end(), count, value); }

// The whole log of an undisturbed moment. A penalty adds no line of its own, so the same list
// serves with and without one.
const std::vector<std::string> MOMENT_LOG = {
    "Processing...",        "AllListen",           "AllLookAndThink",  "AllMoveOrGrow",
    "AllResolveSpaceConflicts", "AllAppear",       "GrowGrass",        "End Processing..."};

// A world with no organisms and a climate that holds.
class FixedWorld : public TWorld {
 public:
  // The climate is set after the base constructor has run. Fixed mode keeps StepClimate from
  // moving it, so chances worked out from it stay true over many moments; DownSize can still lower
  // it.
  FixedWorld(int w, int h, int c) : TWorld(w, h) {
    climateMode = CLIMATE_FIXED;
    climate = static_cast<int16_t>(c);
  }
};

// --- the moment ---

TEST(WorldMomentTest, RunsThePhasesInOrderAndDrawsThePenaltyChance) {
  struct TCase {
    int difficulty;
    int chance;   // r(1000) of the penalty test
    bool penalty;
  };
  // The penalty strikes when r(1000) is below the difficulty: 9 is below 10 and strikes, 10 is
  // not. Difficulty 0 can never strike and 1000 always does.
  const TCase cases[] = {{0, 0, false}, {1000, 999, true}, {10, 9, true}, {10, 10, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " r " << c.chance);
    // An empty world has no organisms to draw for, a fixed climate draws nothing, and at 100 it is
    // too warm for dying back. That leaves just the draws scripted below.
    FixedWorld world(10, 10, 100);
    TRecordingGui gui;
    world.pGui = &gui;
    world.difficulty = static_cast<int16_t>(c.difficulty);
    std::vector<int> script = {ValueFor(c.chance, 1000)};
    if (c.penalty) script.push_back(0);  // the phase's single draw
    script.push_back(ALWAYS);            // no grass this moment
    ExpectDrawsExactly(world, script, [&] { world.ProcessOneMoment(1); });
    EXPECT_EQ(gui.logs, MOMENT_LOG);
    EXPECT_TRUE(std::all_of(gui.logKinds.begin(), gui.logKinds.end(), [](int n) { return n == 0; }));
    EXPECT_EQ(world.moment, 1u);
    EXPECT_EQ(world.busy, 0);
    EXPECT_EQ(world.showChanges, 1);
  }
}

TEST(WorldMomentTest, DoesNothingWhileBusy) {
  FixedWorld world(10, 10, 500);
  TRecordingGui gui;
  world.pGui = &gui;
  world.busy = 1;
  // The call passes 0, yet showChanges is still 1 afterwards: a busy world turns the call away
  // before it leaves any mark or takes any draw.
  ExpectDrawsExactly(world, {}, [&] { world.ProcessOneMoment(0); });
  EXPECT_EQ(world.moment, 0u);
  EXPECT_EQ(world.showChanges, 1);
  EXPECT_TRUE(gui.logs.empty());
}

// A display whose log line starts another moment, as a message box inside a moment could.
class TReenteringGui : public TRecordingGui {
 public:
  // The line is recorded first, so an inner moment that really ran would show as extra lines in
  // the log. The busy flag is what stops this from calling itself without end.
  void Log(const char* text, int n) override {
    TRecordingGui::Log(text, n);
    world->ProcessOneMoment(1);
  }
  // Borrowed, not owned, and to be set before the first line is logged.
  TWorld* world = nullptr;
};

TEST(WorldMomentTest, ASecondMomentDuringAMomentChangesNothing) {
  FixedWorld world(10, 10, 100);
  TReenteringGui gui;
  gui.world = &world;
  world.pGui = &gui;
  // The outer moment passes 0 and each inner one 1. The count of 1 and the undoubled log show that
  // the inner calls, one for each line, all came to nothing.
  world.ProcessOneMoment(0);
  EXPECT_EQ(world.moment, 1u);
  EXPECT_EQ(gui.logs, MOMENT_LOG);
  EXPECT_EQ(world.busy, 0);
}

// The kinds differ in how a moment treats them: text and memory failures can be absorbed in fast
// forward, while an assertion goes through to the caller.
enum class TFailure { TEXT, MEMORY, ASSERTION };

// A display that fails once, on a chosen log line, as an organism's allocation could.
class TFailingGui : public TRecordingGui {
 public:
  void Log(const char* text, int n) override {
    TRecordingGui::Log(text, n);
    if (failAt != text) return;
    // Cleared before the throw, so that later lines, including those logged while handling this
    // failure, and the next moment go through.
    failAt.clear();
    if (failure == TFailure::TEXT) throw TTextError("failure of new TSkeleton in TOrganism constructor");
    if (failure == TFailure::MEMORY) throw std::bad_alloc();
    throw TAssertionFailure("Assertion failed: pW, file x, line 1");
  }
  std::string failAt;
  TFailure failure = TFailure::TEXT;
};

// Turns the outcome into a string that a table can hold: the message of a text error, a fixed word
// for the other two, and an empty string when the moment returned normally.
std::string RunAndCatch(TWorld& world, int show) {
  try {
    world.ProcessOneMoment(show);
  } catch (const TTextError& e) {
    return e.what();
  } catch (const std::bad_alloc&) {
    return "bad_alloc";
  } catch (const TAssertionFailure&) {
    return "assertion";
  }
  return "";
}

// A show of 1 means play and 0 fast forward. The same failure at the same line must be thrown on
// in the first and absorbed in the second.
TEST(WorldMomentTest, FailureGuardPassesTextErrorsOnInPlayAndShrinksTheWorldInFastForward) {
  struct TCase {
    const char* failAt;
    TFailure failure;
    int show;
    const char* thrown;  // "" when the moment carries on
  };
  const TCase cases[] = {
      {"AllListen", TFailure::TEXT, 1, "failure of new TSkeleton in TOrganism constructor"},
      {"AllListen", TFailure::TEXT, 0, ""},
      {"AllAppear", TFailure::MEMORY, 1, "bad_alloc"},
      {"AllAppear", TFailure::MEMORY, 0, ""},
      {"AllResolveSpaceConflicts", TFailure::TEXT, 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.failAt << " show " << c.show);
    FixedWorld world(10, 10, 100);
    // Large enough to shrink: one downsizing takes the target from 20 to 15 and the climate from
    // 100 to 50.
    world.targetPopulation = 20;
    TFailingGui gui;
    gui.failAt = c.failAt;
    gui.failure = c.failure;
    world.pGui = &gui;
    EXPECT_EQ(RunAndCatch(world, c.show), c.thrown);
    EXPECT_EQ(world.busy, 0);
    // The line is logged in both modes, before it is settled whether the failure is passed on.
    EXPECT_NE(std::find(gui.logs.begin(), gui.logs.end(), "Catch/Downsize"), gui.logs.end());
    const bool carriedOn = *c.thrown == '\0';
    // A moment that throws is not counted, whereas one that carries on runs its remaining phases,
    // counts, and logs its normal last line.
    EXPECT_EQ(world.moment, carriedOn ? 1u : 0u);
    EXPECT_EQ(world.climate, carriedOn ? 50 : 100);
    EXPECT_EQ(world.targetPopulation, carriedOn ? 15 : 20);
    EXPECT_EQ(gui.logs.back(), carriedOn ? "End Processing..." : "Catch/Downsize");
  }
}

TEST(WorldMomentTest, FailuresOutsideTheGuardStillReleaseTheWorld) {
  struct TCase {
    const char* failAt;
    TFailure failure;
    const char* thrown;
  };
  // Grass grows after the guarded phases, and an assertion is not absorbed in any phase. Both
  // therefore reach the caller even in fast forward.
  const TCase cases[] = {{"GrowGrass", TFailure::TEXT, "failure of new TSkeleton in TOrganism constructor"},
                         {"AllListen", TFailure::ASSERTION, "assertion"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.failAt);
    FixedWorld world(10, 10, 100);
    TFailingGui gui;
    gui.failAt = c.failAt;
    gui.failure = c.failure;
    world.pGui = &gui;
    EXPECT_EQ(RunAndCatch(world, 0), c.thrown);
    // However the moment ends, busy must be back at 0, or every later moment would be turned away.
    // The unchanged climate shows that nothing was downsized.
    EXPECT_EQ(world.busy, 0);
    EXPECT_EQ(world.climate, 100);
    // The display fails once, so this moment runs through. The count of 1 also shows that the
    // failed one was not counted.
    world.ProcessOneMoment(0);
    EXPECT_EQ(world.moment, 1u);
  }
}

TEST(WorldMomentTest, CountsEveryOrganismInTheAppearPhase) {
  FixedWorld world(30, 30, 100);
  for (int i = 0; i < 3; ++i) world.pOrgList->append();
  // A wrong figure to start from: the phase must count afresh, not add to what is there. As this
  // is moment 0, the new count is also recorded as lastPopulation.
  world.population = 99;
  world.ProcessOneMoment(0);
  EXPECT_EQ(world.population, 3);
  EXPECT_EQ(world.lastPopulation, 3);
}

// --- climate ---

struct TClimateCase {
  const char* name;
  unsigned char mode;
  uint32_t moment;
  int population;
  int target;
  int last;
  int climate;
  // The draws the step must take, in order; empty where it must take none.
  std::vector<int> script;
  int expectedClimate;
  int expectedLast;
};

TEST(WorldClimateTest, StepsByModeAndMoment) {
  // Steps fall on moments divisible by 100, so 150 rests. An automatic step records the population
  // even when the climate holds, while fixed and seasonal ones leave the record alone except at
  // moment 0. A seasonal step moves by r(5) - 2: draws of 0, 2 and 4 give -2, 0 and +2. The
  // climate stays within 1 to 500.
  const TClimateCase cases[] = {
      {"rises by the shortfall", CLIMATE_AUTOMATIC, 100, 10, 20, 12, 100, {}, 103, 10},
      {"falls by both excesses", CLIMATE_AUTOMATIC, 100, 30, 20, 25, 100, {}, 90, 30},
      {"falls to no less than 1", CLIMATE_AUTOMATIC, 200, 30, 20, 25, 5, {}, 1, 30},
      {"rises to no more than 500", CLIMATE_AUTOMATIC, 100, 0, 100, 50, 480, {}, 500, 0},
      {"holds at the target", CLIMATE_AUTOMATIC, 100, 20, 20, 20, 100, {}, 100, 20},
      {"holds while recovering", CLIMATE_AUTOMATIC, 100, 10, 20, 5, 100, {}, 100, 10},
      {"holds while declining above target", CLIMATE_AUTOMATIC, 100, 25, 20, 30, 100, {}, 100, 25},
      {"rests between steps", CLIMATE_AUTOMATIC, 150, 10, 20, 12, 100, {}, 100, 12},
      {"first moment records the population", CLIMATE_FIXED, 0, 7, 20, 12, 100, {}, 100, 7},
      {"fixed holds", CLIMATE_FIXED, 100, 10, 20, 12, 100, {}, 100, 12},
      {"seasonal down", CLIMATE_SEASONAL, 100, 10, 20, 12, 100, {0}, 98, 12},
      {"seasonal up", CLIMATE_SEASONAL, 300, 10, 20, 12, 100, {ALWAYS}, 102, 12},
      {"seasonal even", CLIMATE_SEASONAL, 100, 10, 20, 12, 250, {ValueFor(2, 5)}, 250, 12},
      {"seasonal floor", CLIMATE_SEASONAL, 100, 10, 20, 12, 1, {0}, 1, 12},
      {"seasonal ceiling", CLIMATE_SEASONAL, 100, 10, 20, 12, 500, {ALWAYS}, 500, 12},
      {"seasonal rests between steps", CLIMATE_SEASONAL, 150, 10, 20, 12, 100, {}, 100, 12},
  };
  for (const TClimateCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world(10, 10);
    world.climateMode = c.mode;
    world.moment = c.moment;
    world.population = static_cast<int16_t>(c.population);
    world.targetPopulation = static_cast<int16_t>(c.target);
    world.lastPopulation = static_cast<int16_t>(c.last);
    world.climate = static_cast<int16_t>(c.climate);
    ExpectDrawsExactly(world, c.script, [&] { world.StepClimate(); });
    EXPECT_EQ(world.climate, c.expectedClimate);
    EXPECT_EQ(world.lastPopulation, c.expectedLast);
  }
}

TEST(WorldClimateTest, AnEmptyWorldBelowTargetWarmsOnceAHundredMoments) {
  TWorld world(10, 10);
  world.targetPopulation = 20;
  // These are moments 0 to 99. Moment 0 records the population without a step, so the first
  // warming comes with the 101st call, at moment 100.
  for (int i = 0; i < 100; ++i) world.ProcessOneMoment(0);
  EXPECT_EQ(world.climate, 100);
  world.ProcessOneMoment(0);
  EXPECT_EQ(world.climate, 101);
  // Moments 101 to 199, none of which is due for a step.
  for (int i = 0; i < 99; ++i) world.ProcessOneMoment(0);
  EXPECT_EQ(world.climate, 101);
}

TEST(WorldDownSizeTest, ShrinksClimateAndTarget) {
  struct TCase {
    int climate, target, expectedClimate, expectedTarget;
  };
  // Above 50 the climate loses 50, so 51 becomes 1; at 50 or below it is set to 10, so 50 ends
  // higher than 51 does. A target above 5 loses 5, and 5 or less is left as it is.
  const TCase cases[] = {{40, 5, 10, 5}, {50, 6, 10, 1}, {51, 20, 1, 15}, {300, 0, 250, 0}};
  for (const TCase& c : cases) {
    TWorld world(10, 10);
    world.climate = static_cast<int16_t>(c.climate);
    world.targetPopulation = static_cast<int16_t>(c.target);
    world.DownSize();
    EXPECT_EQ(world.climate, c.expectedClimate) << c.climate;
    EXPECT_EQ(world.targetPopulation, c.expectedTarget) << c.target;
  }
}

// --- grass ---

// The draws of one direction of growth with no spreading centres and no clumping.
void AppendQuietDirections(std::vector<int>& script, int directions, int centres) {
  // A direction without centres takes 2 + 3 = 5 draws, so eight take 40. Each centre adds two, its
  // x and y, and zeros put it in the corner (0, 0).
  for (int i = 0; i < directions; ++i) {
    Append(script, 2 + 2 * centres, 0);  // steps, centres
    Append(script, 3, 0);                // clump count 0, two kinds
  }
}

TEST(WorldGrowGrassTest, GrowsWithChanceClimatePlusOneIn2000) {
  struct TCase {
    int r;
    bool grows;
  };
  for (const TCase& c : {TCase{100, true}, TCase{101, false}}) {
    SCOPED_TRACE(c.r);
    FixedWorld world(10, 10, 100);
    // The first draw settles growth. 100 passes at climate 100 and 101 does not, in which case
    // nothing more may be drawn.
    std::vector<int> script = {ValueFor(c.r, 2000)};
    if (c.grows) {
      script.push_back(ALWAYS);  // no seed
      // Centres number area times climate over a million: 100 * 100 / 1000000 is 0 here, while a
      // 100 x 100 world at the same climate has 1.
      AppendQuietDirections(script, 8, 0);
    }
    ExpectDrawsExactly(world, script, [&] { world.GrowGrass(); });
  }
}

TEST(WorldGrowGrassTest, SeedsAnEmptyCellOnly) {
  struct TCase {
    int r;
    signed char before;
    signed char after;
  };
  // Seeding needs r(1000) below the climate, so 99 seeds and 100 does not. In the second case the
  // seed falls on a taken cell and is lost.
  const TCase cases[] = {{99, 0, -1}, {99, -3, -3}, {100, 0, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "r " << c.r << " cell " << int(c.before));
    FixedWorld world(10, 10, 100);
    world.pArray->PutAtXY(3, 7, c.before);
    std::vector<int> script = {0, ValueFor(c.r, 1000)};
    // The coordinates are drawn before the cell is looked at, so a taken cell costs the same two
    // draws as an empty one.
    if (c.r < 100) script.insert(script.end(), {ValueFor(3, 10), ValueFor(7, 10)});
    AppendQuietDirections(script, 8, 0);
    ExpectDrawsExactly(world, script, [&] { world.GrowGrass(); });
    EXPECT_EQ(world.GetFromXY(3, 7), c.after);
    EXPECT_EQ(CountCells(world, -1), c.after == -1 ? 1 : 0);
  }
}

// A 100 x 100 world at climate 100 has one spreading centre and up to ten clumping tries.
class WorldGrassPatchTest : public testing::Test {
 protected:
  WorldGrassPatchTest() : world(100, 100, 100) {}
  void Put(int x, int y, signed char code) { world.pArray->PutAtXY(x, y, code); }
  FixedWorld world;
};

TEST_F(WorldGrassPatchTest, SpreadsOnAShearedLatticeBesideGrass) {
  // Centre (50, 50), steps 2 and 2: lattice points (50 + 2a, 50 + 2b + a). The first direction
  // is (-1, -1), so a point grows when (x - 1, y - 1) or (x + 1, y + 1) holds grass.
  Put(51, 52, -1);  // beside lattice point (52, 53)
  Put(55, 57, -1);  // beside lattice point (54, 56) on the other side
  Put(51, 51, -1);  // beside (52, 52), which the shear keeps off the lattice
  Put(55, 54, -1);
  Put(56, 55, -3);  // a lattice point beside grass, but taken
  // In order: growth, no seed, two steps, the centre, then a clump count of 0 and two kinds. The
  // other seven directions centre on (0, 0), away from the atoms placed here.
  std::vector<int> script = {0, ALWAYS, 0, 0, ValueFor(50, 100), ValueFor(50, 100), 0, 0, 0};
  AppendQuietDirections(script, 7, 1);
  ExpectDrawsExactly(world, script, [&] { world.GrowGrass(); });
  EXPECT_EQ(world.GetFromXY(52, 53), -1);
  EXPECT_EQ(world.GetFromXY(54, 56), -1);
  EXPECT_EQ(world.GetFromXY(52, 52), 0);
  EXPECT_EQ(world.GetFromXY(56, 55), -3);
  // Four cells of grass were placed and two have grown.
  EXPECT_EQ(CountCells(world, -1), 6);
}

TEST_F(WorldGrassPatchTest, ClumpsAnAtomOneStepLighterThanItsNeighbour) {
  struct TCase {
    signed char cell;
    signed char neighbour;
    signed char after;
  };
  // The two kinds drawn are 7 and 2; the lighter, 2, clumps.
  const TCase cases[] = {{-1, -2, -2}, {-6, -7, -6}, {0, -2, 0}, {-1, -3, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.cell) << " beside " << int(c.neighbour));
    // The fixture's world serves all four cases, so each starts on an empty grid.
    world.pArray = std::make_unique<TWorldArray>(100, 100);
    Put(50, 50, c.cell);
    Put(49, 49, c.neighbour);
    std::vector<int> script = {0, ALWAYS, 0, 0, 0, 0};  // no seed; steps; centre (0, 0)
    // One clumping try, the two kinds, then the cell (50, 50) to try. Its neighbour at (49, 49)
    // lies along the first direction, (-1, -1).
    script.insert(script.end(), {ValueFor(1, 10), ALWAYS, 0, ValueFor(50, 100), ValueFor(50, 100)});
    AppendQuietDirections(script, 7, 1);
    ExpectDrawsExactly(world, script, [&] { world.GrowGrass(); });
    EXPECT_EQ(world.GetFromXY(50, 50), c.after);
    EXPECT_EQ(world.GetFromXY(49, 49), c.neighbour);
  }
}

TEST(WorldGrowGrassTest, NothingGrowsOrClumpsAtClimateZero) {
  // Small enough that dying back samples no centre either: the grid must not change at all.
  FixedWorld world(150, 150, 0);
  for (int i = 0; i < 150; ++i) {
    // One diagonal holds every kind from 1 to 8 and the other is grass, so there are neighbours
    // that could spread, clump or lighten if anything acted on them.
    world.pArray->PutAtXY(i, i, static_cast<signed char>(-(i % 8) - 1));
    world.pArray->PutAtXY(i, 149 - i, -1);
  }
  std::vector<signed char> before;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 150; ++x) before.push_back(world.GetFromXY(x, y));
  world.Random().Seed(3);
  // At climate 0 growth still has one chance in 2000 a moment, so over 4000 moments the growth
  // code is likely to be entered and must then find nothing to do.
  for (int i = 0; i < 4000; ++i) world.ProcessOneMoment(0);
  std::vector<signed char> after;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 150; ++x) after.push_back(world.GetFromXY(x, y));
  EXPECT_EQ(after, before);
}

// The draws of dying back when every direction starts at the darkest level.
std::vector<int> DarkestDieBackScript(int count) {
  std::vector<int> script;
  // Level r(7) = 6 is the last, so a direction handles one level and draws an x and a y for each
  // centre. A start at level 0 would go through all seven.
  for (int d = 0; d < 8; ++d) {
    script.push_back(ValueFor(6, 7));
    Append(script, 2 * count, 0);
  }
  return script;
}

TEST(WorldDieBackTest, SamplesCentresByClimateAndAreaUpToAThousand) {
  struct TCase {
    int w, h, climate;
    int count;  // centres per level; -1 when dying back does not run
  };
  // The count is (21 - climate) * area / 500000, rounded down: 1000 x 500 gives 1 at climate 20
  // and 21 at 0, while 999 x 500 falls just short of 1. 312 x 312 gives 4.09, so 4, and 5000 x
  // 5000 gives 1050, cut to 1000.
  const TCase cases[] = {{1000, 500, 20, 1}, {999, 500, 20, 0}, {1000, 500, 0, 21},
                         {312, 312, 0, 4},   {5000, 5000, 0, 1000}, {1000, 500, 21, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " climate " << c.climate);
    FixedWorld world(c.w, c.h, c.climate);
    // A count of 0 is not the same as no run: the eight starting levels are still drawn. At
    // climate 21 there is no draw at all.
    const std::vector<int> script = c.count < 0 ? std::vector<int>{} : DarkestDieBackScript(c.count);
    ExpectDrawsExactly(world, script, [&] { world.DieBack(); });
  }
}

TEST(WorldDieBackTest, GrowGrassDiesBackOnlyAtClimateTwentyOrBelow) {
  for (int climate : {20, 21}) {
    SCOPED_TRACE(climate);
    FixedWorld world(1000, 500, climate);
    // Dying back comes first in GrowGrass, so its draws stand before the growth chance in the
    // script.
    std::vector<int> script = climate <= 20 ? DarkestDieBackScript(1) : std::vector<int>{};
    script.push_back(ALWAYS);  // no growth
    ExpectDrawsExactly(world, script, [&] { world.GrowGrass(); });
  }
}

TEST(WorldDieBackTest, LightensEachKindBesideALighterOne) {
  FixedWorld world(1000, 500, 20);
  auto put = [&](int x, int y, signed char code) { world.pArray->PutAtXY(x, y, code); };
  put(500, 250, -1);  // grass beside empty cells
  put(550, 300, -1);  // at the corner of the sampled lattice
  put(501, 250, -1);  // off the lattice
  put(555, 250, -1);  // beyond its reach
  // The 6 beside it lies off the lattice and so is not changed itself. Once lightened to 6, this
  // one stays 6, since the empty cells around it are more than one kind lighter.
  put(500, 255, -7);
  put(499, 254, -6);  // 7 beside 6 turns into 6
  // Set up just like the 7 above, but 8 is beyond the seven kinds that dying back goes through.
  put(500, 260, -8);
  put(499, 259, -7);  // 8 stays 8
  for (int x = 504; x <= 506; ++x)
    for (int y = 249; y <= 251; ++y) put(x, y, -1);  // grass among grass
  // Every direction starts at level 0 and every centre is (500, 250).
  std::vector<int> script;
  // Starting at level 0 makes every direction work through all seven levels, with one centre each:
  // (21 - 20) * 500000 / 500000 = 1.
  for (int d = 0; d < 8; ++d) {
    script.push_back(0);
    // One value serves both coordinates: a draw that makes r(1000) 500 for x makes r(500) 250 for
    // y.
    Append(script, 2 * 7, ValueFor(500, 1000));
  }
  ExpectDrawsExactly(world, script, [&] { world.DieBack(); });
  EXPECT_EQ(world.GetFromXY(500, 250), 0);
  EXPECT_EQ(world.GetFromXY(550, 300), 0);
  EXPECT_EQ(world.GetFromXY(501, 250), -1);
  EXPECT_EQ(world.GetFromXY(555, 250), -1);
  EXPECT_EQ(world.GetFromXY(500, 255), -6);
  EXPECT_EQ(world.GetFromXY(500, 260), -8);
  // The cell is on the lattice, but all its neighbours are grass, so there is nothing lighter
  // beside it in any direction.
  EXPECT_EQ(world.GetFromXY(505, 250), -1);
}

TEST(WorldGrassSamplingTest, ClumpingTriesAtMostAThousandCellsEvenOnAHugeCount) {
  // 2000 x 2000 at climate 500: 2000 centres, and a clumping count of about 100000 before its cap.
  FixedWorld world(2000, 2000, 500);
  // Growth passes and no seed is sown, so the world stays empty and just the draws are tested.
  std::vector<int> script = {0, ALWAYS};
  for (int d = 0; d < 8; ++d) {
    // Two steps and the 2000 centres, which are not held to the limit of a thousand. The largest
    // clump count follows, then two kinds and two coordinates for each of the 1000 tries.
    Append(script, 2 + 2 * 2000, 0);
    script.push_back(ALWAYS);
    Append(script, 2 + 2 * 1000, 0);
  }
  ExpectDrawsExactly(world, script, [&] { world.GrowGrass(); });
}

TEST(WorldGrassSamplingTest, WritesAreShownOnlyInPlay) {
  for (int show : {0, 1}) {
    SCOPED_TRACE(show);
    FixedWorld world(100, 100, 100);
    TRecordingGui gui;
    world.pGui = &gui;
    world.showChanges = static_cast<int16_t>(show);
    world.Random().Script({0, 0, ValueFor(3, 100), ValueFor(7, 100)});  // a seed at (3, 7)
    world.GrowGrass();
    EXPECT_EQ(world.GetFromXY(3, 7), -1);
    // Whatever else grows after the seed, each new cell of grass is shown once in play and none in
    // fast forward.
    EXPECT_EQ(gui.shown.size(), show ? static_cast<std::size_t>(CountCells(world, -1)) : 0u);
  }
}

// --- grass over many moments ---

TEST(WorldGrassLifeTest, SeedsAndSpreadsInAWarmClimateAndDiesBackInTheCold) {
  FixedWorld world(300, 300, 200);
  world.Random().Seed(7);
  for (int i = 0; i < 500; ++i) world.ProcessOneMoment(0);
  const int early = CountCells(world, -1);
  for (int i = 0; i < 1000; ++i) world.ProcessOneMoment(0);
  const int warm = CountCells(world, -1);
  // Checked first, because the comparisons after it would mean little in a world where no seed had
  // taken.
  EXPECT_GT(early, 0);
  EXPECT_GT(warm, early);

  // Set by hand, as a fixed climate will not move. At 0 this area gives 21 * 90000 / 500000, so 3
  // centres a level, enough for dying back to act.
  world.climate = 0;
  for (int i = 0; i < 1000; ++i) world.ProcessOneMoment(0);
  EXPECT_LT(CountCells(world, -1), warm);
}

TEST(WorldGrassLifeTest, AtomsClumpIntoGrass) {
  FixedWorld world(300, 300, 500);
  world.Random().Seed(11);
  // Every cell is taken, about one in 97 by a 2, so nothing can be seeded or spread. No 3 stands
  // anywhere for a 2 to clump beside, so the number of 2s can rise but not fall.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) world.pArray->PutAtXY(x, y, (x * 7 + y * 13) % 97 ? -1 : -2);
  const int atoms = CountCells(world, -2);
  for (int i = 0; i < 500; ++i) world.ProcessOneMoment(0);
  EXPECT_GT(CountCells(world, -2), atoms);
}

// --- phases ---

TEST(WorldPhaseTest, ListeningStartsFromSilenceForEveryOrganism) {
  TWorld world(30, 30);
  TOrganism* dead = world.pOrgList->append();
  dead->stage = DEAD;
  TOrganism* starving = world.pOrgList->append();
  starving->metab = 50;
  // Old sound is put in so that clearing it shows. Neither a dead nor a starving organism may be
  // passed over when the phase wipes what was heard.
  for (TOrganism* org : {dead, starving}) std::fill(std::begin(org->hearing), std::end(org->hearing), 7);
  world.AllListen();
  for (TOrganism* org : {dead, starving})
    EXPECT_TRUE(std::all_of(std::begin(org->hearing), std::end(org->hearing), [](int h) { return h == 0; }));
}

TEST(WorldPhaseTest, NeighbourDistanceCountsDownAndMarksCrowding) {
  struct TCase {
    uint16_t distance;
    uint16_t after;
    int16_t crowded;
  };
  // Length 1: crowded below 23.
  const TCase cases[] = {{30, 29, 0}, {24, 23, 0}, {23, 22, 1}, {0, 65535, 0}};
  // The distance counts down first and is then compared: 24 becomes 23 and is not crowded, 23
  // becomes 22 and is. From 0 the unsigned value wraps to 65535, which is far away and so not
  // crowded.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.distance);
    TWorld world(30, 30);
    TOrganism* starving = world.pOrgList->append();  // starving: nothing else happens to it
    starving->metab = 50;
    starving->neighbourDistance = c.distance;
    starving->crowded = 0;
    world.AllMoveOrGrow();
    EXPECT_EQ(starving->neighbourDistance, c.after);
    EXPECT_EQ(starving->crowded, c.crowded);

    TOrganism* resting = world.pOrgList->append();  // alive and not sprinting: it only counts down
    resting->neighbourDistance = c.distance;
    resting->crowded = 0;
    // Both phases count the distance down by the same rule. The starving organism is in the list
    // as well, but its checks are done by now.
    world.AllSprintersMoveAgain();
    EXPECT_EQ(resting->neighbourDistance, c.after);
    EXPECT_EQ(resting->crowded, c.crowded);
  }
}

// --- watched organism ---

TEST(WorldWatchTest, WithoutAWatchedOrganismTheNameSaysSo) {
  TWorld world(10, 10);
  // Starts with other text, so the test shows that the name is overwritten and not merely left
  // alone.
  char name[NAME_SIZE] = "x";
  EXPECT_EQ(world.GetWatchedOrg(name), nullptr);
  EXPECT_STREQ(name, "DEAD or ABSENT");
  // The name is optional: a caller that wants just the organism may pass null.
  EXPECT_EQ(world.GetWatchedOrg(nullptr), nullptr);
  EXPECT_EQ(world.GetWatchedBrain(), nullptr);
}

TEST(WorldWatchTest, GivesTheWatchedOrganismItsNameAndBrain) {
  TWorld world(10, 10);
  TOrganism* org = world.pOrgList->append();
  org->SetName("Bugsy");
  org->pNeuron = std::make_unique<TBrain>();
  world.pWatchedOrg = org;
  char name[NAME_SIZE] = {};
  EXPECT_EQ(world.GetWatchedOrg(name), org);
  EXPECT_STREQ(name, "Bugsy");
  // The same pointer, not a copy: whoever asks for the watched brain sees the organism's own
  // slots.
  EXPECT_EQ(world.GetWatchedBrain(), org->BrainSlots());
}

TEST(WorldWatchTest, BrainReportsReachTheDisplayerWhenThereIsOne) {
  TWorld world(10, 10);
  TNeuron* slots[BRAIN_SLOTS] = {};
  // With no displayer set, both reports must simply do nothing. The single death recorded further
  // down shows that this early one was not kept for later.
  world.DisplayBrain(slots, nullptr);
  world.CopeWithBrainDeath(3);

  TRecordingDisplayer displayer;
  world.pBrainDisplayer = &displayer;
  TOrganism* org = world.pOrgList->append();
  world.DisplayBrain(slots, org);
  world.DisplayNeuron(slots, 42);
  world.CopeWithBrainDeath(3);
  EXPECT_EQ(displayer.orgs, (std::vector<TOrganism*>{org}));
  // Twice the same slots, once from showing the brain and once from showing a neuron of it; the
  // organism is passed on with the brain alone.
  EXPECT_EQ(displayer.brains, (std::vector<TNeuron**>{slots, slots}));
  EXPECT_EQ(displayer.neurons, (std::vector<int>{42}));
  EXPECT_EQ(displayer.deaths, (std::vector<int>{3}));
}

}  // namespace
