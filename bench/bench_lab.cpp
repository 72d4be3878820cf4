// What the Bug Lab does after every digit: list the design, lay out its body, and with "Try"
// hatch it twice. It must stay well under a frame for the genomes users design.
#include <benchmark/benchmark.h>

#include <memory>

#include "lab/bodylayout.h"
#include "lab/lablisting.h"
#include "lab/labtrial.h"
#include "sim/world.h"

namespace {

std::unique_ptr<TGenome> StandardCopies(int copies) {
  const TWorld world(0, 0);
  const auto standard = world.MakeStandardGenome();
  auto genome = std::make_unique<TGenome>();
  for (int i = 0; i < copies; ++i) genome->append(*standard);
  return genome;
}

void BM_ListAndLayOut(benchmark::State& state) {
  const auto genome = StandardCopies(static_cast<int>(state.range(0)));
  const TGenome gene;
  for (auto _ : state) {
    const TLabListing design = ListDesign(genome.get(), gene);
    benchmark::DoNotOptimize(LayOutBody(design.listing.body).size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(genome->Length()));
}
BENCHMARK(BM_ListAndLayOut)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Try(benchmark::State& state) {
  const auto genome = StandardCopies(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(TryGenome(genome.get(), 0).neurons);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(genome->Length()));
}
BENCHMARK(BM_Try)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
