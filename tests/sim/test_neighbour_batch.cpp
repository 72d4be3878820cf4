#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/gui.h"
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

// What may happen between two measurements of a pass.
enum class TChange { NONE, MOVE_MEASURED, MOVE_UNMEASURED, NEW_SPORE };

// Three organisms in a row, a at 0, b at 30, c at 60; a measures, then `change`, then c
// measures, and so does a spore made in between, beside a. Returns the estimates of a, b, c
// and the spore.
std::vector<int> MeasureAroundAChange(TChange change, bool batched) {
  TWorld world(200, 200);
  TOrganism* a = world.MakeNewOrg();
  TOrganism* b = world.MakeNewOrg();
  TOrganism* c = world.MakeNewOrg();
  const int xs[] = {0, 30, 60};
  TOrganism* all[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    all[i]->Head()->x = static_cast<int16_t>(xs[i]);
    all[i]->Head()->y = 100;
    all[i]->neighbourDistance = 1000;
  }
  world.busy = 1;  // inside a moment the index follows the world's own changes
  if (batched) world.BeginNeighbourMeasurements();
  a->neighbourDistance = world.DistToNearestNeighbour(TPoint(0, 100), a);
  TOrganism* spore = nullptr;
  auto moveHead = [&](TOrganism* org, int x) {
    org->Head()->x = static_cast<int16_t>(x);
    world.SpatialIndex().Moved(*org);
  };
  switch (change) {
    case TChange::NONE: break;
    case TChange::MOVE_MEASURED: moveHead(a, 58); break;
    case TChange::MOVE_UNMEASURED: moveHead(b, 150); break;
    case TChange::NEW_SPORE: spore = world.MakeNewSporeFromParent(nullptr, 2, 100); break;
  }
  c->neighbourDistance = world.DistToNearestNeighbour(TPoint(60, 100), c);
  if (spore) spore->neighbourDistance = world.DistToNearestNeighbour(TPoint(2, 100), spore);
  if (batched) world.FlushNeighbourMeasurements();
  std::vector<int> estimates = {a->neighbourDistance, b->neighbourDistance, c->neighbourDistance};
  if (spore) estimates.push_back(spore->neighbourDistance);
  return estimates;
}

TEST(NeighbourBatchTest, OrganismsMadeOrMovedDuringAPassGiveWhatAMeasurementAtATimeGives) {
  for (TChange change : {TChange::NONE, TChange::MOVE_MEASURED, TChange::MOVE_UNMEASURED, TChange::NEW_SPORE}) {
    SCOPED_TRACE(static_cast<int>(change));
    EXPECT_EQ(MeasureAroundAChange(change, true), MeasureAroundAChange(change, false));
  }
}

// A display that fails at the first cell shown.
class TFailingDisplay : public TBugGui {
 public:
  void ShowAtXY(int, int, signed char) override { throw TTextError("display failure"); }
  void SmartShowAtXY(int, int, signed char, unsigned char) override { throw TTextError("display failure"); }
  void Log(const char*, int) override {}
  void ChangeArray() override {}
};

// A failure inside a pass must not leave the measurements so far unapplied, nor the world
// deferring measurements after it.
TEST(NeighbourBatchTest, AFailureInAPassStillRefreshesTheOthers) {
  TWorld world(100, 100);
  TOrganism* a = world.MakeNewOrg();
  TOrganism* b = world.MakeNewOrg();
  a->Head()->x = 10;
  b->Head()->x = 15;
  a->crowded = 1;
  b->crowded = 0;
  b->neighbourDistance = 1000;
  // a measures in the contact pass, then fails as it draws itself back
  TFailingDisplay gui;
  world.pGui = &gui;
  EXPECT_THROW(world.AllEstablishSpaceOrDie(), TTextError);
  world.pGui = nullptr;
  EXPECT_EQ(b->neighbourDistance, 5);
  world.DistToNearestNeighbour(TPoint(15, 4), a);
  EXPECT_EQ(b->neighbourDistance, 4);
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
