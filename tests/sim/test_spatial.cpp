// Searches between organisms, the head index behind them, and the shell's world services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/extworld.h"
#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/spaceconst.h"
#include "sim/handbuilt.h"

namespace {

// Shared ground for the tests below: a fresh world 60 cells wide and 40 high for each test, plus
// the two variables that searches fill by reference. They keep their values between searches
// within one test, so a later expectation also shows that the search wrote them again.
class SpatialTest : public ::testing::Test {
 protected:
  TExtWorld world{60, 40};
  TOrganism* found = nullptr;
  TSkelSegment* seg = nullptr;
};

// The squared distance is 300 x 300 = 90000, which is more than the 65535 that 16 bits can hold,
// so a narrower result would wrap and fail here.
TEST(SpatialGeometryTest, SquaredDistanceIsThirtyTwoBit) {
  TWorld w(400, 10);
  TOrganism* far = AddOrg(w, {{350, 5, SEG_SKIN}});
  EXPECT_EQ(w.GetSquaredDistFrom(50, 5, far), 90000);
}

// Sectors run 0 to 7 from +x towards +y: (5, 0) gives 0, (0, 5) gives 2, (-5, 0) gives 4 and (0,
// -4) gives 6, with the diagonals on the odd numbers. The organisms pile up in one world, which
// does no harm because each query names the organism it asks about.
TEST(SpatialGeometryTest, DirectionSectors) {
  struct TCase {
    int dx, dy;
    unsigned char sector;
  };
  // The close calls are the slopes. A ratio of 3 to 1 counts as straight, so (3, 1) is 0 and (-1,
  // -3) is 6, while 2 to 1 still counts as diagonal, so (-1, -2) is 5. An organism on the very
  // point, (0, 0), is reported as sector 1.
  const TCase cases[] = {{3, 3, 1},  {3, 1, 0},  {0, -4, 6}, {-1, -3, 6}, {-1, -2, 5}, {-3, -1, 4}, {5, 0, 0},
                         {0, 5, 2},  {-5, 0, 4}, {-3, 3, 3}, {-3, -3, 5}, {3, -3, 7},  {3, -1, 0}, {1, -3, 6},
                         {-1, 3, 2}, {0, 0, 1}};
  TWorld w(40, 40);
  for (const TCase& c : cases) {
    TOrganism* org = AddOrg(w, {{20 + c.dx, 20 + c.dy, SEG_SKIN}});
    EXPECT_EQ(w.GetDirectionFrom(20, 20, org), c.sector) << c.dx << "," << c.dy;
  }
}

// Both corner neighbours of (10, 10) are equally good, and the later one in the list replaces the
// earlier. A segment that shares an edge with the point outranks them whatever its age, and
// excluding its owner brings the younger diagonal back.
TEST_F(SpatialTest, BesideBeatsAnOlderDiagonalAndTheYoungerDiagonalWins) {
  TOrganism* olderDiagonal = AddOrg(world, {{9, 9, SEG_SKIN}});
  TOrganism* youngerDiagonal = AddOrg(world, {{11, 11, SEG_SKIN}});
  EXPECT_EQ(world.FindOrgTouchingPoint(10, 10, found, seg, nullptr), 1);
  EXPECT_EQ(found, youngerDiagonal);
  TOrganism* beside = AddOrg(world, {{10, 11, SEG_EYE}});
  EXPECT_EQ(world.FindOrgTouchingPoint(10, 10, found, seg, nullptr), 1);
  EXPECT_EQ(found, beside);
  EXPECT_EQ(seg, beside->Head());
  EXPECT_EQ(world.FindOrgTouchingPoint(10, 10, found, seg, beside), 1);
  EXPECT_EQ(found, youngerDiagonal);
  // The dead are not culled here, so the search itself has to pass over them to reach the older
  // diagonal.
  youngerDiagonal->Die(CAUSE_KILLED_BY_USER);
  beside->Die(CAUSE_KILLED_BY_USER);
  EXPECT_EQ(world.FindOrgTouchingPoint(10, 10, found, seg, nullptr), 1);
  EXPECT_EQ(found, olderDiagonal);
  // A search that finds nothing must set both outputs to null. They still hold the previous hit at
  // this point, so leaving them alone would fail.
  EXPECT_EQ(world.FindOrgTouchingPoint(30, 30, found, seg, nullptr), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(seg, nullptr);
}

// The bend lies on the same cell as the head, yet the answer must be the head segment. Two
// organisms then share (6, 5): the older one is reported until it is excluded. Being next to a
// body is not enough, so (7, 5) finds nothing.
TEST_F(SpatialTest, OccupationSkipsBendsAndTheExcludedAndPrefersTheOldest) {
  TOrganism* bent = AddOrg(world, {{5, 5, SEG_SKIN}, {5, 5, SEG_RIGHT_TURN}, {6, 5, SEG_EYE}});
  EXPECT_EQ(world.FindOrgOccupyingPoint(5, 5, found, seg, nullptr), 1);
  EXPECT_EQ(seg, bent->Head());
  TOrganism* younger = AddOrg(world, {{6, 5, SEG_DIGESTIVE}});
  EXPECT_EQ(world.FindOrgOccupyingPoint(6, 5, found, seg, nullptr), 1);
  EXPECT_EQ(found, bent);
  EXPECT_EQ(seg->type, SEG_EYE);
  EXPECT_EQ(world.FindOrgOccupyingPoint(6, 5, found, seg, bent), 1);
  EXPECT_EQ(found, younger);
  EXPECT_EQ(world.FindOrgOccupyingPoint(7, 5, found, seg, nullptr), 0);
}

// Both organisms touch (20, 20) by an edge, and the later one in the list is the answer, unlike
// FindOrgTouchingPoint, where the first edge contact ends the search. An organism standing on the
// point beats any that merely touches it. The overload without outputs returns the occupant, or
// null.
TEST_F(SpatialTest, AtPointFallsBackToTheLastOrganismTouching) {
  TOrganism* first = AddOrg(world, {{20, 19, SEG_SKIN}});
  TOrganism* second = AddOrg(world, {{21, 20, SEG_SKIN}});
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(20, 20), found, seg, nullptr), 1);
  EXPECT_EQ(found, second);
  TOrganism* onIt = AddOrg(world, {{20, 20, SEG_SPORE}});
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(20, 20), found, seg, nullptr), 1);
  EXPECT_EQ(found, onIt);
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(20, 20)), onIt);
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(20, 19)), first);
  EXPECT_EQ(world.FindOrgAtPoint(TPoint(30, 30)), nullptr);
}

