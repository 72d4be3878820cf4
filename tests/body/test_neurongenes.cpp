// General-neuron, visual-neuron and current-neuron genes, fed to a growth one digit at a time.
#include <functional>
#include <string>

#include "growfixture.h"

namespace {

// The bench is a base class, so N, Feed, growth and world can be used as if they were the test's
// own members. Tests that go through a table build a separate bench for each case instead.
class NeuronGeneTest : public ::testing::Test, protected TGrowthBench {};

// The value is read through a function, so a case can look at a neuron other than the one its gene
// is about, as the isMonitored case does with 150.
struct GeneCase {
  const char* genome;
  std::function<int(TGrowthBench&)> read;
  int expected;
};

TEST(NeuronGenes, GeneralNeuronGenesSetParametersAndConnections) {
  // Two-digit soma values are averaged with the present one and lose the half: threshold 50 and 30
  // give 40, flux 10 and 31 give 20. The post-fire change is negated first, so 20 gives (-50 - 20)
  // / 2 = -35. Drift is set directly as the digit minus 5. Connection strengths are not averaged,
  // only negated for some type digits, and recipient 000 leaves the earlier recipient in place.
  const GeneCase cases[] = {
      {"9 7 5 045 1 30 9", [](auto& t) { return t.N(45).threshold; }, 40},
      {"9 7 5 045 0 70 9", [](auto& t) { return t.N(45).restoreTendency; }, 60},
      {"9 7 5 045 4 99 9", [](auto& t) { return t.N(45).baseSensitivity; }, 74},
      {"9 7 5 045 7 31 9", [](auto& t) { return t.N(45).flux; }, 20},
      {"9 7 5 045 3 20 9", [](auto& t) { return t.N(45).postFireChange; }, -35},
      {"9 7 5 001 2 0 9", [](auto& t) { return t.N(1).drift; }, -5},
      {"9 7 5 001 2 9 9", [](auto& t) { return t.N(1).drift; }, 4},
      {"9 7 5 045 1 30 1 30 9", [](auto& t) { return t.N(45).threshold; }, 35},  // averaged again
      {"9 7 5 200 6 3 0 002 50 9", [](auto& t) { return t.N(200).axon[3].type; }, 1},
      {"9 7 5 200 6 3 0 002 50 9", [](auto& t) { return t.N(200).axon[3].recipient; }, 2},
      {"9 7 5 200 6 3 0 002 50 9", [](auto& t) { return t.N(200).axon[3].effect; }, 50},
      {"9 7 5 200 6 3 0 002 50 9", [](auto& t) { return t.N(200).hasOutput; }, 1},
      {"9 7 5 200 6 1 3 002 40 9", [](auto& t) { return t.N(200).axon[1].baseEffect; }, -40},
      {"9 7 5 200 6 1 4 002 40 9", [](auto& t) { return t.N(200).axon[1].effect; }, -40},
      {"9 7 5 200 6 0 1 007 40 9", [](auto& t) { return t.N(200).hasOutput; }, 0},  // axon 0 alone
      {"9 7 5 200 6 2 1 007 10 6 2 1 000 20 9", [](auto& t) { return t.N(200).axon[2].recipient; }, 7},
      {"9 7 5 200 8 4 0 150 30 9", [](auto& t) { return t.N(200).dendrite[4].type; }, 1},
      {"9 7 5 200 8 4 9 150 30 9", [](auto& t) { return t.N(200).dendrite[4].response; }, -30},
      {"9 7 5 200 8 4 7 150 30 9", [](auto& t) { return t.N(200).dendrite[4].type; }, 3},
      {"9 7 5 200 8 4 1 150 30 9", [](auto& t) { return t.N(200).dendrite[4].monitored; }, 150},
      {"9 7 5 200 8 4 1 150 30 9", [](auto& t) { return t.N(150).isMonitored; }, 1},
      {"9 7 5 200 8 4 1 150 30 9", [](auto& t) { return t.N(200).hasDendrites; }, 1},
  };
  for (const GeneCase& c : cases) {
    // Values average into what is already there, so a bench shared between cases would make the
    // results depend on their order.
    TGrowthBench t;
    t.Feed(c.genome);
    EXPECT_EQ(c.read(t), c.expected) << c.genome;
  }
}

// With no neuron selected the gene works on neuron 0, whose threshold becomes (50 + 30) / 2 = 40.
// At the end of the gene this is averaged into the others: (50 + 40) / 2 = 45.
TEST_F(NeuronGeneTest, GeneEndingOnTheGenericNeuronSpreadsItsSoma) {
  Feed("9 7 1 30 9");
  EXPECT_EQ(N(0).threshold, 40);
  for (int n : {1, 45, 101, 400}) EXPECT_EQ(N(n).threshold, 45) << n;
  EXPECT_EQ(N(7).drift, -1);  // (-1 + -1) / 2
}

TEST_F(NeuronGeneTest, NeuronNumbersAbove400AreDrawnAtRandom) {
  // r(400) of 16384 is 200; of 8192, 100.
  world.Random().Script({16384, 8192});
  // The draws follow the order of the digits: 999 takes the first value for the current neuron and
  // 777 the second for the recipient.
  Feed("9 7 5 999 6 1 1 777 50 9");
  EXPECT_EQ(growth.Context().currentNeuron, 200);
  EXPECT_EQ(N(200).axon[1].recipient, 100);
}

TEST_F(NeuronGeneTest, CurrentNeuronOutOfRangeIsReplacedBeforeTheNextGeneralDigit) {
  Feed("9 4 5 5 5 5 5 5 5 5 5 5 9");  // C = 10
  Feed("9 4 3 3 3 3 3 9");            // C = 510
  // The end of the gene does not bring a number that is too high back into range; that waits for
  // the next general digit.
  EXPECT_EQ(growth.Context().currentNeuron, 510);
  // 32767 * 400 / 32768 drops its fraction and gives 399, the highest number this draw can
  // produce.
  world.Random().Script({32767});
  Feed("9 7 1 30 9");
  EXPECT_EQ(growth.Context().currentNeuron, 399);
  EXPECT_EQ(N(399).threshold, 40);
}

TEST_F(NeuronGeneTest, CurrentNeuronGenesMoveTheCurrentNeuron) {
  struct Case { const char* genome; int expected; };
  // Inside the gene the digits 3, 4 and 5 add 100, 25 and 1, and 0, 1 and 2 take the same steps
  // back. So 3 3 4 5 gives 200 + 25 + 1 = 226.
  const Case cases[] = {
      {"9 4 3 3 4 5 9", 226},
      {"9 4 3 3 0 9", 100},
      {"9 4 4 1 1 9", 0},  // -25 stops at 0
      {"9 4 5 0 9", 0},    // -100 stops at 0
      {"9 4 2 2 9", 0},    // -1 may go below 0, the end of the gene restores 0
  };
  for (const Case& c : cases) {
    TGrowthBench t;
    t.Feed(c.genome);
    EXPECT_EQ(t.growth.Context().currentNeuron, c.expected) << c.genome;
  }

  Feed("9 4 2 2");  // inside the gene the current neuron is -2
  EXPECT_EQ(growth.Context().currentNeuron, -2);
}

TEST_F(NeuronGeneTest, NeighbourCopiesFollowThe25WideLayout) {
  struct Case { int how; int from; int to; };
  // Digits 0 to 3 copy the current neuron to the one at +1, +25, -1 and -25, and 4 to 7 copy from
  // those same places into the current one. 8 and 9 copy to and from neuron 0. A step of 25
  // reaches the same position in the next direction.
  const Case cases[] = {
      {0, 150, 151}, {1, 150, 175}, {2, 150, 149}, {3, 150, 125},
      {4, 151, 150}, {5, 175, 150}, {6, 149, 150}, {7, 125, 150},
      {8, 150, 0}, {9, 0, 150},
  };
  for (const Case& c : cases) {
    TGrowthBench t;
    t.N(c.from).threshold = 77;
    t.Feed("9 7 5 150 9");
    const std::string gene = "9 4 6 " + std::to_string(c.how) + " 9";
    t.Feed(gene.c_str());
    EXPECT_EQ(t.N(c.to).threshold, Average(50, 77)) << "copy " << c.how;  // copies average the soma
  }
}

TEST_F(NeuronGeneTest, SourceAndTargetCopiesTranslateConnections) {
  // Source and target start at neuron 1; set them with a neurocopy gene first.
  Feed("9 8 3 101 4 226 0 1 9");  // the closing copy does nothing with both copy flags off
  N(101).axon[1].recipient = 2;
  Feed("9 7 5 126 9 9 4 7 9");    // source 101 to current 126
  // From 101 to 126 the direction goes up by one, so the connection to movement neuron 2 turns
  // into one to 3. From 126 to 226 only the eye changes, and the recipient stays 3.
  EXPECT_EQ(N(126).axon[1].recipient, 3);
  Feed("9 4 8 9");                 // current 126 to target 226
  EXPECT_EQ(N(226).axon[1].recipient, 3);
}

// Stamping runs over the eyes grown so far, and without one even the changed template 1 reaches no
// neuron.
TEST_F(NeuronGeneTest, VisualGeneWithoutEyesStampsNothing) {
  Feed("9 2 5 01 1 10 9");
  for (int n = 101; n <= MAX_NEURON; ++n) EXPECT_EQ(N(n).threshold, 50) << n;
}

TEST_F(NeuronGeneTest, VisualTemplatesAreStampedOntoEveryEyeAndDirection) {
  Feed("9129 9129 9129");
  ASSERT_EQ(growth.Context().eyeCount, 3);
  Feed("9 2 5 25 1 20 9");
  for (int n = 101; n <= MAX_NEURON; ++n) {
    // Template 25 is the last position of a block of 25, so it lands on 125, 150 and so on up to
    // 400. Its threshold is (50 + 20) / 2 = 35.
    const bool stamped = n % 25 == 0;
    EXPECT_EQ(N(n).threshold, stamped ? 35 : 50) << n;
  }
}

TEST_F(NeuronGeneTest, StampedAxonsTurnWithTheirEyeAndDirection) {
  Feed("9129 9129");
  Feed("9 2 5 01 6 1 1 002 99 6 2 3 105 30 8 3 0 110 20 9");
  struct Case { int n; int movement; int visual; };
  // A movement recipient turns with the direction only, while a visual one moves with eye and
  // direction. Neuron 226 is eye 2, direction 3, so 2 becomes 3 and 105 becomes 105 + 100 + 25 =
  // 230.
  const Case cases[] = {{101, 2, 105}, {126, 3, 130}, {151, 4, 155}, {176, 5, 180}, {226, 3, 230}};
  for (const Case& c : cases) {
    EXPECT_EQ(N(c.n).axon[1].recipient, c.movement) << c.n;
    EXPECT_EQ(N(c.n).axon[1].effect, 99) << c.n;
    EXPECT_EQ(N(c.n).axon[2].recipient, c.visual) << c.n;
    EXPECT_EQ(N(c.n).axon[2].baseEffect, -30) << c.n;
    EXPECT_TRUE(N(c.n).hasOutput) << c.n;
    // The gene has the dendrite watch 110, five above the axon's 105, and the same shift applies
    // to both.
    EXPECT_EQ(N(c.n).dendrite[3].monitored, c.visual + 5) << c.n;
    EXPECT_EQ(N(c.n).dendrite[3].type, 4) << c.n;  // type digit 0 is modulating inhibitory here
    EXPECT_EQ(N(c.n).dendrite[3].response, -20) << c.n;
    EXPECT_TRUE(N(c.n).hasDendrites) << c.n;
    EXPECT_TRUE(N(c.visual + 5).isMonitored) << c.n;
  }
  EXPECT_EQ(N(103).axon[1].recipient, 0);  // other templates carry no connections
  EXPECT_EQ(N(301).axon[1].recipient, 0);  // no third eye
}

TEST_F(NeuronGeneTest, StampedAxonZeroAloneGivesNoOutput) {
  Feed("9129");
  Feed("9 2 5 02 6 0 1 003 10 9");
  EXPECT_EQ(N(102).axon[0].recipient, 3);
  EXPECT_EQ(N(127).axon[0].recipient, 4);
  EXPECT_FALSE(N(102).hasOutput);
  EXPECT_FALSE(N(127).hasOutput);
}

TEST_F(NeuronGeneTest, VisualGenesResetEveryVisualSomaToItsTemplate) {
  Feed("9129");
  N(110).threshold = 90;
  N(110).sensitivity = 12;
  Feed("9 2 5 01 1 30 9");
  EXPECT_EQ(N(101).threshold, 40);
  EXPECT_EQ(N(110).threshold, 50);     // untouched templates carry the defaults
  EXPECT_EQ(N(110).sensitivity, 12);   // the current sensitivity stays
  Feed("9 2 5 01 1 30 9");     // templates persist between genes
  // The template still holds 40, so the second gene makes it (40 + 30) / 2 = 35. The neuron takes
  // over that value without averaging it with its own 40.
  EXPECT_EQ(N(101).threshold, 35);
}

TEST_F(NeuronGeneTest, VisualGeneOnTemplateZeroAveragesIntoTheEyesVisualNeurons) {
  Feed("9129");
  Feed("9 2 5 00 1 30 9");
  // Averaging happens twice: template 0 becomes (50 + 30) / 2 = 40, and then the neuron becomes
  // (50 + 40) / 2 = 45.
  EXPECT_EQ(N(101).threshold, 45);
  EXPECT_EQ(N(200).threshold, 45);
  EXPECT_EQ(N(201).threshold, 50);  // beyond the one eye
  EXPECT_EQ(N(100).threshold, 50);
}

TEST_F(NeuronGeneTest, VisualNeuronNumberIsLimitedTo25) {
  Feed("9129");
  Feed("9 2 5 99 1 30 9");
  // A number above 25 is cut to 25 and not drawn at random, unlike the general neuron numbers.
  EXPECT_EQ(growth.Context().visualNeuron, 25);
  EXPECT_EQ(N(125).threshold, 40);
}

// In a visual gene recipient 000 replaces the earlier 2, whereas a general gene would keep it. The
// genome has no closing 9, so the template is read while the gene is still open.
TEST_F(NeuronGeneTest, VisualRecipientZeroIsStoredAndMarksOutput) {
  Feed("9 2 5 03 6 1 1 002 50 6 1 1 000 50");
  EXPECT_EQ(growth.Context().templates[3].axon[1].recipient, 0);
  EXPECT_TRUE(growth.Context().templates[3].hasOutput);
}

}  // namespace
