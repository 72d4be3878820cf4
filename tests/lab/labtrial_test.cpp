// "Try": what a designed genome hatches into.
#include <gtest/gtest.h>

#include <string>

#include "body/bodyconst.h"
#include "files/extworld.h"
#include "lab/buglab.h"
#include "lab/labtrial.h"

namespace {

TGenome GenomeOf(const std::string& digits) {
  TGenome g;
  g.append(digits.c_str());
  return g;
}

TEST(LabTrialTest, TheStandardGenomeHatchesWithItsBodyAndCosts) {
  TExtWorld world(10, 10);
  const TLabTrial t = TryGenome(world.MakeStandardGenome().get(), 1);
  ASSERT_TRUE(t.hatched) << t.failure;
  // Five body segments and two bends paid from the metab; the head's type from the energy.
  EXPECT_EQ(t.metab, 10000 - (4 * 103 + 102 + 2 * 5));
  EXPECT_EQ(t.energy, 500 - (40 + 3));
  EXPECT_EQ(t.metabDiv, 5000u);
  EXPECT_EQ(t.metabChild, 5000u);
  EXPECT_EQ(t.insertion, 10);
  EXPECT_EQ(t.deletion, 10);
  EXPECT_EQ(t.substitution, 20);
  EXPECT_EQ(t.crossover, 10);
  EXPECT_EQ(t.bodyText, "337<0>238<0>3");
  EXPECT_GT(t.neurons, 20);
  EXPECT_LT(t.neurons, BRAIN_SLOTS);
  EXPECT_FALSE(t.randomMetabDiv);
}

TEST(LabTrialTest, WithoutDefaultsTheValuesTheGenomeLeavesAreMarkedRandom) {
  const TGenome bare = GenomeOf("9139");
  const TLabTrial t = TryGenome(&bare, 0);
  ASSERT_TRUE(t.hatched);
  EXPECT_TRUE(t.randomMetabDiv && t.randomMetabChild && t.randomInsertion && t.randomDeletion &&
              t.randomSubstitution && t.randomCrossover);
  EXPECT_EQ(TrialLines(t)[2], "Metab-div: random 0..19999");
  EXPECT_EQ(TrialLines(t)[4], "Mutation rates: [?:?:?:?]");

  // The metabolic default gene sets them all.
  const TGenome set = GenomeOf(std::string("9139") + LAB_DEFAULT_METABOLIC);
  const TLabTrial s = TryGenome(&set, 0);
  EXPECT_FALSE(s.randomMetabDiv || s.randomMetabChild || s.randomInsertion || s.randomDeletion ||
               s.randomSubstitution || s.randomCrossover);
  EXPECT_EQ(s.metabDiv, 5000u);
  EXPECT_EQ(s.metabChild, 5000u);
  EXPECT_EQ(TrialLines(s)[4], "Mutation rates: [20:10:10:10]");
}

TEST(LabTrialTest, AnEmptyGenomeHatchesAsOneSkinSegmentAndNoGenomeCannotGrow) {
  const TGenome empty;
  const TLabTrial t = TryGenome(&empty, 1);
  ASSERT_TRUE(t.hatched);
  EXPECT_EQ(t.bodyText, "1");
  // The skin that growth adds when no gene grew a segment costs nothing.
  EXPECT_EQ(t.energy, 500);
  EXPECT_EQ(t.metab, 10000);
  const TLabTrial none = TryGenome(nullptr, 1);
  EXPECT_FALSE(none.hatched);
  EXPECT_EQ(TrialLines(none), std::vector<std::string>{"There is no Bug Lab genome to grow."});
}

}  // namespace