// Distance is the sum of both axes, so the near organism is 3 + 4 = 7 away and the far one 40 + 20
// = 60. The query also writes to the others: a stored estimate is lowered to the measured distance
// but never raised, so 100 becomes 7 while 20 stays.
TEST_F(SpatialTest, NearestNeighbourRefreshesTheOthersAndIsCappedByTheHeight) {
  TOrganism* from = AddOrg(world, {{10, 10, SEG_SKIN}});
  TOrganism* near = AddOrg(world, {{13, 14, SEG_SKIN}});
  TOrganism* far = AddOrg(world, {{50, 30, SEG_SKIN}});
  near->neighbourDistance = 100;
  far->neighbourDistance = 20;
  EXPECT_EQ(world.DistToNearestNeighbour(TPoint(10, 10), from), 7);
  EXPECT_EQ(near->neighbourDistance, 7);
  EXPECT_EQ(far->neighbourDistance, 20);
  near->Die(CAUSE_KILLED_BY_USER);
  // Starting from the largest 16-bit value lets the estimate take the real distance. The cap
  // applies to the returned value alone: the caller gets 40 while the organism stores 60.
  far->neighbourDistance = 65535;
  EXPECT_EQ(world.DistToNearestNeighbour(TPoint(10, 10), from), 40);  // 60 away, the height is 40
  EXPECT_EQ(far->neighbourDistance, 60);
  EXPECT_THROW(world.DistToNearestNeighbour(TPoint(10, 10), nullptr), TAssertionFailure);
}

