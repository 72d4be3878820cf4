// Searches between organisms at 2000 organisms, as the space phase asks them.
#include <benchmark/benchmark.h>

#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/world.h"

namespace {

// A world of `n` short bodies scattered over a 960 x 960 grid, inside a moment.
struct TScene {
  explicit TScene(int n) : world(960, 960) {
    world.Random().Seed(7);
    for (int i = 0; i < n; ++i) {
      TOrganism* org = world.MakeNewOrg();
      org->pSkeleton->append(1);
      org->pSkeleton->append(2);
      org->pSkeleton->current_length = 2;
      org->Head()->x = static_cast<int16_t>(world.R(940) + 10);
      org->Head()->y = static_cast<int16_t>(world.R(940) + 10);
      org->pSkeleton->AppearRealligned();
      org->Appear(0);
    }
    world.busy = 1;
  }
  TWorld world;
};

// One contact search per organism: what the first space pass costs per moment.
void BM_TouchSearchPerMoment(benchmark::State& state) {
  TScene scene(static_cast<int>(state.range(0)));
  TOrganism* found = nullptr;
  TSkelSegment* seg = nullptr;
  for (auto _ : state) {
    TOrgListItem* c = nullptr;
    for (TOrganism* o = scene.world.pOrgList->FirstOrg(c); o; o = scene.world.pOrgList->NextOrg(c))
      benchmark::DoNotOptimize(scene.world.FindOrgTouchingPoint(o->Head()->x + 1, o->Head()->y, found, seg, o));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TouchSearchPerMoment)->RangeMultiplier(2)->Range(250, 2000)->Complexity();

// One nearest-neighbour measurement per organism.
void BM_NearestNeighbourPerMoment(benchmark::State& state) {
  TScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TOrgListItem* c = nullptr;
    for (TOrganism* o = scene.world.pOrgList->FirstOrg(c); o; o = scene.world.pOrgList->NextOrg(c))
      benchmark::DoNotOptimize(scene.world.DistToNearestNeighbour(TPoint(o->Head()->x, o->Head()->y), o));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NearestNeighbourPerMoment)->RangeMultiplier(2)->Range(250, 2000)->Complexity();

}  // namespace

// The same measurements as the contact pass makes them: the others' estimates refreshed in one
// flush at the end of the pass.
void BM_NearestNeighbourBatchedPerMoment(benchmark::State& state) {
  TScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.world.BeginNeighbourMeasurements();
    TOrgListItem* c = nullptr;
    for (TOrganism* o = scene.world.pOrgList->FirstOrg(c); o; o = scene.world.pOrgList->NextOrg(c))
      benchmark::DoNotOptimize(scene.world.DistToNearestNeighbour(TPoint(o->Head()->x, o->Head()->y), o));
    scene.world.FlushNeighbourMeasurements();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NearestNeighbourBatchedPerMoment)->RangeMultiplier(2)->Range(250, 2000)->Complexity();
