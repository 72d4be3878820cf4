// Locomotion: choosing a direction, metabolism, moving, crashing, crossing the border,
// extending, wriggling and the penalty.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "sim/deathcause.h"
#include "sim/handbuilt.h"
#include "sim/orgconst.h"
#include "sim/spaceconst.h"

namespace {

// Random values that make r(50) give d - 1, so that a random start is direction d.
int StartAt(unsigned char d) { return (d - 1) * 32768 / 50 + 1; }

// Gives each test a world of 40 by 30 and helpers for placing and driving organisms. Move draws
// random numbers in a fixed order, beginning with the start direction, so a test scripts them in
// that order just before the call.
class MoveTest : public ::testing::Test {
 protected:
  // Marks the organism as having a brain, so that Move follows its drives instead of wandering at
  // random.
  TOrganism* Bug(std::initializer_list<TCellSpec> cells) {
    TOrganism* org = AddOrg(world, cells);
    org->hasBrain = 1;
    return org;
  }
  // Fills the drives in index order from STILL: STILL, RIGHT, DOWN, LEFT, UP. A shorter list
  // leaves the remaining drives as they were.
  void Drive(TOrganism* org, std::initializer_list<int> drives) {
    int d = STILL;
    for (int v : drives) org->motorDrive[d++] = static_cast<int16_t>(v);
  }
  TWorld world{40, 30};
};

TEST_F(MoveTest, StrongestDriveWinsAndItsExcessPaysForASprint) {
  TOrganism* bug = Bug({{10, 10, SEG_SKIN}, {9, 10, SEG_SKIN}});
  Drive(bug, {0, 150, 90, 0, 0});
  world.Random().Script({StartAt(RIGHT)});
  EXPECT_EQ(bug->Move(), 1);
  EXPECT_EQ(bug->moveDirection, RIGHT);
  // The sprint uses 100 of the 150 and the excess stays for later, while the losing drive DOWN is
  // cleared.
  EXPECT_EQ(bug->motorDrive[RIGHT], 50);
  EXPECT_EQ(bug->motorDrive[DOWN], 0);
  EXPECT_EQ(bug->sprintMode, SPRINTING);
  EXPECT_EQ(bug->rest, 498);  // a sprinter tires twice as fast
  EXPECT_EQ(bug->noise, 10);
  EXPECT_EQ(bug->Head()->x, 11);
  EXPECT_EQ(world.GetFromXY(11, 10), SEG_SKIN);
  EXPECT_EQ(world.GetFromXY(9, 10), CELL_EMPTY);
}

TEST_F(MoveTest, TiredSprintersSprintOnlyWhenTheDrawIsBelowTheirRest) {
  struct TCase {
    int draw;  // r(100)
    unsigned char mode;
  };
  for (const TCase c : {TCase{49, SPRINTING}, TCase{50, SPRINT_TOO_TIRED}}) {
    TWorld w(40, 30);
    TOrganism* bug = AddOrg(w, {{10, 10, SEG_SKIN}});
    bug->hasBrain = 1;
    bug->rest = 50;
    bug->motorDrive[UP] = 120;
    // The second value is the sprint draw. It sprints at 49 against a rest of 50 and is too tired
    // at 50, so equality counts as tired. The added 1 makes up for the truncated division, which
    // could otherwise land one draw too low.
    w.Random().Script({StartAt(STILL), c.draw * 32768 / 100 + 1});
    bug->Move();
    EXPECT_EQ(bug->sprintMode, c.mode) << c.draw;
  }
}

TEST_F(MoveTest, TiesGoToTheFirstDirectionVisitedFromTheRandomStart) {
  TOrganism* bug = Bug({{10, 10, SEG_SKIN}});
  Drive(bug, {0, 40, 0, 40, 0});
  // From DOWN the search goes on to LEFT before it comes round to RIGHT, so LEFT is found first
  // and an equal drive does not replace it.
  world.Random().Script({StartAt(DOWN)});
  bug->Move();
  EXPECT_EQ(bug->moveDirection, LEFT);
  EXPECT_EQ(bug->motorDrive[RIGHT], 0);
}

TEST_F(MoveTest, WithoutDrivesItStandsRestsAndQuietens) {
  TOrganism* bug = Bug({{10, 10, SEG_SKIN}, {10, 11, SEG_EYE}});
  bug->noise = 7;
  world.Random().Script({StartAt(STILL)});
  EXPECT_EQ(bug->Move(), 0);
  EXPECT_EQ(bug->moveDirection, STILL);
  // Standing gives 2 rest from 500 upward but 5 below it, as 498 to 503 shows later, and 999 stops
  // at 1000 instead of 1001.
  EXPECT_EQ(bug->rest, 502);
  EXPECT_EQ(bug->noise, 5);
  bug->rest = 498;
  bug->noise = 2;
  bug->Move();
  EXPECT_EQ(bug->rest, 503);
  EXPECT_EQ(bug->noise, 0);
  bug->rest = 999;
  bug->Move();
  EXPECT_EQ(bug->rest, 1000);
}

TEST_F(MoveTest, BrainlessWanderingStopsAtABlockedDrive) {
  // Made without Bug, so it has no brain and its direction comes from the two draws. The drive of
  // 30 on STILL has no say in that, yet it is cleared.
  TOrganism* bug = AddOrg(world, {{10, 10, SEG_SKIN}, {10, 11, SEG_EYE}});
  bug->motorDrive[LEFT] = -100;
  bug->motorDrive[STILL] = 30;
  bug->noise = 9;
  // r(50) + r(50) = 3 + 0: (3 mod 5) + 1 = West.
  world.Random().Script({3 * 32768 / 50 + 1, 0});
  EXPECT_EQ(bug->Move(), 0);
  EXPECT_EQ(bug->moveDirection, STILL);
  EXPECT_EQ(bug->motorDrive[STILL], 0);
  EXPECT_EQ(bug->noise, 5);  // once for the block, once for standing
  EXPECT_EQ(bug->Head()->x, 10);
}

TEST_F(MoveTest, MetabolismKeepsEnergyWithinItsBoundsAndCapsMetab) {
  struct TCase {
    int32_t energy, metab;
    int length;
    int32_t energyAfter, metabAfter;
  };
  // With two segments a conversion up trades 20 metab for 14 energy. Ten would bring 50 only to
  // 190; the eleventh gives 204 and costs 220 in all, leaving 9780. One conversion down turns 20
  // energy into 18 metab. In the last row the 220 exceeds the 100 available, so metab ends at 0
  // and not below.
  const TCase cases[] = {
      {50, 10000, 2, 204, 9780},    // 11 conversions up
      {4015, 10000, 2, 3995, 10018},  // 1 conversion down
      {500, 60000, 1, 500, 50000},  // capped at 50000 L
      {50, 100, 2, 204, 0},         // exhausted: dead
  };
  for (const TCase& c : cases) {
    TWorld w(40, 30);
    TOrganism* bug = c.length == 1 ? AddOrg(w, {{10, 10, SEG_SKIN}}) : AddOrg(w, {{10, 10, SEG_SKIN}, {10, 11, SEG_SKIN}});
    bug->hasBrain = 1;
    bug->energy = c.energy;
    bug->metab = c.metab;
    // Loses a tenth, truncated to 9, which gives 86 in each row.
    bug->allyMetab = 95;
    w.Random().Script({StartAt(STILL)});
    bug->Move();
    EXPECT_EQ(bug->energy, c.energyAfter) << c.energy;
    EXPECT_EQ(bug->metab, c.metabAfter) << c.energy;
    EXPECT_EQ(bug->allyMetab, c.metabAfter ? 86 : 86);
    EXPECT_EQ(bug->sporeAge, 1);
  }
}

TEST_F(MoveTest, ATiredOrganismRefillingEnergySometimesCannotMove) {
  TOrganism* bug = Bug({{10, 10, SEG_SKIN}});
  bug->rest = 40;
  bug->energy = 95;
  bug->motorDrive[RIGHT] = 50;
  // An energy of 95 needs a refill, which brings in a second draw. At 41 it is above the rest of
  // 40, so the organism stays where it is.
  world.Random().Script({StartAt(RIGHT), 41 * 32768 / 100 + 1});
  EXPECT_EQ(bug->Move(), 0);
  EXPECT_EQ(bug->Head()->x, 10);
}

TEST_F(MoveTest, CrashIntoAnAtomKillsAndLeavesTheHeadBehind) {
  TOrganism* bug = Bug({{10, 10, SEG_SKIN}, {9, 10, SEG_EYE}, {8, 10, SEG_DIGESTIVE}});
  world.PutAtXY(11, 10, -3, 0, PLAIN_VARIANT);
  bug->motorDrive[RIGHT] = 50;
  world.Random().Script({StartAt(RIGHT)});
  EXPECT_EQ(bug->Move(), 1);
  EXPECT_TRUE(bug->IsDead());
  EXPECT_EQ(world.counters.deaths[CAUSE_CRASHED], 1u);
  EXPECT_EQ(world.GetFromXY(11, 10), -3);
  // The body advances one cell before it dies, so its atoms lie where the segments arrived. The
  // head's target still holds the atom it hit, and the tail's old cell is left empty.
  EXPECT_EQ(world.GetFromXY(10, 10), -2);  // the eye moved onto the head's cell
  EXPECT_EQ(world.GetFromXY(9, 10), -3);
  EXPECT_EQ(world.GetFromXY(8, 10), CELL_EMPTY);
}

TEST_F(MoveTest, GrassAndOtherOrganismsDoNotStopAMove) {
  TOrganism* bug = Bug({{10, 10, SEG_SKIN}});
  world.PutAtXY(10, 9, CELL_GRASS, 0, PLAIN_VARIANT);
  bug->motorDrive[UP] = 50;
  world.Random().Script({StartAt(UP)});
  bug->Move();
  EXPECT_EQ(bug->Head()->y, 9);
  TOrganism* other = Bug({{10, 8, SEG_EYE}});
  bug->motorDrive[UP] = 50;
  world.Random().Script({StartAt(UP)});
  bug->Move();
  // The head now stands on the other organism's cell and both live. Move does not settle such an
  // overlap by a fight.
  EXPECT_EQ(bug->Head()->y, 8);
  EXPECT_FALSE(other->IsDead());
}

TEST_F(MoveTest, BendsTravelWithTheSegmentBeforeThem) {
  TOrganism* bug = Bug({{10, 10, SEG_SKIN}, {10, 10, SEG_RIGHT_TURN}, {11, 10, SEG_EYE}});
  bug->motorDrive[DOWN] = 50;
  world.Random().Script({StartAt(DOWN)});
  bug->Move();
  const TSkelSegment* bend = bug->pSkeleton->GetSegment(1);
  // A bend has no grid cell of its own and shares the coordinates of the segment before it, so it
  // must follow the head to (10, 11).
  EXPECT_EQ(bend->x, 10);
  EXPECT_EQ(bend->y, 11);
}

// Gives the world a real directory for the records of organisms that leave it. The process id in
// its name keeps test programs running at the same time apart, and TearDown removes it with its
// contents.
class BorderTest : public MoveTest {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("orvel-move-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    world.SetHyperspaceName(dir.string().c_str());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(BorderTest, TheLastBodySegmentDecidesTheCrossing) {
  TOrganism* headFirst = Bug({{1, 5, SEG_SKIN}, {2, 5, SEG_SKIN}, {3, 5, SEG_EYE}});
  headFirst->motorDrive[LEFT] = 50;
  world.Random().Script({StartAt(LEFT)});
  EXPECT_EQ(headFirst->Move(), 1);
  EXPECT_FALSE(headFirst->IsDead());
  // The head is on the border column, but the last segment is only at x = 2, so the organism stays
  // in the world.
  EXPECT_EQ(headFirst->Head()->x, 0);

  TOrganism* tailFirst = Bug({{3, 15, SEG_SKIN}, {2, 15, SEG_SKIN}, {1, 15, SEG_EYE}});
  tailFirst->motorDrive[LEFT] = 50;
  world.Random().Script({StartAt(LEFT)});
  EXPECT_EQ(tailFirst->Move(), 1);
  EXPECT_TRUE(tailFirst->IsDead());
  EXPECT_EQ(world.counters.deaths[CAUSE_HYPERSPACED], 1u);
  // The tail reached x = 0. The crossing is recorded in the file for the west side, and the body
  // leaves the grid without turning into atoms.
  EXPECT_TRUE(std::filesystem::exists(dir / "westout.txt"));
  for (int x = 0; x <= 3; ++x) EXPECT_EQ(world.GetFromXY(x, 15), CELL_EMPTY) << x;
}

TEST_F(BorderTest, ABodyExhaustedOnItsWayDoesNotCrossNorStepBack) {
  TOrganism* bug = Bug({{1, 15, SEG_SKIN}});
  bug->energy = 50;  // eight refills cost 80 metab it does not have
  bug->metab = 50;
  bug->motorDrive[LEFT] = 50;
  world.Random().Script({StartAt(LEFT)});
  EXPECT_EQ(bug->Move(), 1);
  EXPECT_TRUE(bug->IsDead());
  // Exhaustion does not release the skeleton, so the head can still be read. The body also stays
  // on the grid at the border, without a record or a crossing death.
  EXPECT_EQ(bug->Head()->x, 0);
  EXPECT_EQ(world.GetFromXY(0, 15), SEG_SKIN);
  EXPECT_EQ(world.GetFromXY(1, 15), CELL_EMPTY);
  EXPECT_FALSE(std::filesystem::exists(dir / "westout.txt"));
  EXPECT_EQ(world.counters.deaths[CAUSE_HYPERSPACED], 0u);
}

TEST_F(MoveTest, ACrossingThatCannotBeRecordedStepsBack) {
  // A directory that does not exist makes writing the record fail.
  world.SetHyperspaceName("/nonexistent/orvel-hyper");
  // The world is 30 high, so one step down takes the last segment from 28 to the border row 29 and
  // starts a crossing.
  TOrganism* bug = Bug({{20, 27, SEG_SKIN}, {20, 28, SEG_EYE}});
  bug->motorDrive[DOWN] = 50;
  world.Random().Script({StartAt(DOWN)});
  // Without a record the organism would be lost, so the whole step is undone and Move reports that
  // nothing moved.
  EXPECT_EQ(bug->Move(), 0);
  EXPECT_FALSE(bug->IsDead());
  EXPECT_EQ(bug->Head()->y, 27);
  EXPECT_EQ(world.GetFromXY(20, 27), SEG_SKIN);
  EXPECT_EQ(world.GetFromXY(20, 28), SEG_EYE);
  EXPECT_EQ(world.GetFromXY(20, 29), CELL_EMPTY);
}

TEST_F(MoveTest, TheIndexFollowsAMoveDuringAMoment) {
  TOrganism* bug = Bug({{15, 15, SEG_SKIN}});
  world.busy = 1;
  // Looking it up before the moves means that a remembered position would be out of date
  // afterwards. Twenty steps lead from 15 to 35, still inside the width of 40.
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(15, 15)), bug);
  for (int i = 0; i < 20; ++i) {
    bug->motorDrive[RIGHT] = 50;
    world.Random().Script({StartAt(RIGHT)});
    bug->Move();
  }
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(35, 15)), bug);
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(15, 15)), nullptr);
}