// Cells are written straight into the grid, so no organism stands behind the segment at (9, 10).
// The cell (10, 9) is free but still diagonal to that segment, whereas (11, 9) is two columns away
// from it, and that is where the value must land.
TEST_F(SpatialTest, ShoveFindsAFreeCellAwayFromOrganisms) {
  const int x = 10, y = 10;
  world.PutAtXY(x - 1, y, SEG_SKIN, 0, PLAIN_VARIANT);
  world.PutAtXY(x, y, -3, 0, PLAIN_VARIANT);
  world.ShoveAway(x, y, -3);
  EXPECT_EQ(world.GetFromXY(x, y), CELL_EMPTY);
  EXPECT_EQ(world.GetFromXY(x + 1, y - 1), -3);
}

// The value starts in the middle of a 3 x 3 patch of grass with one corner cleared. It must travel
// to that empty corner, and the opposite corner must still be grass afterwards.
TEST_F(SpatialTest, ShovePrefersEmptyToGrassAndCrushesWhenBoxedIn) {
  for (int i = 29; i <= 31; ++i)
    for (int j = 29; j <= 31; ++j) world.PutAtXY(i, j, CELL_GRASS, 0, PLAIN_VARIANT);
  world.PutAtXY(31, 31, CELL_EMPTY, 0, PLAIN_VARIANT);
  world.PutAtXY(30, 30, -4, 0, PLAIN_VARIANT);
  world.ShoveAway(30, 30, -4);
  EXPECT_EQ(world.GetFromXY(31, 31), -4);
  EXPECT_EQ(world.GetFromXY(29, 29), CELL_GRASS);

  // The four segments stand two cells from the centre, so each of the eight cells around (2, 2) is
  // next to one of them, diagonals included; (1, 1), for instance, is diagonal to (0, 2). With no
  // acceptable cell the value disappears and the whole block ends up empty.
  world.PutAtXY(2, 2, -5, 0, PLAIN_VARIANT);
  for (const TPoint& p : {TPoint(0, 2), TPoint(4, 2), TPoint(2, 0), TPoint(2, 4)})
    world.PutAtXY(p.x, p.y, SEG_SKIN, 0, PLAIN_VARIANT);
  world.ShoveAway(2, 2, -5);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(world.GetFromXY(i, j), CELL_EMPTY) << i << "," << j;

  // A start outside the grid must not push the value onto the border cell beside it.
  world.ShoveAway(-1, 5, -5);
  EXPECT_EQ(world.GetFromXY(0, 5), CELL_EMPTY);
}

// While busy is set the services answer with neutral values, null or -1, and the kill requests
// have no effect. The same calls work once busy is back at 0.
TEST_F(SpatialTest, ShellServicesRefuseDuringAMoment) {
  TOrganism* org = AddOrg(world, {{5, 6, SEG_SKIN}});
  world.busy = 1;
  TRect all(0, 0, 59, 39);
  EXPECT_EQ(world.FindOrgInRect(all, nullptr), nullptr);
  EXPECT_EQ(world.GetPopulation(), -1);
  world.KillAll();
  world.KillOrg(org);
  EXPECT_FALSE(org->IsDead());
  world.busy = 0;
  EXPECT_EQ(world.GetPopulation(), 1);
  // The services must leave fileBusy released, otherwise a later user of that flag would find it
  // taken.
  EXPECT_EQ(world.fileBusy, 0);
  world.KillAll();
  EXPECT_EQ(world.GetPopulation(), 0);
  EXPECT_EQ(world.pOrgList->pFirstOLI, nullptr);
  // One death is counted in all, which shows that the KillAll refused earlier left no trace in the
  // counters.
  EXPECT_EQ(world.counters.deaths[CAUSE_RESET], 1u);
}

