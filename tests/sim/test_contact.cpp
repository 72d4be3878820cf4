// Contact with atoms (eating, pushing, withering), with other organisms, and fights.
#include <gtest/gtest.h>

#include <string>

#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/handbuilt.h"
#include "sim/senses.h"

namespace {

constexpr signed char ATOMS = -1;      // the second pass: contact with atoms
constexpr signed char ORGANISMS = 2;   // the first pass: contact with organisms

// Supplies an empty world for each test. Tests that loop over a table build a smaller world per
// row instead, so that no cell or organism is left over from the row before.
class ContactTest : public ::testing::Test {
 protected:
  TWorld world{60, 60};
};

// --- atoms ---

TEST_F(ContactTest, SegmentBesideAnAtomEatsPushesOrHoldsByType) {
  struct TCase {
    const char* what;
    unsigned char type;
    signed char atom;
    unsigned char sprint;
    int16_t pushing;
    signed char cellAfter;
    int32_t energyGained;
  };
  // The sprinting row differs from the first only in sprintMode: the same grass is pushed away and
  // yields no energy. For the eye that cannot push 4, the pushing flag makes no difference, while
  // it lifts armour from 7 to 8. An emptied cell alone does not tell eating from pushing, so
  // energyGained has to be checked as well.
  const TCase cases[] = {
      {"digestive eats grass", SEG_DIGESTIVE, CELL_GRASS, 0, 0, CELL_EMPTY, 18},
      {"digestive eats 5", SEG_DIGESTIVE, -5, 0, 0, CELL_EMPTY, 15},
      {"digestive eats 6", SEG_DIGESTIVE, -6, 0, 0, CELL_EMPTY, 16},
      {"sprinting digestive pushes grass", SEG_DIGESTIVE, CELL_GRASS, 3, 0, CELL_EMPTY, 0},
      {"digestive cannot eat or push 7", SEG_DIGESTIVE, -7, 0, 0, -7, 0},
      {"eye pushes 3", SEG_EYE, -3, 0, 0, CELL_EMPTY, 0},
      {"eye cannot push 4", SEG_EYE, -4, 0, 1, -4, 0},
      {"skin pushes grass", SEG_SKIN, CELL_GRASS, 0, 0, CELL_EMPTY, 0},
      {"armour pushes 7", SEG_ARMOUR, -7, 0, 0, CELL_EMPTY, 0},
      {"armour holds against 8", SEG_ARMOUR, -8, 0, 0, -8, 0},
      {"pushing armour pushes 8", SEG_ARMOUR, -8, 0, 1, CELL_EMPTY, 0},
      {"pushing armour holds against the wall", SEG_ARMOUR, CELL_WALL, 0, 1, CELL_WALL, 0},
  };
  for (const TCase& c : cases) {
    TWorld w(40, 40);
    TOrganism& org = *AddOrg(w, {{10, 10, c.type}});
    org.sprintMode = c.sprint;
    org.pSkeleton->pushing = c.pushing;
    w.PutAtXY(9, 10, c.atom, 0, PLAIN_VARIANT);
    // With 120 per segment, as r(360) for three segments in the withering test suggests, even this
    // top value draws only 119, well under the energy of 500.
    w.Random().ScriptValue(32767);  // a withering draw, if any, finds the segment rested enough
    org.ClearSquare(9, 10, org.pSkeleton->GetSegment(0), ATOMS);
    EXPECT_EQ(w.GetFromXY(9, 10), c.cellAfter) << c.what;
    EXPECT_EQ(org.energy, 500 + c.energyGained) << c.what;
    EXPECT_EQ(org.pSkeleton->GetSegment(0)->type, c.type) << c.what;
  }
}

TEST_F(ContactTest, EatingTellsTheTasteNeuron) {
  TOrganism& org = *AddOrg(world, {{10, 10, SEG_DIGESTIVE}});
  // The brain gives the organism a taste neuron for the meal to report to.
  org.pNeuron = std::make_unique<TBrain>();
  world.PutAtXY(11, 10, CELL_GRASS, 0, PLAIN_VARIANT);
  world.PutAtXY(10, 11, -4, 0, PLAIN_VARIANT);
  org.ClearSurrounds(ATOMS);
  ASSERT_NE(org.NeuronAt(NEURON_TASTE), nullptr);
  EXPECT_EQ(org.NeuronAt(NEURON_TASTE)->input, -5 - 20);

  // A long meal saturates like every other input instead of wrapping to a strong positive taste.
  org.NeuronAt(NEURON_TASTE)->input = -32760;
  // At five per unit, as for the -4 above, this atom adds -30. The sum of -32790 would wrap to
  // 32746 in 16 bits, so it has to stop at -32768.
  world.PutAtXY(9, 10, -6, 0, PLAIN_VARIANT);
  org.ClearSurrounds(ATOMS);
  EXPECT_EQ(org.NeuronAt(NEURON_TASTE)->input, -32768);
}

TEST_F(ContactTest, HeldAtomWithersASegmentWhenTheDrawExceedsEnergy) {
  // Three segments: the draw is r(360); 9193 draws 100, 9194 draws 101.
  struct TCase {
    int32_t energy;
    int draw;
    bool withers;
  };
  // The segment withers only when the draw is strictly greater than the energy: 100 against 100
  // holds and 101 does not. Negative energy loses even to a draw of 0, while zero energy survives
  // it.
  const TCase cases[] = {{100, 9193, false}, {100, 9194, true}, {-1, 0, true}, {0, 0, false}};
  for (const TCase& c : cases) {
    TWorld w(40, 40);
    TOrganism& org = *AddOrg(w, {{10, 10, SEG_EYE}, {11, 10, SEG_SKIN}, {12, 10, SEG_SKIN}});
    org.energy = c.energy;
    w.PutAtXY(9, 10, -4, 0, PLAIN_VARIANT);
    w.Random().ScriptValue(c.draw);
    org.ClearSquare(9, 10, org.pSkeleton->GetSegment(0), ATOMS);
    const std::string what = "energy " + std::to_string(c.energy) + " draw " + std::to_string(c.draw);
    // Withering turns the eye into skin both in the skeleton and on the grid, which must stay in
    // step. The atom that caused it is not moved.
    EXPECT_EQ(org.pSkeleton->GetSegment(0)->type, c.withers ? SEG_SKIN : SEG_EYE) << what;
    EXPECT_EQ(w.GetFromXY(10, 10), c.withers ? SEG_SKIN : SEG_EYE) << what;
    EXPECT_EQ(w.GetFromXY(9, 10), -4) << what;
  }
}

TEST_F(ContactTest, AtomPassReachesAllEightNeighbours) {
  TOrganism& org = *AddOrg(world, {{10, 10, SEG_DIGESTIVE}});
  for (int x = 9; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y)
      if (x != 10 || y != 10) world.PutAtXY(x, y, CELL_GRASS, 0, PLAIN_VARIANT);
  org.ClearSurrounds(ATOMS);
  // Each of the eight grass cells, corners included, is eaten once at 18 energy, so 144 is added
  // to the starting 500.
  EXPECT_EQ(org.energy, 500 + 8 * 18);
  for (int x = 9; x <= 11; ++x) {
    for (int y = 9; y <= 11; ++y) {
      if (x != 10 || y != 10) {
        EXPECT_EQ(world.GetFromXY(x, y), CELL_EMPTY) << x << "," << y;
      }
    }
  }
}

// --- fights ---

struct TFighter {
  signed char friendliness = 0;
  int32_t metab = 1000;
  int32_t allyMetab = 0;
  unsigned char spikes = 0;
  unsigned char length = 1;
};

// Overwrites only what decides a fight. Length is set without laying out the added segments, so a
// fighter made longer than its drawn body should be the survivor, as the one of length 2 in the
// table is.
void Equip(TOrganism& org, const TFighter& f) {
  org.friendliness = f.friendliness;
  org.metab = f.metab;
  org.allyMetab = f.allyMetab;
  org.spikeCount = f.spikes;
  org.pSkeleton->length = org.pSkeleton->current_length = f.length;
}

TEST_F(ContactTest, FightIsWonByTheStrongerAfterSpikesAndContactTypes) {
  struct TCase {
    const char* what;
    TFighter a;
    TFighter b;
    signed char myType;
    signed char otherType;
    bool bWins;
  };
  // The rows fit a strength of (5 - friendliness) x (metab + half allyMetab) x length x own
  // contact type squared. The opponent divides it by (1 + its grown spikes) squared, and by 100 if
  // it touches with a spike. For one grown spike, 5 x 1000 / 4 = 1250 loses to 5 x 251 = 1255; for
  // two, 5000 / 9 = 555.6 loses to 5 x 112 = 560. The losing metabs sit just below the limit so
  // that a slightly different factor would turn the result.
  const TCase cases[] = {
      {"equal skins: the one that started wins", {}, {}, SEG_SKIN, SEG_SKIN, false},
      {"friendliness 6 has a negative strength", {6, 5000}, {-10, 10}, SEG_SKIN, SEG_SKIN, true},
      {"against a negative strength", {-10, 10}, {6, 5000}, SEG_SKIN, SEG_SKIN, false},
      {"half the ally metab counts", {0, 1000}, {0, 900, 301}, SEG_SKIN, SEG_SKIN, true},
      {"length multiplies", {0, 1000}, {0, 501, 0, 0, 2}, SEG_SKIN, SEG_SKIN, true},
      {"contact type counts squared", {0, 1000}, {0, 251}, SEG_SKIN, SEG_EYE, true},
      {"a spike in contact divides by 100", {0, 10000}, {0, 1000}, SEG_EYE, SEG_SPIKE, true},
      {"one grown spike divides by 4", {0, 1000}, {0, 251, 0, 1}, SEG_SKIN, SEG_SKIN, true},
      {"two grown spikes divide by 9", {0, 1000}, {0, 112, 0, 2}, SEG_SKIN, SEG_SKIN, true},
      {"own spikes weaken the other", {0, 1000, 0, 2}, {0, 8000}, SEG_SKIN, SEG_SKIN, false},
      // 4 x 1.99 against 16 x 0.5: integer strengths would give the fight to A.
      {"strengths are not truncated", {4, 199, 0, 1}, {4, 2}, SEG_EYE, SEG_SPIKE, true},
  };
  for (const TCase& c : cases) {
    TWorld w(40, 40);
    TOrganism& a = *AddOrg(w, {{10, 10, static_cast<unsigned char>(c.myType)}});
    TOrganism& b = *AddOrg(w, {{11, 10, static_cast<unsigned char>(c.otherType)}});
    Equip(a, c.a);
    Equip(b, c.b);
    // The caller is the one that starts the fight, which decides the tie in the first row.
    a.FightWith(&b, c.myType, c.otherType);
    // Exactly one of the two dies in every row, so both are checked.
    EXPECT_EQ(a.IsDead() != 0, c.bWins) << c.what;
    EXPECT_EQ(b.IsDead() != 0, !c.bWins) << c.what;
  }
}

TEST_F(ContactTest, WinnerTakesNineTenthsOfMetabAndAllEnergy) {
  TOrganism& a = *AddOrg(world, {{10, 10, SEG_SKIN}});
  TOrganism& b = *AddOrg(world, {{11, 10, SEG_EYE}, {12, 10, SEG_SKIN}});
  a.metab = 3000;
  b.metab = 1001;
  b.energy = 321;
  b.friendliness = a.friendliness = 0;
  a.FightWith(&b, SEG_SKIN, SEG_SKIN);
  // Nine tenths of 1001 is 900.9, and the fraction is dropped. Energy is taken whole, without such
  // a cut.
  EXPECT_EQ(a.metab, 3000 + 900);
  EXPECT_EQ(a.energy, 500 + 321);
  EXPECT_TRUE(b.IsDead());
  EXPECT_EQ(world.counters.deaths[CAUSE_LOST_FIGHT], 1u);
  // The loser's cells turn into atoms with the negated value of the segment that stood there, -2
  // for the eye and -1 for the skin.
  EXPECT_EQ(world.GetFromXY(11, 10), -2);
  EXPECT_EQ(world.GetFromXY(12, 10), -1);
}

TEST_F(ContactTest, FightWithNobodyIsAProgrammingError) {
  TOrganism& a = *AddOrg(world, {{10, 10, SEG_SKIN}});
  EXPECT_THROW(a.FightWith(nullptr, SEG_SKIN, SEG_SKIN), TAssertionFailure);
}

// --- organisms ---

/// Two one-segment organisms side by side, A at (10, 10) west of B at (11, 10).
class TouchingPairTest : public ContactTest {
 protected:
  void SetUp() override {
    a = AddOrg(world, {{10, 10, SEG_SKIN}});
    b = AddOrg(world, {{11, 10, SEG_SKIN}});
  }
  TOrganism* a = nullptr;
  TOrganism* b = nullptr;
};

TEST_F(TouchingPairTest, FriendsBlockTheirDrivesAndAllyAboveFive) {
  // The sums are 6 and 5, on either side of the alliance limit. Both pairs are friends, so the
  // drives are blocked either way.
  const std::pair<signed char, signed char> friendliness[] = {{3, 3}, {2, 3}};
  for (const auto& [fa, fb] : friendliness) {
    a->friendliness = fa;
    b->friendliness = fb;
    a->allyMetab = b->allyMetab = 0;
    // Only the drives that point at each other are set. A single pass by A has to block both,
    // because B never runs its own.
    a->motorDrive[RIGHT] = b->motorDrive[LEFT] = 40;
    a->ClearSurrounds(ORGANISMS);
    const bool allies = fa + fb > 5;
    EXPECT_EQ(a->motorDrive[RIGHT], -100) << int(fa) << "+" << int(fb);
    EXPECT_EQ(b->motorDrive[LEFT], -100) << int(fa) << "+" << int(fb);
    // The 20000 equals the two starting metabs of 10000 together, and both partners hold the full
    // amount.
    EXPECT_EQ(a->allyMetab, allies ? 20000 : 0) << int(fa) << "+" << int(fb);
    EXPECT_EQ(b->allyMetab, allies ? 20000 : 0) << int(fa) << "+" << int(fb);
    EXPECT_FALSE(a->IsDead());
    EXPECT_FALSE(b->IsDead());
  }
  EXPECT_EQ(world.GetFromXY(10, 10), SEG_SKIN);
}

TEST_F(TouchingPairTest, FriendsWhoBothWantToMateMate) {
  for (TOrganism* o : {a, b}) {
    // These two are friends with a sum of only 2, while 0 and 3 fight in the next test, so the sum
    // that decides alliances does not decide friendship.
    o->friendliness = 1;
    o->mateUrge = 1;
  }
  a->ClearSurrounds(ORGANISMS);
  EXPECT_EQ(a->hasMated, 1);
  EXPECT_EQ(b->hasMated, 1);
}

TEST_F(TouchingPairTest, UnfriendlyContactIsAFight) {
  a->friendliness = 0;
  b->friendliness = 3;
  // A's strength is 5 x 10000 against 2 x 1000 for B, so A wins and takes nine tenths of B's 1000.
  b->metab = 1000;
  a->ClearSurrounds(ORGANISMS);
  EXPECT_TRUE(b->IsDead());
  EXPECT_EQ(a->metab, 10000 + 900);
  EXPECT_EQ(world.GetFromXY(11, 10), -1);
}

TEST_F(TouchingPairTest, LosingItsOwnFightEndsThePass) {
  a->friendliness = 5;  // strength 0
  b->friendliness = -10;
  a->ClearSurrounds(ORGANISMS);
  EXPECT_TRUE(a->IsDead());
  // The fight has released A's skeleton in the middle of A's own pass. The pass must stop there,
  // since going on to the next square or segment would use a body that is gone.
  EXPECT_EQ(a->pSkeleton, nullptr);
  EXPECT_EQ(world.GetFromXY(10, 10), -1);
  EXPECT_EQ(b->metab, 10000 + 9000);
}

TEST_F(ContactTest, NobodyWithinReachClearsCrowdedAndExaminesNothing) {
  // One segment: the reach is 1 + 22 cells.
  const std::pair<int, int16_t> cases[] = {{23, 1}, {24, 0}};
  for (const auto& [distance, crowded] : cases) {
    TWorld w(80, 80);
    TOrganism& a = *AddOrg(w, {{10, 10, SEG_SKIN}});
    AddOrg(w, {{10 + distance, 10, SEG_SKIN}});
    // Starts from the opposite of the expected value, so a pass that leaves the flag alone fails
    // in both rows.
    a.crowded = static_cast<int16_t>(1 - crowded);
    a.ClearSurrounds(ORGANISMS);
    EXPECT_EQ(a.crowded, crowded) << distance;
    // The distance is stored even when the neighbour is out of reach.
    EXPECT_EQ(a.neighbourDistance, distance) << distance;
    EXPECT_EQ(w.GetFromXY(10, 10), SEG_SKIN) << distance;
  }
}

// A friend two cells away on the diagonal touches the square between: the farthest a contact
// reaches. One cell farther, nothing is met.
TEST_F(ContactTest, AFriendTwoCellsAwayDiagonallyIsMetAndOneFartherIsNot) {
  struct TCase {
    int bx, by;
    unsigned char blockedX, blockedY;  // STILL: that drive is left alone
  };
  // A friend on the diagonal blocks the drives of both axes, so (12, 12) stops RIGHT and DOWN.
  // Rows grow downward, which makes a smaller y UP. The last two rows are three cells away on one
  // axis and leave every drive at 40.
  const TCase cases[] = {{12, 12, RIGHT, DOWN}, {8, 8, LEFT, UP}, {12, 8, RIGHT, UP}, {13, 12, STILL, STILL}, {10, 13, STILL, STILL}};
  for (const TCase& c : cases) {
    TWorld w(40, 40);
    TOrganism& a = *AddOrg(w, {{10, 10, SEG_SKIN}});
    TOrganism& b = *AddOrg(w, {{static_cast<int16_t>(c.bx), static_cast<int16_t>(c.by), SEG_SKIN}});
    a.friendliness = b.friendliness = 3;
    for (unsigned char d : {RIGHT, LEFT, UP, DOWN}) a.motorDrive[d] = 40;
    a.ClearSurrounds(ORGANISMS);
    for (unsigned char d : {RIGHT, LEFT, UP, DOWN}) {
      const bool blocked = d == c.blockedX || d == c.blockedY;
      EXPECT_EQ(a.motorDrive[d], blocked ? -100 : 40) << c.bx << "," << c.by << " drive " << int(d);
    }
  }
}

}  // namespace
