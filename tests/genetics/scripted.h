#pragma once
// Scripting a world's random draws by the r(n) values they should yield.
#include <string>
#include <vector>

#include "sim/gui.h"
#include "sim/world.h"

/// One draw r(n) that is to give `r`.
struct TDraw {
  int r;
  int n;
};

/// Per-thousand tests: one that fails whatever the odds, one that succeeds at any.
constexpr TDraw MISS{999, 1000};
constexpr TDraw HIT{0, 1000};
/// Crossover draws (r(10000)): none, and one that happens.
constexpr TDraw NO_CROSS{9999, 10000};
constexpr TDraw CROSS{0, 10000};
/// A digit drawn with r(10).
constexpr TDraw Digit(int d) { return {d, 10}; }

/// Queues generator values that make the world's next draws give exactly `draws`.
inline void Script(TWorld& world, const std::vector<TDraw>& draws) {
  for (const TDraw& d : draws) world.Random().ScriptValue((d.r * TRandom::RAND_LIMIT + d.n - 1) / d.n);
}

/// Records the world's log lines.
class TLogSpy : public TBugGui {
 public:
  void Log(const char* text, int) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};