// The two heads sit exactly on opposite corners of the rectangle, so both edges of both axes are
// tested. When both fit, the earlier in the list is returned. Moving the left and bottom edges in
// by one, to (6, 5, 8, 8), leaves both out.
TEST_F(SpatialTest, RectIncludesItsBordersAndSkipsTheExcluded) {
  TOrganism* a = AddOrg(world, {{5, 5, SEG_SKIN}});
  TOrganism* b = AddOrg(world, {{8, 9, SEG_SKIN}});
  EXPECT_EQ(world.FindOrgInRect(TRect(5, 5, 8, 9), nullptr), a);
  EXPECT_EQ(world.FindOrgInRect(TRect(5, 5, 8, 9), a), b);
  EXPECT_EQ(world.FindOrgInRect(TRect(6, 5, 8, 8), nullptr), nullptr);
  EXPECT_EQ(world.GetHeadPoint(b).x, 8);
  // Asking for the head of no organism is allowed and gives a point whose x is 0.
  EXPECT_EQ(world.GetHeadPoint(nullptr).x, 0);
  world.KillOrg(a);
  EXPECT_EQ(world.counters.deaths[CAUSE_KILLED_BY_USER], 1u);
  EXPECT_EQ(world.FindOrgInRect(TRect(0, 0, 59, 39), nullptr), b);
}

// Reach is measured per axis, not as a sum. The cell (25, 25) is 5 away from (20, 20) on both axes
// and counts, but 6 away from (19, 19) and does not. The later segment at (14, 20) is 5 to the
// left of 19 and does. The grass row at y = 3 lies outside all these windows.
TEST_F(SpatialTest, CrowdingLooksFiveCellsAround) {
  for (int i = 0; i < 60; i += 2) world.PutAtXY(i, 3, CELL_GRASS, 0, PLAIN_VARIANT);
  EXPECT_EQ(world.IsCrowdedAtXY(20, 20), 0);
  world.PutAtXY(25, 25, -2, 0, PLAIN_VARIANT);
  EXPECT_EQ(world.IsCrowdedAtXY(20, 20), 1);
  EXPECT_EQ(world.IsCrowdedAtXY(19, 19), 0);
  world.PutAtXY(14, 20, SEG_EYE, 0, PLAIN_VARIANT);
  EXPECT_EQ(world.IsCrowdedAtXY(19, 19), 1);
}

TEST_F(SpatialTest, StatusCopiesTheWatchedOrganism) {
  long metab = 0, energy = 0, generation = 0;
  signed char friendliness = 0;
  int rest = 0;
  unsigned long metabDiv = 0, metabChild = 0;
  unsigned char ins = 0, del = 0, sub = 0, cross = 0;
  char origin = 0;
  char text[40] = "x";
  // The lambda captures the locals by reference, so each call refills the same variables and the
  // test reads them afterwards.
  auto status = [&] {
    return world.GetStatus(&metab, &energy, &friendliness, &rest, &metabDiv, &metabChild, &ins, &del, &sub, &cross,
                           &generation, &origin, text, sizeof text);
  };
  // With nobody watched the result is 0, which tells the caller that there is no organism to
  // report on.
  EXPECT_EQ(status(), 0);
  TOrganism* org = AddOrg(world, {{5, 5, SEG_DIGESTIVE}, {5, 6, SEG_EYE}});
  org->metab = 1234;
  org->metabDiv = 70;
  org->insertionFreq = 3;
  org->crossoverFreq = 9;
  org->generation = 7;
  org->origin = 2;
  world.pWatchedOrg = org;
  EXPECT_EQ(status(), 1);
  EXPECT_EQ(metab, 1234);
  // Energy, friendliness and rest are not set in this test, so the expected numbers are what the
  // organism had once it was built.
  EXPECT_EQ(energy, 500);
  EXPECT_EQ(friendliness, -10);
  EXPECT_EQ(rest, 500);
  EXPECT_EQ(metabDiv, 70u);
  EXPECT_EQ(ins, 3);
  EXPECT_EQ(cross, 9);
  EXPECT_EQ(generation, 7);
  EXPECT_EQ(origin, 2);
  EXPECT_STREQ(text, "32  ");
}

// --- the index against a plain walk of the list ---

// Straight walks of the list, as the searches are defined.
struct TPlainWalk {
  // The walk keeps nothing but this reference, so each call reads the list and the bodies as they
  // are at that moment.
  TWorld& w;

