#pragma once
// Recording displays and random-source helpers shared by the world's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/gui.h"
#include "sim/random.h"
#include "sim/types.h"
#include "sim/world.h"

/// Records every call a world makes to its display.
class TRecordingGui : public TBugGui {
 public:
  struct TShown {
    int x;
    int y;
    signed char code;
    int variant;
  };
  void ShowAtXY(int x, int y, signed char code) override { shown.push_back({x, y, code, PLAIN_VARIANT}); }
  void SmartShowAtXY(int x, int y, signed char code, unsigned char variant) override {
    shown.push_back({x, y, code, variant});
  }
  void Log(const char* text, int n) override {
    logs.emplace_back(text);
    logKinds.push_back(n);
  }
  void ChangeArray() override { ++arrayChanges; }

  std::vector<TShown> shown;
  std::vector<std::string> logs;
  std::vector<int> logKinds;
  int arrayChanges = 0;
};

/// Records what a world reports about the watched brain.
class TRecordingDisplayer : public TBrainDisplayer {
 public:
  void DisplayBrain(TNeuron** brain, TOrganism* org) override {
    brains.push_back(brain);
    orgs.push_back(org);
  }
  void DisplayNeuron(TNeuron** brain, int n) override {
    brains.push_back(brain);
    neurons.push_back(n);
  }
  void CopeWithBrainDeath(unsigned char cause) override { deaths.push_back(cause); }

  std::vector<TNeuron**> brains;
  std::vector<TOrganism*> orgs;
  std::vector<int> neurons;
  std::vector<int> deaths;
};

/// The generator value for which r(n) yields k.
constexpr int ValueFor(int k, int n) { return (k * TRandom::RAND_LIMIT + n - 1) / n; }

/// Runs `action` with `script` as the world's next random values and checks that it drew
/// exactly those: none left over, and none taken from the generator behind them.
template <typename F>
void ExpectDrawsExactly(TWorld& world, const std::vector<int>& script, F&& action) {
  constexpr uint32_t SEED = 4242;
  world.Random().Seed(SEED);
  for (int v : script) world.Random().ScriptValue(v);
  action();
  EXPECT_EQ(world.Random().ScriptedLeft(), 0u) << "drew fewer values than scripted";
  TRandom fresh(SEED);
  EXPECT_EQ(world.Random().Next(), fresh.Next()) << "drew more values than scripted";
}
