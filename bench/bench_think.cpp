// Neuron updates per second of thinking, against the bare arithmetic of the update kernel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "barekernel.h"
#include "files/extworld.h"
#include "sim/org.h"
#include "sim/senses.h"
#include "sim/world.h"

namespace {

// The neurons a grown two-eyed body keeps after pruning: motor and body senses, five joints,
// and the twelve sight neurons of each ray.
std::vector<int> GrownNeuronNumbers() {
  std::vector<int> kept;
  for (int n = 1; n <= 70; ++n) kept.push_back(n);
  for (int n = NEURON_FIRST_DISPLACEMENT; n < NEURON_FIRST_DISPLACEMENT + 10; ++n) kept.push_back(n);
  for (int eye = 1; eye <= SEEING_EYES; ++eye) {
    for (int ray = 0; ray < 4; ++ray) {
      const int base = 100 * eye + NEURONS_PER_SEGMENT * ray;
      for (int v = 1; v <= SIGHT_ATOM; ++v) kept.push_back(base + v);
    }
  }
  return kept;
}

unsigned char AxonType(std::mt19937& rng) {
  static const unsigned char types[] = {1, 1, 1, 1, 3, 3, 3, 2, 4, 5, 7, 8, 9};
  return types[rng() % sizeof types];
}

// Wires the kept neurons as growth would: axon 0 loops back, a few axons reach other kept
// neurons, and a quarter of the neurons watch two others through dendrites.
void Wire(TBrain& brain, const std::vector<int>& kept, std::mt19937& rng) {
  auto any = [&] { return kept[rng() % kept.size()]; };
  for (int n : kept) {
    TNeuron& nr = *brain[n];
    nr.hasOutput = n <= LAST_JOINT_NEURON || rng() % 2;
    nr.threshold = static_cast<signed char>(30 + rng() % 40);
    nr.axon[0].recipient = static_cast<int16_t>(n);
    for (int a = 1; a <= 3; ++a) {
      nr.axon[a].type = AxonType(rng);
      nr.axon[a].recipient = static_cast<int16_t>(any());
      nr.axon[a].effect = nr.axon[a].baseEffect = static_cast<signed char>(rng() % 199 - 99);
    }
    if (rng() % 4 != 0) continue;
    nr.hasDendrites = 1;
    for (int d = 0; d < 2; ++d) {
      const int m = any();
      nr.dendrite[d].monitored = static_cast<int16_t>(m);
      nr.dendrite[d].type = static_cast<unsigned char>(1 + rng() % 4);
      brain[m]->isMonitored = 1;
    }
  }
}

struct TThinkingOrganism {
  explicit TThinkingOrganism(bool pruned) {
    org.pSkeleton->append(SEG_SKIN);
    org.pNeuron = std::make_unique<TBrain>();
    org.hasBrain = 1;
    std::vector<int> kept;
    if (pruned) {
      kept = GrownNeuronNumbers();
      std::vector<bool> keep(BRAIN_SLOTS, false);
      for (int n : kept) keep[n] = true;
      for (int n = 1; n <= MAX_NEURON; ++n) {
        if (!keep[n]) org.pNeuron->Free(n);
      }
    } else {
      for (int n = 1; n <= MAX_NEURON; ++n) kept.push_back(n);
    }
    std::mt19937 rng(7);
    Wire(*org.pNeuron, kept, rng);
    for (int n : kept) {
      if (n >= NEURON_METAB) sensed.push_back(org.NeuronAt(n));
    }
  }
  // Stands in for the senses, which refill the sensory inputs every moment.
  void Sense() {
    for (TNeuron* nr : sensed) nr->input = 60;
  }

  TWorld world{100, 100};
  TOrganism org{&world};
  std::vector<TNeuron*> sensed;
};

void Think(benchmark::State& state, bool pruned) {
  TThinkingOrganism thinker(pruned);
  int present = 0;
  for (int n = 1; n <= MAX_NEURON; ++n) present += thinker.org.NeuronAt(n) != nullptr;
  for (auto _ : state) {
    thinker.Sense();
    thinker.org.Think();
  }
  state.SetItemsProcessed(state.iterations() * THINKING_STEPS * present);
  state.counters["neurons"] = present;
}

void BM_ThinkGrownBrain(benchmark::State& state) { Think(state, true); }

// A standard organism grown from its genome, as the populated worlds hold them.
void BM_ThinkStandardOrganism(benchmark::State& state) {
  TExtWorld world(200, 200);
  world.Random().Seed(5);
  TOrganism* org = world.RegrowOrganism(*world.MakeStandardGenome(), TPoint(100, 100), MAX_SEGMENTS, true);
  std::vector<TNeuron*> sensed;
  for (int n = NEURON_METAB; n <= MAX_NEURON; ++n)
    if (org->NeuronAt(n)) sensed.push_back(org->NeuronAt(n));
  int present = 0;
  for (int n = 1; n <= MAX_NEURON; ++n) present += org->NeuronAt(n) != nullptr;
  for (auto _ : state) {
    for (TNeuron* nr : sensed) nr->input = 60;
    org->Think();
  }
  state.SetItemsProcessed(state.iterations() * THINKING_STEPS * present);
  state.counters["neurons"] = present;
}
void BM_ThinkFullBrain(benchmark::State& state) { Think(state, false); }

// The yardstick: one thinking step's arithmetic over contiguous arrays, with the same
// generator and the same two draws per neuron, and no organism around it.
void BM_BareNeuronKernel(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TBareNeurons neurons(static_cast<std::size_t>(count));
  int32_t sink = 0;
  for (auto _ : state) {
    for (int step = 0; step < THINKING_STEPS; ++step) sink += neurons.Step(0, static_cast<std::size_t>(count));
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(neurons.excitation.data());
  }
  state.SetItemsProcessed(state.iterations() * THINKING_STEPS * count);
}

}  // namespace

BENCHMARK(BM_ThinkGrownBrain);
BENCHMARK(BM_ThinkStandardOrganism);
BENCHMARK(BM_ThinkFullBrain);
BENCHMARK(BM_BareNeuronKernel)->Arg(87)->Arg(176)->Arg(400);
