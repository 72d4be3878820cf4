#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "sim/deathcause.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/world.h"

namespace {

// A scene of organisms scattered over a grid, with random estimates and crowded flags.
std::unique_ptr<TWorld> Scene(unsigned seed, int side, int count) {
  auto world = std::make_unique<TWorld>(side, side);
  std::mt19937 draw(seed);
  for (int i = 0; i < count; ++i) {
    TOrganism* org = world->MakeNewOrg();
    org->Head()->x = static_cast<int16_t>(draw() % side);
    org->Head()->y = static_cast<int16_t>(draw() % side);
    org->neighbourDistance = static_cast<uint16_t>(draw() % 3 ? draw() % 400 : draw() % 65536);
    org->crowded = static_cast<int16_t>(draw() % 2);
  }
  return world;
}

// One space pass as the contact pass makes it: crowded organisms measure in list order, and
// some die in between (as losers of fights do).
std::vector<int> Pass(TWorld& world, unsigned seed, bool batched) {
  std::mt19937 draw(seed);
  std::vector<int> answers;
  if (batched) world.BeginNeighbourMeasurements();
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = world.pOrgList->FirstOrg(cursor); org; org = world.pOrgList->NextOrg(cursor)) {
    const bool dies = draw() % 7 == 0;
    if (org->IsDead() || !org->crowded) continue;
    const TPoint head(org->Head()->x, org->Head()->y);
    org->neighbourDistance = world.DistToNearestNeighbour(head, org);
    answers.push_back(org->neighbourDistance);
    if (dies) org->Die(CAUSE_LOST_FIGHT);
  }
  if (batched) world.FlushNeighbourMeasurements();
  return answers;
}

std::vector<int> Estimates(TWorld& world) {
  std::vector<int> estimates;
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = world.pOrgList->FirstOrg(cursor); org; org = world.pOrgList->NextOrg(cursor))
    estimates.push_back(org->IsDead() ? -1 : org->neighbourDistance);
  return estimates;
}

TEST(NeighbourBatchTest, FlushGivesWhatAMeasurementAtATimeGives) {
  struct Case { unsigned seed; int side; int count; };
  const Case cases[] = {{1, 60, 40}, {2, 300, 300}, {3, 1000, 500}, {4, 200, 2}, {5, 2000, 120}};
  for (const Case& c : cases) {
    auto plain = Scene(c.seed, c.side, c.count);
    auto batched = Scene(c.seed, c.side, c.count);
    EXPECT_EQ(Pass(*batched, c.seed, true), Pass(*plain, c.seed, false)) << c.seed;
    EXPECT_EQ(Estimates(*batched), Estimates(*plain)) << c.seed;
  }
}

TEST(NeighbourBatchTest, AnswerIsCappedAtTheGridHeight) {
  TWorld world(500, 40);
  TOrganism* a = world.MakeNewOrg();
  TOrganism* b = world.MakeNewOrg();
  a->Head()->x = 0;
  b->Head()->x = 450;
  world.BeginNeighbourMeasurements();
  EXPECT_EQ(world.DistToNearestNeighbour(TPoint(0, 0), a), 40);
  world.FlushNeighbourMeasurements();
  EXPECT_EQ(b->neighbourDistance, 0);  // 0 is already below 450
  b->neighbourDistance = 1000;
  world.BeginNeighbourMeasurements();
  world.DistToNearestNeighbour(TPoint(0, 0), a);
  world.FlushNeighbourMeasurements();
  EXPECT_EQ(b->neighbourDistance, 450);
}

}  // namespace
