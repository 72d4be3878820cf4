// Where a moment's time goes: each phase of a populated world's moment timed from the world's
// own log lines, which mark the start of each phase.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "latticeworld.h"
#include "sim/gui.h"
#include "sim/org.h"
#include "sim/workerpool.h"

namespace {

// Phases in the order their log lines come; hearing is logged before looking and thinking.
enum { SHARED, MOVING, CONTACT, APPEARING, GRASS, PHASES };
const char* const LABELS[PHASES] = {"AllListen", "AllMoveOrGrow", "AllResolveSpaceConflicts", "AllAppear",
                                    "GrowGrass"};

class TPhaseClock : public TBugGui {
 public:
  void Log(const char* text, int) override {
    const auto now = std::chrono::steady_clock::now();
    if (current >= 0) {
      const double ms = std::chrono::duration<double, std::milli>(now - since).count();
      spent[current] += ms;
      if (current != SHARED) serialOfMoment += ms;
    }
    if (!std::strcmp(text, "End Processing...")) {
      serialMoments.push_back(serialOfMoment);
      serialOfMoment = 0;
    }
    current = -1;
    for (int i = 0; i < PHASES; ++i)
      if (!std::strcmp(text, LABELS[i])) current = i;
    if (!std::strcmp(text, "AllLookAndThink")) current = SHARED;
    since = now;
  }
  double spent[PHASES] = {};
  std::vector<double> serialMoments;
  double serialOfMoment = 0;

 private:
  int current = -1;
  std::chrono::steady_clock::time_point since;
};

// Each phase's mean time a moment, and the serial part's median over the moments; the pool of the
// given size shares the hearing, looking and thinking (1: the same code on the calling thread).
void BM_MomentPhases(benchmark::State& state) {
  auto world = LatticeWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TWorkerPool pool(static_cast<int>(state.range(2)));
  world->SetWorkerPool(&pool);
  TPhaseClock clock;
  world->pGui = &clock;
  for (auto _ : state) world->ProcessOneMoment(0);
  world->pGui = nullptr;
  const double n = static_cast<double>(state.iterations());
  const double serial = clock.spent[MOVING] + clock.spent[CONTACT] + clock.spent[APPEARING] + clock.spent[GRASS];
  state.counters["shared_ms"] = clock.spent[SHARED] / n;
  state.counters["moving_ms"] = clock.spent[MOVING] / n;
  state.counters["contact_ms"] = clock.spent[CONTACT] / n;
  state.counters["appear_ms"] = clock.spent[APPEARING] / n;
  state.counters["grass_ms"] = clock.spent[GRASS] / n;
  state.counters["serial_ms"] = serial / n;
  std::vector<double>& moments = clock.serialMoments;
  std::sort(moments.begin(), moments.end());
  if (!moments.empty()) state.counters["serial_median_ms"] = moments[moments.size() / 2];
  // On one thread the shared phases are a yardstick against the machine's load when only the
  // serial ones change.
  state.counters["serial_per_shared"] = serial / clock.spent[SHARED];
  state.counters["population"] = world->population;
}

}  // namespace

BENCHMARK(BM_MomentPhases)
    ->ArgsProduct({{2000}, {2000}, {1, 4}})
    ->Iterations(100)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