  // Keeps list order, on which all the tie rules below depend. A null exclude leaves nobody out,
  // and organisms that have died but are still in the list are dropped.
  std::vector<TOrganism*> Others(TOrganism* exclude) const {
    std::vector<TOrganism*> all;
    TOrgListItem* c = nullptr;
    for (TOrganism* o = w.pOrgList->FirstOrg(c); o; o = w.pOrgList->NextOrg(c))
      if (o != exclude && !o->IsDead()) all.push_back(o);
    return all;
  }
  // A square around the head with room for the current length plus one cell: a body of 3 is
  // considered up to 4 cells away on each axis. It needs a head. Touching and Occupying apply it
  // as part of their definition, whereas AtPoint does not.
  static bool Near(TOrganism* o, int x, int y) {
    const int n = o->CurrentLength() + 1;
    return std::abs(o->Head()->x - x) <= n && std::abs(o->Head()->y - y) <= n;
  }
  // Edge contact returns at once, so the oldest organism with one wins. Corner contacts are merely
  // remembered and overwritten, so the last one wins if no edge contact turns up. A segment on the
  // point itself has dx + dy = 0 and matches neither test.
  std::pair<TOrganism*, TSkelSegment*> Touching(int x, int y, TOrganism* exclude) const {
    std::pair<TOrganism*, TSkelSegment*> diagonal{nullptr, nullptr};
    for (TOrganism* o : Others(exclude)) {
      if (!Near(o, x, y)) continue;
      for (int i = 0; i < o->pSkeleton->current_length; ++i) {
        TSkelSegment* s = o->pSkeleton->GetSegment(i);
        if (IsBend(s->type)) continue;
        const int dx = std::abs(s->x - x), dy = std::abs(s->y - y);
        if (dx + dy == 1) return {o, s};
        if (dx == 1 && dy == 1) diagonal = {o, s};
      }
    }
    return diagonal;
  }
  std::pair<TOrganism*, TSkelSegment*> Occupying(int x, int y, TOrganism* exclude) const {
    for (TOrganism* o : Others(exclude)) {
      if (!Near(o, x, y)) continue;
      for (int i = 0; i < o->pSkeleton->current_length; ++i) {
        TSkelSegment* s = o->pSkeleton->GetSegment(i);
        if (!IsBend(s->type) && s->x == x && s->y == y) return {o, s};
      }
    }
    return {nullptr, nullptr};
  }
  TOrganism* OnPoint(int x, int y) const {
    for (TOrganism* o : Others(nullptr))
      if (o->IsAtXY(x, y)) return o;
    return nullptr;
  }
  // Occupation ends the walk immediately, even after touches were noted. A touch, by edge or
  // corner alike, replaces the one before it, so without an occupant the last organism touching is
  // returned.
  std::pair<TOrganism*, TSkelSegment*> AtPoint(int x, int y, TOrganism* exclude) const {
    std::pair<TOrganism*, TSkelSegment*> touch{nullptr, nullptr};
    for (TOrganism* o : Others(exclude)) {
      if (TSkelSegment* s = o->IsAtXY(x, y)) return {o, s};
      if (TSkelSegment* t = o->TouchesXY(x, y)) touch = {o, t};
    }
    return touch;
  }
  // The answer, and every organism's estimate as it should be afterwards.
  int Nearest(int x, int y, TOrganism* from, std::vector<uint16_t>& estimates) const {
    // Starting from the height is what caps the answer; a world with no other living organism
    // therefore gives the height itself.
    int answer = w.Height();
    estimates.clear();
    TOrgListItem* c = nullptr;
    // This loop runs over the whole list instead of Others, because estimates needs one entry per
    // organism, the dead and the asking one included, to line up with what Estimates returns.
    for (TOrganism* o = w.pOrgList->FirstOrg(c); o; o = w.pOrgList->NextOrg(c)) {
      uint16_t e = o->neighbourDistance;
      if (o != from && !o->IsDead() && o->Head()) {
        const int d = std::abs(x - o->Head()->x) + std::abs(y - o->Head()->y);
        answer = std::min(answer, d);
        if (d < e) e = static_cast<uint16_t>(d);
      }
      estimates.push_back(e);
    }
    return answer;
  }
  std::vector<uint16_t> Estimates() const {
    std::vector<uint16_t> all;
    TOrgListItem* c = nullptr;
    for (TOrganism* o = w.pOrgList->FirstOrg(c); o; o = w.pOrgList->NextOrg(c)) all.push_back(o->neighbourDistance);
    return all;
  }
};

