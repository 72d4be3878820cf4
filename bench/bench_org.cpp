// The per-moment organism queries: every organism answers them every moment.
#include <benchmark/benchmark.h>

#include <memory>

#include "sim/org.h"
#include "sim/world.h"

namespace {

// A full-length body snaking east from (20, 20), with bends every few segments.
struct Fixture {
  Fixture() : world(64, 64) {
    org = std::make_unique<TOrganism>(&world);
    TSkeleton& s = *org->pSkeleton;
    const unsigned char types[MAX_SEGMENTS] = {3, 1, 2, 7, 3, 5, 4, 8, 6, 3, 1, 7, 2, 5, 3, 8, 1, 4, 6, 3};
    for (unsigned char t : types) s.append(t);
    s.GetSegment(0)->x = 20;
    s.GetSegment(0)->y = 20;
    s.GetSegment(0)->direction = RIGHT;
    s.current_length = s.length;
    s.AppearRealligned();
  }
  // Declared before org, so it is destroyed after the organism that holds a pointer to it.
  TWorld world;
  std::unique_ptr<TOrganism> org;
};

// The queried point is 30 cells from the head on both axes, while the type list gives the body 20
// segments.
void BM_IsAtXYMiss(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) benchmark::DoNotOptimize(f.org->IsAtXY(50, 50));
}
BENCHMARK(BM_IsAtXYMiss);

// Asks for the exact cell of the last segment, so a search that walks from the head has the whole
// body to pass first.
void BM_IsAtXYNearTail(benchmark::State& state) {
  Fixture f;
  const TSkelSegment* tail = f.org->pSkeleton->GetSegment(MAX_SEGMENTS - 1);
  for (auto _ : state) benchmark::DoNotOptimize(f.org->IsAtXY(tail->x, tail->y));
}
BENCHMARK(BM_IsAtXYNearTail);

// The point is one step diagonally off the last segment, not on it.
void BM_TouchesXY(benchmark::State& state) {
  Fixture f;
  const TSkelSegment* tail = f.org->pSkeleton->GetSegment(MAX_SEGMENTS - 1);
  for (auto _ : state) benchmark::DoNotOptimize(f.org->TouchesXY(tail->x + 1, tail->y + 1));
}
BENCHMARK(BM_TouchesXY);

void BM_Appear(benchmark::State& state) {
  Fixture f;
  f.world.showChanges = 0;
  for (auto _ : state) {
    f.org->Appear(1);
    // Makes the compiler assume memory is read here, so it cannot drop the stores Appear makes.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Appear);

void BM_IsClear(benchmark::State& state) {
  Fixture f;
  // Runs once, outside the timed loop, so only IsClear is measured.
  f.org->Appear(0);
  for (auto _ : state) benchmark::DoNotOptimize(f.org->IsClear());
}
BENCHMARK(BM_IsClear);

}  // namespace
