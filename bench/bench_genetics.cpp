// Copying and recombining genomes: done for every new spore, so it must stay linear in length.
#include <benchmark/benchmark.h>

#include <memory>

#include "files/extworld.h"
#include "genetics/genelist.h"
#include "sim/org.h"

namespace {

// Repeats the standard genome end to end, so length grows in step with `copies`; zero copies would
// give an empty genome.
std::unique_ptr<TGenome> LongGenome(const TWorld& world, int copies) {
  auto standard = world.MakeStandardGenome();
  auto genome = std::make_unique<TGenome>();
  for (int i = 0; i < copies; ++i) genome->append(*standard);
  return genome;
}

void BM_ReplicateWithMutation(benchmark::State& state) {
  TWorld world(0, 0);
  world.mutationRate = 10;
  const auto source = LongGenome(world, static_cast<int>(state.range(0)));
  TGenome target;
  for (auto _ : state) {
    world.Replicate(&target, source.get(), 1, 10, 20, 10, 5);
    benchmark::DoNotOptimize(target.Length());
  }
  // Counting by source length makes the two sizes comparable: if copying is linear, 16 copies show
  // about the same items per second as 1, and a clearly lower rate means the cost grows faster
  // than length.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source->Length()));
}
BENCHMARK(BM_ReplicateWithMutation)->Arg(1)->Arg(16);

void BM_Merge(benchmark::State& state) {
  TExtWorld world(0, 0);
  world.mutationRate = 10;
  const auto male = LongGenome(world, static_cast<int>(state.range(0)));
  TOrganism org(&world);
  for (auto _ : state) {
    // Merge gets this genome through a pointer to non-const, so a fresh copy gives each pass the
    // same input; the copying is part of the measured time.
    TGenome female = *male;
    org.Merge(male.get(), &female, 1, 0);
    benchmark::DoNotOptimize(female.Length());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(male->Length()));
}
BENCHMARK(BM_Merge)->Arg(1)->Arg(16);

void BM_ListGenes(benchmark::State& state) {
  TWorld world(0, 0);
  const auto genome = world.MakeStandardGenome();
  // The genome is built once before the loop, so only the listing is timed.
  for (auto _ : state) benchmark::DoNotOptimize(ListGenes(*genome).size());
}
BENCHMARK(BM_ListGenes);

}  // namespace