TEST_F(MoveTest, MovingCountsTheNeighbourDistanceDown) {
  TOrganism* bug = Bug({{15, 15, SEG_SKIN}});
  bug->neighbourDistance = 0;
  bug->motorDrive[UP] = 50;
  world.Random().Script({StartAt(UP)});
  bug->Move();
  // The distance is an unsigned 16-bit count that drops by one per move without stopping at zero,
  // so 0 wraps to 65535.
  EXPECT_EQ(bug->neighbourDistance, 65535);
}

// --- growing and wriggling ---

// An organism with the decoded body `types`, of which `grown` positions are laid out from
// the head at (x, y) heading north.
TOrganism* Decoded(TWorld& w, std::initializer_list<unsigned char> types, int grown, int x, int y) {
  TOrganism* org = w.MakeNewOrg();
  for (unsigned char t : types) org->pSkeleton->append(t);
  org->pSkeleton->current_length = static_cast<unsigned char>(grown);
  org->Head()->x = static_cast<int16_t>(x);
  org->Head()->y = static_cast<int16_t>(y);
  // Lays out the grown positions from the head, so the head's place and current_length have to be
  // set first. Appear then draws the result.
  org->pSkeleton->AppearRealligned();
  org->Appear(0);
  return org;
}

TEST(ExtendTest, EachSegmentTypeHasItsCost) {
  struct TCase {
    unsigned char type;
    int32_t cost;
  };
  const TCase cases[] = {{SEG_SKIN, 25}, {SEG_EYE, 26}, {SEG_DIGESTIVE, 27}, {SEG_SPIKE, 19},
                         {SEG_SIGNAL, 20}, {SEG_ARMOUR, 21}, {SEG_RIGHT_TURN, 0}, {SEG_LEFT_TURN, 0}};
  for (const TCase& c : cases) {
    TWorld w(30, 30);
    // The body starts with an eye, so a spike count or skin flag can only come from the segment
    // that Extend adds.
    TOrganism* org = Decoded(w, {SEG_EYE, c.type}, 1, 10, 10);
    EXPECT_EQ(org->Extend(), 1);
    EXPECT_EQ(org->metab, 10000 - c.cost) << int(c.type);
    EXPECT_EQ(org->pSkeleton->current_length, 2);
    EXPECT_EQ(org->spikeCount, c.type == SEG_SPIKE ? 1 : 0);
    EXPECT_EQ(org->hasSkin, c.type == SEG_SKIN ? 1 : 0);
    // Bends cost nothing and take no cell. Any other segment appears one cell north of the head.
    if (IsBodySegment(c.type)) {
      EXPECT_EQ(w.GetFromXY(10, 9), c.type);
    }
  }
}

