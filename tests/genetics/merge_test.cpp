/*
 * Checks how TOrganism::Merge recombines two genomes, digit by digit, with the random draws
 * scripted in advance. A test queues the draws for each step and for the closing copy, calls
 * Merge, and compares the female genome, which receives the result, with the expected mosaic.
 * Because draws are consumed strictly in order, a script also fixes how many are made and when;
 * ScriptedLeft reports any left over. MakeMergedGenome is checked as the variant that leaves both
 * arguments alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "files/extworld.h"
#include "scripted.h"
#include "sim/errors.h"
#include "sim/org.h"

namespace {

TGenome Genome(const std::string& digits) {
  TGenome g;
  g.append(digits.c_str());
  return g;
}

class MergeTest : public ::testing::Test {
 protected:
  // The draws of the closing copy (mutation off): one mark test per digit, then the last digit.
  void ScriptClosingCopy(std::size_t length) {
    // No digit is marked during the closing copy, and the last draw adds a digit of its own. That
    // is why the expected results are the mosaic followed by "6".
    Script(world, std::vector<TDraw>(length, MISS));
    Script(world, {Digit(6)});
  }
  // One crossover test and one mutation test per step, a crossover at the listed steps.
  void ScriptSteps(int steps, const std::set<int>& crossovers) {
    // Steps count from 0. The mutation test always misses here, so a step takes two draws and
    // copies its digit unchanged.
    for (int step = 0; step < steps; ++step) Script(world, {crossovers.count(step) ? CROSS : NO_CROSS, MISS});
  }

  // Declared before org because org is built with its address: members are constructed in this
  // order and destroyed in reverse, so the world outlives the organism.
  TExtWorld world{0, 0};
  TOrganism org{&world};
};

TEST_F(MergeTest, HomologyComparesFourDigitWindows) {
  const TGenome a = Genome("9913"), b = Genome("9913"), shortA = Genome("991"), c = Genome("09913");
  EXPECT_EQ(org.SegmentsAreHomologous(&a, 0, &b, 0), 1);
  EXPECT_EQ(org.SegmentsAreHomologous(&a, 0, &c, 1), 1);
  EXPECT_EQ(org.SegmentsAreHomologous(&a, 0, &c, 0), 0);
  // Three digits cannot fill a window of four, so even a strand compared with itself at the same
  // place does not match. Starting at index 1 of "9913" fails for the same reason.
  EXPECT_EQ(org.SegmentsAreHomologous(&shortA, 0, &shortA, 0), 0);
  EXPECT_EQ(org.SegmentsAreHomologous(&a, 1, &b, 1), 0);
  EXPECT_EQ(org.SegmentsAreHomologous(&a, NO_GENE, &b, 0), 0);
  EXPECT_EQ(org.SegmentsAreHomologous(nullptr, 0, &b, 0), 0);
}

// The crossovers are step numbers from 0, steps is how many steps get scripted draws, and the
// mosaic is the result without the digit added by the closing copy.
struct TRealignCase {
  const char* name;
  const char* female;
  const char* male;
  int steps;
  std::set<int> crossovers;
  const char* mosaic;
};

TEST_F(MergeTest, CrossoversRealignStrandsOutOfStepByOne) {
  // In the first case the female strand gives 1 and 2, then step 2 switches to the male. Its
  // digits from index 2 are 2345 while the female's are 3456; one place further on they agree, so
  // the male steps on and 345678 follows. In the last case no neighbouring window matches, so
  // copying goes on at the same index: 11 and then 334444.
  const TRealignCase cases[] = {
      {"male lags, male chosen: male steps on", "12345678", "912345678", 8, {2}, "12345678"},
      {"female lags, male chosen: male steps back", "912345678", "12345678", 9, {2}, "912345678"},
      {"male lags, female chosen: female steps back", "0012345678", "55712345678", 11, {0, 2}, "55012345678"},
      {"female lags, female chosen: female steps on", "00912345678", "5512345678", 10, {0, 2}, "5512345678"},
      {"far out of step: no realignment", "11112222", "33334444", 8, {2}, "11334444"},
  };
  for (const TRealignCase& c : cases) {
    TGenome female = Genome(c.female);
    const TGenome male = Genome(c.male);
    ScriptSteps(c.steps, c.crossovers);
    ScriptClosingCopy(std::string(c.mosaic).size());
    org.Merge(&male, &female, 0, 0);
    EXPECT_EQ(female.Text(), std::string(c.mosaic) + "6") << c.name;
    EXPECT_EQ(male.Text(), c.male) << c.name;
    // Nothing may be left of the script; a surplus would mean fewer steps or tests than the case
    // assumes.
    EXPECT_EQ(world.Random().ScriptedLeft(), 0u) << c.name;
    world.Random().Seed(1);
  }
}

TEST_F(MergeTest, WithoutCrossoverTheFemaleStrandIsCopiedThenTheLongerMaleTail) {
  TGenome female = Genome("12");
  const TGenome male = Genome("987654");
  ScriptSteps(6, {});
  ScriptClosingCopy(6);
  org.Merge(&male, &female, 1, 1);
  // The female strand gives 12 and ends; the male goes on from index 2 with 7654, and the closing
  // copy adds the 6. The six steps follow the longer strand.
  EXPECT_EQ(female.Text(), "1276546");
}

// The mutate flags are passed to Merge for the male and the female strand, and the draws cover the
// steps but not the closing copy.
struct TMutationCase {
  const char* name;
  int maleMutate;
  int femaleMutate;
  std::vector<TDraw> draws;
  const char* mosaic;
};

// Female "123", male "456", mutation rate 500 and every frequency 0.
TEST_F(MergeTest, MutationStrikesOnlyTheStrandsAllowedToMutate) {
  const TDraw none[] = {NO_CROSS, MISS};
  // After a mutation hit the kinds are tried in turn: deletion, insertion, substitution. Two hits
  // drop the 2 and give "13"; a miss and then a hit insert 7 before the 2, both in the same step;
  // two misses and a hit turn it into 8. On a protected strand the mutation hit is followed by no
  // further draw, so that script goes straight on to the next step. In the last case the crossover
  // comes first, so the deletion strikes the male's 4 and leaves "56".
  const TMutationCase cases[] = {
      {"deletion", 0, 1, {none[0], none[1], NO_CROSS, HIT, HIT, none[0], none[1]}, "13"},
      {"insertion", 0, 1, {none[0], none[1], NO_CROSS, HIT, MISS, HIT, Digit(7), none[0], none[1]}, "1723"},
      {"substitution", 0, 1, {none[0], none[1], NO_CROSS, HIT, MISS, MISS, HIT, Digit(8), none[0], none[1]}, "183"},
      {"female strand protected", 1, 0, {none[0], none[1], NO_CROSS, HIT, none[0], none[1]}, "123"},
      {"male strand after a crossover", 1, 0, {CROSS, HIT, HIT, none[0], none[1], none[0], none[1]}, "56"},
  };
  for (const TMutationCase& c : cases) {
    world.mutationRate = 500;
    TGenome female = Genome("123");
    const TGenome male = Genome("456");
    Script(world, c.draws);
    ScriptClosingCopy(std::string(c.mosaic).size());
    org.Merge(&male, &female, c.maleMutate, c.femaleMutate);
    EXPECT_EQ(female.Text(), std::string(c.mosaic) + "6") << c.name;
    EXPECT_EQ(world.Random().ScriptedLeft(), 0u) << c.name;
    world.Random().Seed(1);
  }
}

TEST_F(MergeTest, ADeadOrganismChangesNothing) {
  org.stage = DEAD;
  TGenome female = Genome("123");
  const TGenome male = Genome("456");
  // The one draw queued here must still be there afterwards, which shows that Merge returns before
  // its first random test.
  Script(world, {CROSS});
  org.Merge(&male, &female, 1, 1);
  EXPECT_EQ(female.Text(), "123");
  EXPECT_EQ(world.Random().ScriptedLeft(), 1u);
}

TEST_F(MergeTest, NullGenomesAreReportedBeforeAnythingChanges) {
  TGenome genome = Genome("123");
  try {
    org.Merge(nullptr, &genome, 1, 0);
    // Reached only if Merge returns normally, so a missing exception fails the test instead of
    // passing unnoticed.
    ADD_FAILURE();
  } catch (const TTextError& e) {
    EXPECT_STREQ(e.what(), "Could not find pMaleGenome in TOrganism::Merge");
  }
  try {
    org.Merge(&genome, nullptr, 1, 0);
    ADD_FAILURE();
  } catch (const TTextError& e) {
    EXPECT_STREQ(e.what(), "Could not find pFemaleGenome in TOrganism::Merge");
  }
  EXPECT_EQ(genome.Text(), "123");
}

TEST_F(MergeTest, MergedGenomeRecombinesCopiesAndLeavesBothArguments) {
  const TGenome first = Genome("1234");
  const TGenome second = Genome("5678");
  ScriptSteps(4, {2});
  ScriptClosingCopy(4);
  auto merged = world.MakeMergedGenome(&first, &second);
  ASSERT_TRUE(merged);
  // The first genome plays the female part: it gives 12, step 2 switches to the second for 78, and
  // the closing copy adds 6.
  EXPECT_EQ(merged->Text(), "12786");
  EXPECT_EQ(first.Text(), "1234");
  EXPECT_EQ(second.Text(), "5678");
  EXPECT_EQ(world.fileBusy, 0);
  // A null argument gives a null result here, whereas Merge itself throws.
  EXPECT_EQ(world.MakeMergedGenome(nullptr, &second), nullptr);
  EXPECT_EQ(world.MakeMergedGenome(&first, nullptr), nullptr);
}

}  // namespace
