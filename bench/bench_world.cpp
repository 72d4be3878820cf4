// Moments per second of populated worlds, neuron updates per second, and memory per organism.
// Fixed scenarios: seed and climate fixed, grown standard organisms placed on a lattice.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "barekernel.h"
#include "latticeworld.h"
#include "files/extworld.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/workerpool.h"

namespace {

// Bytes held right now by every operator new (the allocator's real block sizes).
std::atomic<long long> liveBytes{0};

void Release(void* p) {
  if (!p) return;
  liveBytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  liveBytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace {

/// Neuron updates the next moment's thinking makes: five steps over every present neuron.
long long NeuronUpdatesOfNextMoment(TWorld& world) {
  long long updates = 0;
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = world.pOrgList->FirstOrg(cursor); org; org = world.pOrgList->NextOrg(cursor)) {
    if (org->IsDead() || org->IsStarving() || org->IsSpore() || !org->pNeuron) continue;
    // The brain keeps the count: reading its slot table here would fill the cache before the moment.
    updates += org->pNeuron->PresentNeurons();
  }
  return 5 * updates;
}

void BM_PopulatedWorldMoment(benchmark::State& state) {
  auto world = LatticeWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  long long updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    updates += NeuronUpdatesOfNextMoment(*world);
    state.ResumeTiming();
    world->ProcessOneMoment(0);
  }
  state.counters["moments/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["neuron_updates/s"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
  state.counters["population"] = world->population;
  state.counters["per_organism"] = benchmark::Counter(static_cast<double>(state.iterations()) * world->population,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same moments shared over a pool of threads; wall time, since the pool's threads do the work.
void BM_SharedMoment(benchmark::State& state) {
  auto world = LatticeWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TWorkerPool pool(static_cast<int>(state.range(2)));
  world->SetWorkerPool(&pool);
  for (auto _ : state) world->ProcessOneMoment(0);
  state.counters["moments/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["population"] = world->population;
}

// The yardstick of the neuron updates a populated world makes: the bare update arithmetic, with
// the same generator and two draws per update, over as many brains of the grown standard shape
// (87 neurons), five steps each, in contiguous arrays and nothing else.
void BM_BareKernelOverBrains(benchmark::State& state) {
  const int brains = static_cast<int>(state.range(0));
  constexpr int NEURONS = 87;
  const std::size_t total = static_cast<std::size_t>(brains) * NEURONS;
  TBareNeurons neurons(total);
  int32_t sink = 0;
  for (auto _ : state) {
    for (int b = 0; b < brains; ++b)
      for (int step = 0; step < 5; ++step) sink += neurons.Step(static_cast<std::size_t>(b) * NEURONS, NEURONS);
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(neurons.excitation.data());
  }
  state.SetItemsProcessed(state.iterations() * 5 * static_cast<int64_t>(total));
}

void BM_MemoryPerOrganism(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const long long before = liveBytes;
    auto world = LatticeWorld(1000, count);
    const long long withOrganisms = liveBytes - before;
    const long long beforeEmpty = liveBytes;
    auto empty = std::make_unique<TExtWorld>(1000, 1000);
    const long long emptyWorld = liveBytes - beforeEmpty;
    state.counters["bytes/organism"] = static_cast<double>(withOrganisms - emptyWorld) / count;
  }
}

}  // namespace

// A fixed number of moments from the same start, so that runs compare.
BENCHMARK(BM_PopulatedWorldMoment)->Args({312, 40})->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopulatedWorldMoment)->Args({1000, 400})->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopulatedWorldMoment)->Args({2000, 2000})->Iterations(100)->Unit(benchmark::kMillisecond);
// Ten times the organisms of 1000 x 1000 at the same density, for the cost per organism.
BENCHMARK(BM_PopulatedWorldMoment)->Args({3162, 4000})->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareKernelOverBrains)->Arg(2000)->Unit(benchmark::kMillisecond);
// Threads 1..4 in one binary run, so that the ratios compare like with like.
BENCHMARK(BM_SharedMoment)
    ->ArgsProduct({{312}, {40}, {1, 2, 3, 4}})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedMoment)
    ->ArgsProduct({{2000}, {2000}, {1, 2, 3, 4}})
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerOrganism)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);
