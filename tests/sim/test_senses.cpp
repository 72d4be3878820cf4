// Hearing, sight and self-inspection write the inputs of the sensory neurons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/senses.h"
#include "sim/world.h"

namespace {

// The tests place a brain-bearing organism in a small world, call one sense, and read the inputs
// it wrote to numbered neurons. Inputs are often preset to a value the sense would not produce,
// which separates a neuron left untouched from one written with zero. Hearing works on organisms
// in the world's list, sight on codes in the grid cells, and self-inspection on the organism's own
// fields. The last tests check direct excitation and inhibition.
constexpr int WIDTH = 60;
constexpr int HEIGHT = 40;

// A living organism with skin and a full brain, its one segment at (x, y).
void GiveBrain(TOrganism& org, int x, int y, unsigned char type = SEG_SKIN) {
  // The skeleton must be empty on entry, because segment 0 is taken to be the one just appended.
  // Nothing is drawn on the grid.
  org.pSkeleton->append(type);
  org.pSkeleton->GetSegment(0)->x = static_cast<int16_t>(x);
  org.pSkeleton->GetSegment(0)->y = static_cast<int16_t>(y);
  org.pNeuron = std::make_unique<TBrain>();
  org.hasBrain = 1;
  org.hasSkin = 1;
}

class SensesTest : public ::testing::Test {
 protected:
  // The organism is a member of the fixture and is not appended to the world's list.
  SensesTest() { GiveBrain(org, 20, 20); }

  int Input(int n) const { return org.NeuronAt(n)->input; }
  // Both ends of the range are included.
  void PresetInputs(int first, int last, int16_t value) {
    for (int n = first; n <= last; ++n) org.NeuronAt(n)->input = value;
  }

  // The world is declared before the organism, which is given its address and so must be built
  // after it and destroyed before it.
  TWorld world{WIDTH, HEIGHT};
  TOrganism org{&world};
};

// --- hearing ---

class HearingTest : public ::testing::Test {
 protected:
  // Organisms go into the world's list here, since GatherSounds finds the sources of sound through
  // the world.
  TOrganism& Add(int x, int y, unsigned char noise) {
    TOrganism& o = *world.pOrgList->append();
    GiveBrain(o, x, y);
    o.noise = noise;
    return o;
  }

