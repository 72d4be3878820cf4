#pragma once
// Shared fixture of the growth tests: a small world that records its log, and organisms
// grown from genome text (blanks between digits are skipped, so genes can be spaced out).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "body/grow.h"
#include "sim/gui.h"
#include "sim/org.h"
#include "sim/world.h"

class TLogRecorder : public TBugGui {
 public:
  void Log(const char* text, int n) override { lines.push_back(std::to_string(n) + " " + text); }
  std::vector<std::string> lines;
};

class GrowthTest : public ::testing::Test {
 public:
  GrowthTest() : world(40, 40) {
    world.pGui = &log;
    world.useDefaults = 1;
  }
  ~GrowthTest() override { world.pGui = nullptr; }

  /// A spore of `genome` that hatches on its first Grow.
  std::unique_ptr<TOrganism> Spore(const char* genome) {
    auto org = std::make_unique<TOrganism>(&world);
    org->pGenome->append(genome);
    org->pSkeleton->GetSegment(0)->x = 20;
    org->pSkeleton->GetSegment(0)->y = 20;
    return org;
  }

  std::unique_ptr<TOrganism> Grown(const char* genome) {
    auto org = Spore(genome);
    org->Grow();
    return org;
  }

  /// Feeds genome text to a growth digit by digit.
  static void Feed(TGrowth& growth, const char* digits) {
    for (const char* c = digits; *c; ++c) {
      if (*c >= '0' && *c <= '9') growth.Digit(static_cast<unsigned char>(*c - '0'));
    }
  }

  TLogRecorder log;
  TWorld world;
};

/// An organism with a full brain and a growth to feed genes to, without finishing (no pruning).
struct TGrowthBench {
  TGrowthBench() : world(40, 40), org(std::make_unique<TOrganism>(&world)), growth(*org) {
    world.pGui = &log;
    org->pNeuron = std::make_unique<TBrain>();
    org->hasBrain = 1;
  }
  ~TGrowthBench() { world.pGui = nullptr; }

  TNeuron& N(int n) { return *org->NeuronAt(n); }
  void Feed(const char* digits) { GrowthTest::Feed(growth, digits); }

  TLogRecorder log;
  TWorld world;
  std::unique_ptr<TOrganism> org;
  TGrowth growth;
};