// A body laid out from the head with random turns, drawn on the grid.
void GrowRandomBody(TWorld& w, TOrganism& org, int x, int y) {
  TSkeleton& body = *org.pSkeleton;
  const int length = 1 + w.R(MAX_SEGMENTS);
  body.append(static_cast<unsigned char>(1 + w.R(6)));
  for (int i = 1; i < length; ++i) body.append(static_cast<unsigned char>(1 + w.R(8)));
  // The body may be shown only in part, so the searches also meet organisms whose later segments
  // exist but do not count yet.
  body.current_length = static_cast<unsigned char>(1 + w.R(body.length));
  TSkelSegment* head = org.Head();
  head->x = static_cast<int16_t>(x);
  head->y = static_cast<int16_t>(y);
  // Position and direction of the head have to be set before AppearRealligned, which lays the
  // other segments out from it; drawing on the grid comes last.
  head->direction = static_cast<unsigned char>(2 + w.R(4));
  body.AppearRealligned();
  org.Appear(0);
}

void ExpectSameAnswers(TWorld& w, const TPlainWalk& plain, int x, int y, TOrganism* exclude) {
  TOrganism* o = nullptr;
  TSkelSegment* s = nullptr;
  // The same o and s pass through all the searches, so a miss that failed to reset them would show
  // up as a mismatch with the expected nulls.
  auto expected = plain.Touching(x, y, exclude);
  w.FindOrgTouchingPoint(x, y, o, s, exclude);
  EXPECT_EQ(o, expected.first) << "touching " << x << "," << y;
  EXPECT_EQ(s, expected.second);
  expected = plain.Occupying(x, y, exclude);
  w.FindOrgOccupyingPoint(x, y, o, s, exclude);
  EXPECT_EQ(o, expected.first) << "occupying " << x << "," << y;
  EXPECT_EQ(s, expected.second);
  expected = plain.AtPoint(x, y, exclude);
  w.FindOrgAtPoint(TPoint(x, y), o, s, exclude);
  EXPECT_EQ(o, expected.first) << "at point " << x << "," << y;
  EXPECT_EQ(s, expected.second);
  EXPECT_EQ(w.FindOrgAtPoint(TPoint(x, y)), plain.OnPoint(x, y));
  // The nearest-neighbour query asserts on a null organism, so it runs only when one is given. The
  // plain walk has to go first, since the real query changes the very estimates it predicts from.
  if (exclude) {
    std::vector<uint16_t> estimates;
    const int answer = plain.Nearest(x, y, exclude, estimates);
    EXPECT_EQ(w.DistToNearestNeighbour(TPoint(x, y), exclude), answer);
    EXPECT_EQ(plain.Estimates(), estimates);
  }
}

// The emptiness check comes before the draw, because an index can only be drawn from a list with
// members. Dead organisms are never picked.
TOrganism* RandomMember(TWorld& w) {
  std::vector<TOrganism*> all = TPlainWalk{w}.Others(nullptr);
  return all.empty() ? nullptr : all[w.R(static_cast<int>(all.size()))];
}

