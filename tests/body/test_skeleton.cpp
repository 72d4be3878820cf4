/*
 * Builds bodies position by position and checks how they are decoded, laid out on the world's
 * grid, bent and written as text. Appending only decodes a position; it takes part in the layout
 * once current_length covers it. A bend lies on the cell of the position before it and turns what
 * follows, and up to MAX_JOINTS bends get a joint with an index, a home index and a tension. The
 * tension tests start from a body with two joints, move bends along it and check that segments,
 * joint indices and text stay in step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "body/skeleton.h"
#include "sim/errors.h"
#include "sim/world.h"

namespace {

class SkeletonTest : public ::testing::Test {
 protected:
  // A skeleton of the given types, all grown, head at (x, y) with `heading`, laid out.
  TSkeleton& Body(const std::vector<unsigned char>& types, int x = 10, int y = 10, unsigned char heading = UP) {
    for (unsigned char t : types) EXPECT_EQ(skel.append(t), 1) << "type " << int(t);
    skel.GetSegment(0)->x = static_cast<int16_t>(x);
    skel.GetSegment(0)->y = static_cast<int16_t>(y);
    skel.GetSegment(0)->direction = heading;
    // Appending past the head does not raise current_length, so it is set by hand; otherwise
    // AppearRealligned would leave the rest of the body without positions.
    skel.current_length = skel.length;
    skel.AppearRealligned();
    return skel;
  }

  // The size is an unsigned char, at most 255, so the local buffer is big enough for any value
  // passed in.
  std::string Text(unsigned char size = 80) const {
    char buf[256];
    skel.GetAsString(buf, size);
    return buf;
  }

  // The world must come before the skeleton: members are built in this order, the skeleton is
  // given the world's address, and it is destroyed first.
  TWorld world{30, 30};
  TSkeleton skel{&world};
};

TEST_F(SkeletonTest, NewSkeletonIsOneSporePlaceholder) {
  EXPECT_EQ(skel.length, 1);
  EXPECT_EQ(skel.current_length, 1);
  EXPECT_EQ(skel.numJoints, 0);
  EXPECT_EQ(skel.pushing, 0);
  const TSkelSegment* head = skel.GetSegment(0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->type, SEG_SPORE);
  EXPECT_EQ(head->direction, UP);
  EXPECT_EQ(head->x, 0);
  EXPECT_EQ(head->y, 0);
  EXPECT_EQ(skel.GetSegment(1), nullptr);
}

TEST_F(SkeletonTest, FirstAppendTypesThePlaceholderButNeverWithABend) {
  EXPECT_EQ(skel.append(SEG_RIGHT_TURN), 0);
  EXPECT_EQ(skel.append(SEG_LEFT_TURN), 0);
  EXPECT_EQ(skel.GetSegment(0)->type, SEG_SPORE);

  // The refused bends left the placeholder as it was, so this append still types the head and the
  // length stays 1.
  EXPECT_EQ(skel.append(SEG_DIGESTIVE), 1);
  EXPECT_EQ(skel.GetSegment(0)->type, SEG_DIGESTIVE);
  EXPECT_EQ(skel.length, 1);

  // Later positions are decoded but not grown.
  EXPECT_EQ(skel.append(SEG_EYE), 1);
  EXPECT_EQ(skel.length, 2);
  EXPECT_EQ(skel.current_length, 1);
  EXPECT_EQ(skel.GetSegment(1)->type, SEG_EYE);
  EXPECT_EQ(skel.GetSegment(1)->direction, UP);
}

TEST_F(SkeletonTest, AppendRefusesTypesOutsideOneToEight) {
  for (unsigned char t : {0, 9, 10, 255}) {
    EXPECT_EQ(skel.append(t), 0) << int(t);
    // The first pass tries 0 on the untouched placeholder. From here on a real head exists, so the
    // same types are also tried as later positions.
    skel.append(SEG_SKIN);
    EXPECT_EQ(skel.append(t), 0) << int(t);
  }
  EXPECT_EQ(skel.GetSegment(0)->type, SEG_SKIN);
}

TEST_F(SkeletonTest, TwentyFirstPositionIsRefused) {
  // The first append fills the placeholder and adds no position, so MAX_SEGMENTS appends give
  // exactly MAX_SEGMENTS positions.
  for (int i = 0; i < MAX_SEGMENTS; ++i) ASSERT_EQ(skel.append(SEG_SKIN), 1);
  EXPECT_EQ(skel.length, MAX_SEGMENTS);
  EXPECT_EQ(skel.append(SEG_SKIN), 0);
  EXPECT_EQ(skel.length, MAX_SEGMENTS);
}

TEST_F(SkeletonTest, EleventhBendHasNoJoint) {
  skel.append(SEG_SKIN);
  for (int i = 0; i < 11; ++i) ASSERT_EQ(skel.append(i % 2 ? SEG_LEFT_TURN : SEG_RIGHT_TURN), 1);
  EXPECT_EQ(skel.numJoints, MAX_JOINTS);
  EXPECT_EQ(skel.GetJoint(9)->index, 10);
  EXPECT_EQ(skel.GetJoint(10), nullptr);
  // The bends stand at positions 1 to 11. The tenth joint belongs to position 10, so the last 7 is
  // written without a tension in brackets.
  EXPECT_EQ(Text(), "17<0>8<0>7<0>8<0>7<0>8<0>7<0>8<0>7<0>8<0>7  ");
}

// The return value is the type of the position that has just grown, or 0 once the whole decoded
// body is grown.
TEST_F(SkeletonTest, IncrementCurrentLengthGrowsOnePositionAtATime) {
  for (unsigned char t : {3, 7, 2}) skel.append(t);
  EXPECT_EQ(skel.IncrementCurrentLength(), SEG_RIGHT_TURN);
  EXPECT_EQ(skel.IncrementCurrentLength(), SEG_EYE);
  EXPECT_EQ(skel.current_length, 3);
  EXPECT_EQ(skel.IncrementCurrentLength(), 0);
  EXPECT_EQ(skel.current_length, 3);
}

// Holds what is expected behind the head: x, y, type and direction. The test compares the place
// and direction but not the type.
struct LayoutCase {
  std::vector<unsigned char> types;
  unsigned char heading;
  std::vector<TSkelSegment> expected;  // positions 1..
};

TEST_F(SkeletonTest, AppearReallignedLaysBodyFromHead) {
  const std::vector<LayoutCase> cases = {
      // A bend shares the cell of the segment before it and turns the rest.
      {{3, 7, 3}, UP, {{10, 10, 7, RIGHT}, {11, 10, 3, RIGHT}}},
      {{3, 3}, UP, {{10, 9, 3, UP}}},
      // Headings wrap: right of north is east, left of east is north.
      {{3, 8, 3}, RIGHT, {{10, 10, 8, UP}, {10, 9, 3, UP}}},
      {{1, 7, 7, 2}, LEFT, {{10, 10, 7, UP}, {10, 10, 7, RIGHT}, {11, 10, 2, RIGHT}}},
      {{1, 1, 1}, DOWN, {{10, 11, 1, DOWN}, {10, 12, 1, DOWN}}},
  };
  for (const LayoutCase& c : cases) {
    TSkeleton s(&world);
    for (unsigned char t : c.types) s.append(t);
    s.GetSegment(0)->x = 10;
    s.GetSegment(0)->y = 10;
    s.GetSegment(0)->direction = c.heading;
    s.current_length = s.length;
    s.AppearRealligned();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const TSkelSegment* seg = s.GetSegment(static_cast<int>(i) + 1);
      const TSkelSegment& want = c.expected[i];
      EXPECT_EQ(seg->x, want.x) << "case " << int(c.types[0]) << " position " << i + 1;
      EXPECT_EQ(seg->y, want.y) << "position " << i + 1;
      EXPECT_EQ(seg->direction, want.direction) << "position " << i + 1;
    }
  }
}

TEST_F(SkeletonTest, AppearReallignedDrawsOnlyGrownBodySegmentsOnFreeCells) {
  world.pArray->PutAtXY(10, 8, CELL_GRASS);
  world.pArray->PutAtXY(10, 7, 4);  // another organism's living segment
  for (unsigned char t : {3, 1, 2, 6, 7, 5}) skel.append(t);
  skel.GetSegment(0)->x = 10;
  skel.GetSegment(0)->y = 10;
  // Five grown positions are 0 to 4. The segment of type 6 at position 3 meets the living segment
  // at (10, 7) and is not drawn, yet the bend behind it is still laid on that cell and turns.
  // Position 5 would come to (11, 7) but is not grown.
  skel.current_length = 5;
  skel.AppearRealligned();

  EXPECT_EQ(world.GetFromXY(10, 10), 0) << "the head is not drawn here";
  EXPECT_EQ(world.GetFromXY(10, 9), 1);
  EXPECT_EQ(world.GetFromXY(10, 8), 2) << "grass is overwritten";
  EXPECT_EQ(world.GetFromXY(10, 7), 4) << "a living segment is kept";
  EXPECT_EQ(skel.GetSegment(4)->direction, RIGHT);
  EXPECT_EQ(skel.GetSegment(5)->x, 0) << "position 5 is not grown";
  EXPECT_EQ(world.GetFromXY(11, 7), 0);
}

TEST_F(SkeletonTest, SegIsCoveredFindsEarlierPositionOnSameCell) {
  Body({3, 7, 3});
  EXPECT_EQ(skel.SegIsCovered(0), 0);
  EXPECT_EQ(skel.SegIsCovered(1), 1);  // the bend lies on the head's cell
  EXPECT_EQ(skel.SegIsCovered(2), 0);
  EXPECT_EQ(skel.SegIsCovered(3), 0) << "beyond the body";
}

class TensionTest : public SkeletonTest {
 protected:
  // Body 3 7 3 8 3: joint 0 at position 1, joint 1 at position 3.
  void SetUp() override { Body({3, 7, 3, 8, 3}); }
  // Use it for joints 0 and 1 only; for a missing joint GetJoint gives null, which must not be
  // dereferenced.
  TJoint& J(int j) { return *skel.GetJoint(j); }
};

TEST_F(TensionTest, FindStrongestTensionPrefersLowerIndexOnTies) {
  struct Case { signed char t0, t1; unsigned char joint; int t; };
  // Strength is the size without the sign, but the tension is handed back with its sign: -5 beats
  // 4 and comes back as -5. On a tie such as 3 and -3 the lower joint wins, and with no tension at
  // all the result is NO_JOINT and 0.
  for (const Case& c : std::vector<Case>{{3, -3, 0, 3}, {-2, 5, 1, 5}, {-5, 4, 0, -5}, {0, 0, NO_JOINT, 0}}) {
    J(0).tension = c.t0;
    J(1).tension = c.t1;
    int t = 99;
    EXPECT_EQ(skel.FindStrongestTension(t), c.joint) << int(c.t0) << "," << int(c.t1);
    EXPECT_EQ(t, c.t);
  }
}

TEST_F(TensionTest, AdjustTensionStopsAtNine) {
  J(0).tension = 8;
  // A second argument of 0 raises the tension by one and 1 lowers it. From 8 the first call
  // reaches 9 and the second changes nothing.
  skel.AdjustTension(0, 0);
  skel.AdjustTension(0, 0);
  EXPECT_EQ(J(0).tension, 9);
  J(1).tension = -8;
  skel.AdjustTension(1, 1);
  skel.AdjustTension(1, 1);
  EXPECT_EQ(J(1).tension, -9);
  skel.AdjustTension(2, 1);  // absent joint: nothing
}

TEST_F(TensionTest, RubberPullsDisplacedJointsHome) {
  J(0).index = 2; J(0).tension = 0;   // displaced tailwards
  J(1).index = 2; J(1).tension = 9;   // displaced headwards, already at the limit
  skel.Rubber();
  // Joint 0 stands at 2 with its home at 1, one too far towards the tail, so it is pulled by -1.
  // Joint 1 stands one before its home at 3 and would be pulled upwards, but 9 is the limit.
  EXPECT_EQ(J(0).tension, -1);
  EXPECT_EQ(J(1).tension, 9);
  J(0).index = J(0).homeIndex; J(0).tension = 4;
  skel.Rubber();
  EXPECT_EQ(J(0).tension, 4) << "a joint at home keeps its tension";
  EXPECT_EQ(skel.GetDisplacement(1), -1);
  EXPECT_EQ(skel.GetDisplacement(5), 0);
}

TEST_F(TensionTest, NeighbouringJointOnlyAcrossAdjacentBend) {
  EXPECT_EQ(skel.NeighbouringJoint(0, 1), -1) << "position 2 is a body segment";
  EXPECT_EQ(skel.NeighbouringJoint(1, 2), -1) << "beyond the body";
  EXPECT_EQ(skel.NeighbouringJoint(0, -1), -1) << "the head is no bend";
  EXPECT_EQ(skel.NeighbouringJoint(7, 1), -1) << "absent joint";
  // The body becomes 3 3 7 8 3, with the two bends side by side, so each joint now finds the
  // other.
  skel.SwapJointWithSegment(0, 1);  // bends now at 2 and 3
  EXPECT_EQ(skel.NeighbouringJoint(0, 1), 1);
  EXPECT_EQ(skel.NeighbouringJoint(1, -1), 0);
}

TEST_F(TensionTest, SwapJointWithSegmentMovesBendAndRelievesTension) {
  J(0).tension = 3;
  EXPECT_EQ(skel.SwapJointWithSegment(0, 1), 1);
  EXPECT_EQ(skel.GetSegment(1)->type, 3);
  EXPECT_EQ(skel.GetSegment(2)->type, SEG_RIGHT_TURN);
  EXPECT_EQ(J(0).index, 2);
  // The home index does not move with the bend. It is what GetDisplacement and Rubber measure the
  // joint against.
  EXPECT_EQ(J(0).homeIndex, 1);
  // Moving the bend towards the tail uses up one unit of positive tension, 3 to 2.
  EXPECT_EQ(J(0).tension, 2);
  EXPECT_EQ(Text(), "337<2>8<0>3  ");
}

TEST_F(TensionTest, SwapJointWithSegmentRefusesHeadAndEnd) {
  // Joint 0 is at position 1, so a step of -1 would swap with the head at 0.
  EXPECT_EQ(skel.SwapJointWithSegment(0, -1), 0) << "would reach the head";
  // Joint 1 is at position 3, and 3 + 2 is past the last position, 4.
  EXPECT_EQ(skel.SwapJointWithSegment(1, 2), 0) << "beyond the body";
  EXPECT_EQ(skel.SwapJointWithSegment(5, 1), 0) << "absent joint";
  // A refused swap must leave both the segments and the tensions as they were.
  EXPECT_EQ(Text(), "37<0>38<0>3  ");
}

TEST_F(TensionTest, SwapJointsExchangesBendsAndOnlyFirstTensionChanges) {
  skel.SwapJointWithSegment(0, 1);  // 3 3 7 8 3
  J(0).tension = 4;
  J(1).tension = -2;
  EXPECT_EQ(skel.SwapJoints(0, 1, 1), 1);
  EXPECT_EQ(skel.GetSegment(2)->type, SEG_LEFT_TURN);
  EXPECT_EQ(skel.GetSegment(3)->type, SEG_RIGHT_TURN);
  EXPECT_EQ(J(0).index, 3);
  EXPECT_EQ(J(0).tension, 3);
  EXPECT_EQ(J(1).index, 2);
  EXPECT_EQ(J(1).tension, -2);
  // The text finds the tension through the joint's index, so after the exchange 8 shows the -2 of
  // joint 1 and 7 shows the 3 of joint 0.
  EXPECT_EQ(Text(), "338<-2>7<3>3  ");
}

TEST_F(TensionTest, SwapJointsAssertsAdjacency) {
  try {
    skel.SwapJoints(0, 1, 1);  // indices 1 and 3
    FAIL() << "no assertion";
  } catch (const TAssertionFailure& e) {
    // Searching backwards from position 0 is a test for the beginning of the text. The file name
    // that follows is left out of the comparison.
    EXPECT_EQ(std::string(e.what()).rfind("Assertion failed: e+delta==f, file ", 0), 0u) << e.what();
  }
  // Joint 4 does not exist in this body, and that is raised as an assertion as well, where
  // SwapJointWithSegment would return 0.
  EXPECT_THROW(skel.SwapJoints(0, 4, 2), TAssertionFailure);
}

TEST_F(SkeletonTest, StandardBodyText) {
  Body({3, 3, 7, 2, 3, 8, 3});
  EXPECT_EQ(Text(), "337<0>238<0>3  ");
  skel.GetJoint(1)->tension = -7;
  EXPECT_EQ(Text(), "337<0>238<-7>3  ");
}

TEST_F(SkeletonTest, BodyTextStopsTenCharactersShortOfTheBuffer) {
  Body({3, 3, 7, 2, 3, 8, 3});
  // The limit is 14 - 10 = 4. After 33 two characters are written, so the bend still goes in as a
  // whole, 7<0>. That makes six, and only the two closing blanks follow.
  EXPECT_EQ(Text(14), "337<0>  ");    // room for positions while fewer than 4 written
  // With a limit of 0 no position is written, only the closing blanks.
  EXPECT_EQ(Text(10), "  ");
  // Two bytes hold one blank and the terminating zero.
  EXPECT_EQ(Text(2), " ") << "a tiny buffer is never overrun";
}

}  // namespace
