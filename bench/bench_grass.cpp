// Moments per second of a world without organisms: the cost of the moment cycle and its grass.
#include <benchmark/benchmark.h>

#include "sim/world.h"

namespace {

constexpr uint32_t SEED = 12345;
constexpr int WARM_UP_MOMENTS = 2000;  // let grass take hold before timing

void BM_EmptyWorldMoment(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TWorld world(side, side);
  world.climateMode = CLIMATE_FIXED;
  world.climate = static_cast<int16_t>(state.range(1));
  world.Random().Seed(SEED);
  for (int i = 0; i < WARM_UP_MOMENTS; ++i) world.ProcessOneMoment(0);
  for (auto _ : state) world.ProcessOneMoment(0);
  state.SetItemsProcessed(state.iterations());
  state.counters["moments/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// A cold climate: every moment dies back.
void BM_DieBackMoment(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TWorld world(side, side);
  world.climateMode = CLIMATE_FIXED;
  world.climate = 400;
  world.Random().Seed(SEED);
  for (int i = 0; i < WARM_UP_MOMENTS; ++i) world.ProcessOneMoment(0);
  world.climate = static_cast<int16_t>(state.range(1));
  for (auto _ : state) world.ProcessOneMoment(0);
  state.counters["moments/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_EmptyWorldMoment)->ArgsProduct({{312, 2000}, {100, 400}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DieBackMoment)->ArgsProduct({{312, 2000}, {10}})->Unit(benchmark::kMicrosecond);