// Crowded random scenes that move, grow, die and are culled inside a moment, where the index
// trusts its own updates; every search must agree with the plain walk.
TEST(SpatialIndexTest, AgreesWithAPlainWalkOnRandomScenes) {
  for (int scene = 0; scene < 8; ++scene) {
    TExtWorld w(120, 90);
    // A fixed seed per scene makes a failing scene repeat exactly.
    w.Random().Seed(1000 + scene);
    w.SetHyperspaceName("/nonexistent/orvel-hyper");  // crossings fail and the movers step back
    TPlainWalk plain{w};
    for (int i = 0; i < 150; ++i) {
      GrowRandomBody(w, *w.MakeNewOrg(), 25 + w.R(70), 25 + w.R(40));
    }
    w.busy = 1;
    for (int round = 0; round < 30; ++round) {
      for (int i = 0; i < 20; ++i) {
        if (TOrganism* mover = RandomMember(w)) mover->Move();
      }
      if (TOrganism* victim = RandomMember(w)) victim->Die(CAUSE_KILLED_BY_USER);
      // Culling every fifth round leaves dead organisms in the list for the rounds between, so the
      // searches have to cope with both states.
      if (round % 5 == 0) w.pOrgList->Cull();
      TGenome genome;
      genome.append("123");
      w.MakeNewSporeFromGenome(&genome, TPoint(20 + w.R(80), 20 + w.R(50)));
      for (int q = 0; q < 25; ++q) {
        TOrganism* probe = RandomMember(w);
        // Odd queries aim within two cells of a living head, where touches and overlaps are
        // likely; even ones fall anywhere on the grid and often miss.
        const int x = probe && q % 2 ? probe->Head()->x + w.R(5) - 2 : w.R(120);
        const int y = probe && q % 2 ? probe->Head()->y + w.R(5) - 2 : w.R(90);
        ExpectSameAnswers(w, plain, x, y, q % 3 ? probe : nullptr);
      }
      // Once the index and the walk disagree, the remaining rounds would mostly repeat the same
      // failure.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A display that searches at the first phase of a moment, as the organisms' own searches do.
class TSearchingGui : public TBugGui {
 public:
  void ShowAtXY(int, int, signed char) override {}
  void SmartShowAtXY(int, int, signed char, unsigned char) override {}
  // The log text serves as a hook into the middle of a moment. The world and the point have to be
  // set before the moment runs; the result is read from found afterwards.
  void Log(const char* text, int) override {
    if (std::string(text) == "AllListen") found = world->FindOrgAtPoint(TPoint(x, y));
  }
  void ChangeArray() override {}
  TWorld* world = nullptr;
  int x = 0, y = 0;
  TOrganism* found = nullptr;
};

// Between moments anything may place organisms by hand; a search made then must not leave the
// next moment with an index that misses them.
TEST(SpatialIndexTest, AMomentStartsFromTheOrganismsWhereTheyAre) {
  TWorld w(200, 200);
  TOrganism* org = AddOrg(w, {{10, 10, SEG_SKIN}});
  // This search comes first on purpose: it gives the index a chance to record the organism at (10,
  // 10) before it is moved by hand.
  EXPECT_EQ(w.FindOrgAtPoint(TPoint(10, 10)), org);
  w.PutAtXY(10, 10, CELL_EMPTY, 0, PLAIN_VARIANT);
  Shape(w, *org, {{150, 120, SEG_SKIN}});
  TSearchingGui gui;
  gui.world = &w;
  gui.x = 150;
  gui.y = 120;
  w.pGui = &gui;
  w.ProcessOneMoment(0);
  EXPECT_EQ(gui.found, org);
}

// Reach is a square that includes its border: b lies at full reach on both axes and is returned,
// while one more column puts far outside. The order is that of the list, not of distance, so b
// precedes c although c is much closer. The organism on the point itself is included.
TEST(SpatialIndexTest, HearingNeighboursComeInListOrderWithinReach) {
  TExtWorld w(700, 700);
  TOrganism* a = AddOrg(w, {{300, 300, SEG_SKIN}});
  TOrganism* far = AddOrg(w, {{300 + HEARING_REACH + 1, 300, SEG_SKIN}});
  TOrganism* b = AddOrg(w, {{300 - HEARING_REACH, 300 + HEARING_REACH, SEG_SKIN}});
  TOrganism* c = AddOrg(w, {{301, 299, SEG_SKIN}});
  const std::vector<TOrganism*> heard = w.SpatialIndex().NearInListOrder(300, 300, HEARING_REACH);
  EXPECT_EQ(heard, (std::vector<TOrganism*>{a, b, c}));
  (void)far;
}

}  // namespace