  // The width leaves room for a source 317 cells away from the listener.
  TWorld world{400, 20};
};

TEST_F(HearingTest, NearbySoundWrapsIntoTheByteOfItsSector) {
  TOrganism& listener = Add(10, 5, 0);
  Add(15, 5, 50);  // 5 cells east: squared distance 25, d = 2
  world.GatherSounds(&listener);
  // 2500 is 9 x 256 + 196, so the byte keeps 196. The total is built from that byte and not from
  // 2500.
  EXPECT_EQ(listener.hearing[0], 196);  // 50 x 100 / 2 = 2500, as 8 bits
  EXPECT_EQ(listener.NeuronAt(NEURON_FIRST_HEARING)->input, 196);
  EXPECT_EQ(listener.NeuronAt(NEURON_TOTAL_SOUND)->input, 196);
}

TEST_F(HearingTest, SilentSameCellFarAndDeadOrganismsAreNotHeard) {
  TOrganism& listener = Add(10, 5, 0);
  Add(12, 5, 0);                    // silent
  Add(11, 5, 50);                   // squared distance 1, d = 0
  Add(10 + 317, 5, 50);             // d = 100489 / 10 above 10000
  // At 4 cells it would be near enough to hear, so only the stage silences it.
  Add(14, 5, 50).stage = DEAD;
  world.GatherSounds(&listener);
  for (unsigned char h : listener.hearing) EXPECT_EQ(h, 0);
  EXPECT_EQ(listener.NeuronAt(NEURON_TOTAL_QUIET)->input, QUIET_INPUT);
}

TEST_F(HearingTest, ListenerWithoutNeighboursNearHearsNothingButStillListens) {
  TOrganism& listener = Add(10, 5, 0);
  // The same source 5 cells away is heard in the first test; a neighbourDistance as large as the
  // hearing range is what makes the gathering pass it over.
  listener.neighbourDistance = HEARING_RANGE;
  Add(15, 5, 50);
  world.GatherSounds(&listener);
  EXPECT_EQ(listener.hearing[0], 0);
  EXPECT_EQ(listener.NeuronAt(NEURON_TOTAL_QUIET)->input, QUIET_INPUT);
}

TEST_F(SensesTest, ListenCopiesEachSectorAndAddsThemToTotalSound) {
  const unsigned char heard[NUM_HEARING] = {1, 2, 0, 4, 0, 0, 7, 200};
  std::copy(std::begin(heard), std::end(heard), org.hearing);
  PresetInputs(NEURON_FIRST_HEARING, NEURON_TOTAL_QUIET, 3);
  org.Listen();
  for (int i = 0; i < NUM_HEARING; ++i) EXPECT_EQ(Input(NEURON_FIRST_HEARING + i), heard[i]) << i;
  // The total is added to the 3 already there, while the sectors replace their old input. The
  // quiet neuron keeps its 3 because something was heard.
  EXPECT_EQ(Input(NEURON_TOTAL_SOUND), 3 + 214);
  EXPECT_EQ(Input(NEURON_TOTAL_QUIET), 3);
}

TEST_F(SensesTest, WithoutSkinNothingIsHeard) {
  org.hasSkin = 0;
  // A sound is waiting in sector 2, so the zeros show that Listen does not pass it on. Even the
  // quiet neuron is not written.
  org.hearing[2] = 9;
  org.Listen();
  for (int n = NEURON_FIRST_HEARING; n <= NEURON_TOTAL_QUIET; ++n) EXPECT_EQ(Input(n), 0) << n;
}

// --- sight ---

class LookTest : public SensesTest {
 protected:
  // An eye head at (10, 10), whose east ray is neurons 101..125.
  LookTest() {
    // The base constructor has already given the organism a skin segment, so the skeleton is
    // replaced to make the eye the head.
    org.pSkeleton = std::make_unique<TSkeleton>(&world);
    org.pSkeleton->append(SEG_EYE);
    org.pSkeleton->GetSegment(0)->x = 10;
    org.pSkeleton->GetSegment(0)->y = 10;
    org.hasEyes = 1;
  }
  // Adds body positions of the given types at the given cells, all grown.
  void Grow(const std::vector<std::pair<unsigned char, TPoint>>& parts) {
    for (const auto& [type, p] : parts) {
      org.pSkeleton->append(type);
      TSkelSegment* seg = org.pSkeleton->GetSegment(org.pSkeleton->length - 1);
      seg->x = p.x;
      seg->y = p.y;
    }
    // Without this the added segments would not count as grown.
    org.pSkeleton->current_length = org.pSkeleton->length;
  }
  // The code goes straight into the grid, with no organism behind it.
  void Put(int x, int y, signed char code) { world.pArray->PutAtXY(x, y, code); }
};

TEST_F(LookTest, GrassThenWallEast) {
  Put(13, 10, CELL_GRASS);
  Put(20, 10, CELL_WALL);
  org.Look();
  // Nearness is 100 less the distance: the grass 3 cells away gives 97 and the wall 10 cells away
  // gives 90. The 90 in neuron 112 has another origin, the wall's digit 9 times ten.
  EXPECT_EQ(Input(101), 97);
  EXPECT_EQ(Input(109), 90);
  EXPECT_EQ(Input(110), 90);
  EXPECT_EQ(Input(111), 0);
  EXPECT_EQ(Input(112), 90);
}

struct RayCase {
  const char* name;
  std::vector<std::pair<int, signed char>> cells;  // distance east of the eye, code
  std::vector<std::pair<int, int>> expected;       // neuron offset from the ray's base, input
};

class RayTest : public LookTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTest, WritesNearnessOfObjectBlockerAndGrass) {
  for (const auto& [l, code] : GetParam().cells) Put(10 + l, 10, code);
  // With -7 preset, an expected -7 means that the ray left that neuron alone.
  PresetInputs(101, 125, -7);
  org.Look();
  for (const auto& [offset, value] : GetParam().expected) EXPECT_EQ(Input(100 + offset), value) << offset;
}