TEST(ExtendTest, NothingWhenCrowdedOrFullyGrown) {
  TWorld w(30, 30);
  TOrganism* org = Decoded(w, {SEG_EYE, SEG_SKIN}, 1, 10, 10);
  // The atom touches the head only at a corner, and that is enough to stop growth. Grass in the
  // same cell does not.
  w.PutAtXY(11, 11, -2, 0, PLAIN_VARIANT);
  EXPECT_EQ(org->Extend(), 0);
  w.PutAtXY(11, 11, CELL_GRASS, 0, PLAIN_VARIANT);
  EXPECT_EQ(org->Extend(), 1);
  EXPECT_EQ(org->Extend(), 0);
  // Only the one successful call is paid for.
  EXPECT_EQ(org->metab, 10000 - 25);
}

// A body of eye, skin, bend, skin with the bend's joint under tension.
TOrganism* Tense(TWorld& w, int16_t skeletonType, int tension) {
  // The eye is at (15, 15), the first skin at (15, 14) and, after the right turn, the last skin at
  // (16, 14).
  TOrganism* org = Decoded(w, {SEG_EYE, SEG_SKIN, SEG_RIGHT_TURN, SEG_SKIN}, 4, 15, 15);
  org->skeletonType = skeletonType;
  org->pSkeleton->GetJoint(0)->tension = static_cast<signed char>(tension);
  return org;
}

TEST(WriggleTest, ThresholdsBySkeletonType) {
  struct TCase {
    int16_t type;
    int tension;
    int result;
    unsigned char bendAt;  // the bend starts at position 2
  };
  // For type 0 the bend moves at 2 or at -3, so the limit is one higher on the negative side.
  // Types 1 and 2 need more tension, and type 3 does not move even at 9. Wriggle returns 1 for the
  // other types even when the tension is too low to move the bend.
  const TCase cases[] = {
      {0, 2, 1, 3},  {0, 1, 1, 2},  {0, -2, 1, 2}, {0, -3, 1, 1}, {1, 5, 1, 3}, {1, 4, 1, 2}, {1, -6, 1, 1},
      {2, 10, 1, 3}, {2, 9, 1, 2},  {3, 9, 0, 2},  {3, -9, 0, 2}, {4, 2, 1, 3}, {4, -3, 1, 1},
  };
  for (const TCase& c : cases) {
    TWorld w(40, 40);
    TOrganism* org = Tense(w, c.type, c.tension);
    EXPECT_EQ(org->Wriggle(), c.result) << c.type << " " << c.tension;
    EXPECT_EQ(org->pSkeleton->GetJoint(0)->index, c.bendAt) << c.type << " " << c.tension;
  }
}

TEST(WriggleTest, ABendMovesTowardItsTensionAndARubberySkeletonRelaxes) {
  TWorld w(40, 40);
  TOrganism* org = Tense(w, RUBBERY_SKELETON, 3);
  EXPECT_EQ(w.GetFromXY(16, 14), SEG_SKIN);
  EXPECT_EQ(org->Wriggle(), 1);
  const TJoint* joint = org->pSkeleton->GetJoint(0);
  EXPECT_EQ(joint->index, 3);
  EXPECT_EQ(joint->tension, 1);  // relieved by the move, then pulled home by the rubber
  // The bend has changed places with the last skin, which now continues straight north and leaves
  // its cell beside the body.
  EXPECT_EQ(w.GetFromXY(15, 13), SEG_SKIN);
  EXPECT_EQ(w.GetFromXY(16, 14), CELL_EMPTY);
}