// Offsets 1 to 9 take the nearness for the digit seen, 10 the nearness of the first object, 11 ten
// times a living digit and 12 ten times a dead one. In the second case the atom 4 at distance 2
// gives 98, 98 and 40, the atom 5 behind it is not reported, and the living 8 at distance 6 gives
// 94 and hides the wall. With nothing in sight even offsets 10 to 12 stay unwritten.
INSTANTIATE_TEST_SUITE_P(
    Sight, RayTest,
    ::testing::Values(
        RayCase{"LivingSegment", {{4, 3}}, {{3, 96}, {10, 96}, {11, 30}, {12, 0}, {9, -7}}},
        RayCase{"AtomThenLivingBlocker",
                {{2, -4}, {3, -5}, {6, 8}, {8, CELL_WALL}},
                {{4, 98}, {10, 98}, {11, 0}, {12, 40}, {5, -7}, {8, 94}, {9, -7}}},
        RayCase{"GrassOverridesDigitOne", {{2, CELL_GRASS}, {5, 1}}, {{1, 98}, {10, 95}, {11, 10}}},
        RayCase{"OnlyFirstGrassCounts", {{3, CELL_GRASS}, {4, CELL_GRASS}, {9, -2}}, {{1, 97}, {2, 91}}},
        RayCase{"NothingSeen", {}, {{1, -7}, {10, -7}, {11, -7}, {12, -7}}},
        RayCase{"SolidObjectEndsTheRay", {{5, -7}, {6, 9}}, {{7, 95}, {10, 95}, {12, 70}, {9, -7}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SightRangeTest, RayReachesNinetyNineCells) {
  TWorld world{200, 5};
  TOrganism org{&world};
  GiveBrain(org, 0, 2, SEG_EYE);
  for (int n = 101; n <= 125; ++n) org.NeuronAt(n)->input = -7;
  // At 99 cells the nearness is 100 - 99 = 1, the smallest value; the wall one cell further on is
  // out of reach although the grid goes on to 199.
  world.pArray->PutAtXY(99, 2, -3);
  world.pArray->PutAtXY(100, 2, CELL_WALL);
  org.Look();
  EXPECT_EQ(org.NeuronAt(103)->input, 1);
  EXPECT_EQ(org.NeuronAt(109)->input, -7);
}

TEST(SightRangeTest, CellsBeyondTheGridReadEmptyAndTheRayRunsOn) {
  // An eye three cells off the west edge looks east across the edge into the grid.
  TWorld world{40, 5};
  TOrganism org{&world};
  GiveBrain(org, -3, 2, SEG_EYE);
  // The range covers the four directions of the first eye, 25 neurons each.
  for (int n = 101; n <= 200; ++n) org.NeuronAt(n)->input = -7;
  world.pArray->PutAtXY(0, 2, CELL_GRASS);
  world.pArray->PutAtXY(5, 2, -4);
  org.Look();
  EXPECT_EQ(org.NeuronAt(101)->input, 97);  // grass 3 cells east
  EXPECT_EQ(org.NeuronAt(104)->input, 92);  // the atom 8 cells east
  EXPECT_EQ(org.NeuronAt(110)->input, 92);
  EXPECT_EQ(org.NeuronAt(150 + 10)->input, -7);  // west: nothing but the outside
}

TEST_F(LookTest, EachDirectionHasItsOwnQuarterOfTheEye) {
  Put(10, 13, -2);  // south, 3 away
  Put(5, 10, -3);   // west, 5 away
  Put(10, 2, -4);   // north, 8 away
  org.Look();
  // The bases are 100 for east, 125 for south, 150 for west and 175 for north; the digit seen is
  // added to the base.
  EXPECT_EQ(Input(125 + 2), 97);
  EXPECT_EQ(Input(150 + 3), 95);
  EXPECT_EQ(Input(175 + 4), 92);
  EXPECT_EQ(Input(110), 0);
}

TEST_F(LookTest, OwnBodyIsInvisibleAndDrawnBack) {
  Grow({{SEG_SKIN, TPoint(11, 10)}});
  // The body has to be on the grid first, or there would be nothing for the look to hide and
  // restore. A visible skin cell would read 99 in neuron 110.
  org.Appear(0);
  org.Look();
  EXPECT_EQ(Input(110), 0);
  EXPECT_EQ(world.GetFromXY(11, 10), SEG_SKIN);
}

TEST_F(LookTest, CoveredEyeKeepsItsNumberAndThirdEyeIsBlind) {
  // Eye 1 at the head, eye 2 covered by the head's cell, eye 3 further on.
  Grow({{SEG_EYE, TPoint(10, 10)}, {SEG_SKIN, TPoint(10, 11)}, {SEG_EYE, TPoint(10, 12)}});
  Put(11, 10, -5);  // seen east by eyes 1 and 2 alike
  Put(11, 12, -5);  // beside eye 3 only
  // These are the neurons of the later eyes. The covered eye writes nothing, and the third eye
  // does not move up into its place.
  PresetInputs(201, 400, -7);
  org.Look();
  EXPECT_EQ(Input(105), 99);
  for (int n = 201; n <= 400; ++n) EXPECT_EQ(Input(n), -7) << n;
}

// --- self-inspection ---

TEST_F(SensesTest, InspectSelfReadsTheBodyState) {
  org.metab = 1000;
  org.metabChild = 30;
  org.metabDiv = 20;
  org.energy = 500;
  org.rest = 505;
  org.friendliness = -10;
  org.sporeAge = 30;
  org.pSkeleton->length = 2;
  org.InspectSelf();
  // Metab is read as a percentage of metabChild + metabDiv: 1000 x 100 / (30 + 20) = 2000.
  EXPECT_EQ(Input(NEURON_METAB), 2000);
  EXPECT_EQ(Input(NEURON_ENERGY), 500);
  EXPECT_EQ(Input(NEURON_REST), 50);
  EXPECT_EQ(Input(NEURON_FRIENDLINESS), -100);
  EXPECT_EQ(Input(NEURON_LENGTH), 50);
  // The sense falls as the spore age grows: 100 - 30 = 70.
  EXPECT_EQ(Input(NEURON_SPORE_SENSE), 70);
}

TEST_F(SensesTest, InspectSelfSkipsQuotientsByZeroAndSaturatesHugeValues) {
  PresetInputs(NEURON_METAB, NEURON_LENGTH, 3);
  org.hasSkin = 0;
  // The length is a divisor too, so at zero its neuron keeps the preset 3 just as the metab neuron
  // does.
  org.pSkeleton->length = 0;
  org.InspectSelf();
  EXPECT_EQ(Input(NEURON_METAB), 3);
  EXPECT_EQ(Input(NEURON_LENGTH), 3);

  org.metab = 30000;
  org.metabChild = 10;
  org.InspectSelf();
  EXPECT_EQ(Input(NEURON_METAB), 32767);  // 300000 would wrap to a negative 16-bit input
}

// A border is sensed at a distance below 50 and reads 100 less twice that distance. West and north
// distances are x and y, while east and south are the width less x and the height less y. At x =
// 49, west reads 100 - 98 = 2 and east, 11 away, reads 78; at x = 50 west is not written. On the
// grid, east and south therefore reach at most 98.
struct BorderCase {
  int x, y;
  int east, south, west, north;  // -1: not written
};

class BorderTest : public SensesTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderTest, BordersAreSensedInsideTheMargin) {
  const BorderCase& c = GetParam();
  // Only the head is moved, and its position alone decides the readings.
  org.pSkeleton->GetSegment(0)->x = static_cast<int16_t>(c.x);
  org.pSkeleton->GetSegment(0)->y = static_cast<int16_t>(c.y);
  PresetInputs(NEURON_BORDER_EAST, NEURON_BORDER_NORTH, -1);
  org.InspectSelf();
  EXPECT_EQ(Input(NEURON_BORDER_EAST), c.east);
  EXPECT_EQ(Input(NEURON_BORDER_SOUTH), c.south);
  EXPECT_EQ(Input(NEURON_BORDER_WEST), c.west);
  EXPECT_EQ(Input(NEURON_BORDER_NORTH), c.north);
}

// The grid is 60 x 40.
INSTANTIATE_TEST_SUITE_P(Margins, BorderTest,
                         ::testing::Values(BorderCase{5, 30, -1, 80, 90, 40},
                                           BorderCase{50, 0, 80, 20, -1, 100},
                                           BorderCase{49, 20, 78, 60, 2, 60},
                                           BorderCase{10, 39, -1, 98, 80, 22}));

TEST_F(SensesTest, WithoutSkinNoBorderIsSensed) {
  org.hasSkin = 0;
  // With skin, a head in column 0 would read 100 in the west.
  org.pSkeleton->GetSegment(0)->x = 0;
  org.InspectSelf();
  EXPECT_EQ(Input(NEURON_BORDER_WEST), 0);
}

TEST_F(SensesTest, JointDisplacementsReadOnTheirPairOfNeurons) {
  // Head, bend, skin, bend, skin: length 5, so a displacement reads d x 100 / 6.
  for (unsigned char t : {SEG_RIGHT_TURN, SEG_SKIN, SEG_LEFT_TURN, SEG_SKIN}) org.pSkeleton->append(t);
  // The displacement is the difference between index and homeIndex: +1 for the first joint and -2
  // for the second.
  org.pSkeleton->GetJoint(0)->index = static_cast<unsigned char>(org.pSkeleton->GetJoint(0)->homeIndex + 1);
  org.pSkeleton->GetJoint(1)->index = static_cast<unsigned char>(org.pSkeleton->GetJoint(1)->homeIndex - 2);
  PresetInputs(NEURON_FIRST_DISPLACEMENT, 100, -1);
  org.InspectSelf();
  EXPECT_EQ(Input(81), -1);
  // A push goes to the second neuron of the joint's pair, 1 x 100 / 6 = 16. A pull goes to the
  // first with 100 added, 100 + 200 / 6 = 133. The other neuron of the pair is not written.
  EXPECT_EQ(Input(82), 16);
  EXPECT_EQ(Input(83), 133);  // pulled back: above 100
  EXPECT_EQ(Input(84), -1);
  EXPECT_EQ(Input(86), 0);    // an absent joint reads no displacement
  EXPECT_EQ(Input(99), -1);
  EXPECT_EQ(Input(100), 0);
}

TEST_F(SensesTest, PushedJointIsNotSensedWhenItsNeuronIsPruned) {
  org.pSkeleton->append(SEG_RIGHT_TURN);
  org.pSkeleton->GetJoint(0)->index++;
  // The push would be written to neuron 82, the second of the first joint's pair. With that neuron
  // gone the reading is dropped and does not spill over into 81.
  org.pNeuron->Free(82);
  PresetInputs(81, 81, -1);
  org.InspectSelf();
  EXPECT_EQ(Input(81), -1);
}

// --- the user's clicks ---

TEST_F(SensesTest, ExciteAndInhibitSetExcitationAndInput) {
  org.Excite(40);
  EXPECT_EQ(org.NeuronAt(40)->excitation, 100);
  EXPECT_EQ(Input(40), 100);
  org.Inhibit(40);
  EXPECT_EQ(org.NeuronAt(40)->excitation, 0);
  // Both calls set the values outright: after an input of 100, inhibiting gives -100 and not 0.
  EXPECT_EQ(Input(40), -100);
}

TEST_F(SensesTest, ExciteIgnoresBadNumbersMissingNeuronsAndTheDead) {
  org.pNeuron->Free(7);
  org.Excite(401);
  org.Excite(-1);
  org.Excite(7);
  // The organism dies only after the earlier calls, so those were refused for their numbers or the
  // missing neuron and not for its death.
  org.stage = DEAD;
  org.Excite(8);
  // An excitation of 10 is what the neuron had before the call.
  EXPECT_EQ(org.NeuronAt(8)->excitation, 10);
}

}  // namespace