TEST(WriggleTest, ABendCannotBecomeTheHead) {
  TWorld w(40, 40);
  TOrganism* org = Decoded(w, {SEG_EYE, SEG_RIGHT_TURN, SEG_SKIN}, 3, 15, 15);
  org->pSkeleton->GetJoint(0)->tension = -5;
  EXPECT_EQ(org->Wriggle(), 1);
  // Position 0 belongs to the head, so the bend stays at 1. Its tension is kept, because no move
  // has relieved it.
  EXPECT_EQ(org->pSkeleton->GetJoint(0)->index, 1);
  EXPECT_EQ(org->pSkeleton->GetJoint(0)->tension, -5);
}

TEST(WriggleTest, NothingWithoutTensionOrWhenCrowded) {
  TWorld w(40, 40);
  TOrganism* org = Tense(w, 0, 0);
  EXPECT_EQ(org->Wriggle(), 0);
  org->pSkeleton->GetJoint(0)->tension = 5;
  // This atom touches the head at a corner. The tension of 5 would be enough for type 0, so only
  // the crowding holds the bend back.
  w.PutAtXY(16, 16, -7, 0, PLAIN_VARIANT);
  EXPECT_EQ(org->Wriggle(), 0);
  EXPECT_EQ(org->pSkeleton->GetJoint(0)->index, 2);
}

TEST(PenaltyTest, RestedOrganismsAreSpared) {
  struct TCase {
    int r;
    int16_t pushing;
    unsigned char sprint;
    int32_t cost;
  };
  // The rows fit r / 500, truncated, times 2, doubled when pushing and tripled when SPRINTING. For
  // 1199 that is 2 x 2 x 2 = 8, so a sprintMode of 2 adds nothing.
  const TCase cases[] = {{499, 0, 0, 0}, {500, 0, 0, 2}, {500, 1, 0, 4}, {500, 0, SPRINTING, 6}, {1199, 1, 2, 8}};
  for (const TCase& c : cases) {
    TWorld w(20, 20);
    TOrganism* org = AddOrg(w, {{5, 5, SEG_SKIN}, {5, 6, SEG_SKIN}});
    org->pSkeleton->pushing = c.pushing;
    org->sprintMode = c.sprint;
    org->PayPenalty(c.r);
    EXPECT_EQ(org->energy, 500 - c.cost) << c.r;
  }
}

}  // namespace
