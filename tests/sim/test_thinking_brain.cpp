// Thinking works on a copy of the brain laid out for speed and puts it back: what the neurons
// hold afterwards is what working on them directly would leave.
#include <gtest/gtest.h>

#include <memory>

#include "sim/org.h"
#include "sim/senses.h"
#include "sim/world.h"

namespace {

class ThinkingBrainTest : public ::testing::Test {
 protected:
  ThinkingBrainTest() {
    org.pSkeleton->append(SEG_SKIN);
    org.pNeuron = std::make_unique<TBrain>();
    org.hasBrain = 1;
    for (int n = 1; n <= MAX_NEURON; ++n)
      if (n < 101 || n > 103) org.pNeuron->Free(n);
    for (int n = 101; n <= 103; ++n) {
      TNeuron& nr = N(n);
      nr.drift = 0;
      nr.flux = 0;
      nr.restoreTendency = 0;
      nr.postFireChange = 0;
      nr.threshold = 127;
    }
  }
  TNeuron& N(int n) { return *org.NeuronAt(n); }

  TWorld world{50, 50};
  TOrganism org{&world};
};

TEST_F(ThinkingBrainTest, AxonsAreRestoredThenScaledWhetherTheyActOrNot) {
  // 101 fires every step and doubles every axon of 102 (factor 100 / 50 = 2); 102 restores in
  // step 1, then fires every step through its axon 1 into 103.
  for (int n : {101, 102}) {
    N(n).excitation = 100;
    N(n).threshold = 0;
  }
  N(101).axon[0].type = AXON_EFFECT;
  N(101).axon[0].recipient = 102;
  N(101).axon[0].effect = N(101).axon[0].baseEffect = 100;
  N(102).restoreTendency = 100;
  N(102).axon[1].recipient = 103;
  N(102).axon[1].effect = N(102).axon[1].baseEffect = 10;
  N(102).axon[5].effect = N(102).axon[5].baseEffect = 3;
  N(102).axon[6].effect = 120;
  N(102).axon[6].baseEffect = 0;
  org.Think();
  // Restored, then doubled five times, each product kept in 8 bits.
  EXPECT_EQ(N(102).axon[1].effect, 96);    // 11 x 32 = 352
  EXPECT_EQ(N(103).input, 96);             // what the fifth firing passed on
  EXPECT_EQ(N(102).axon[0].effect, 96);    // 51 x 32 = 1632
  EXPECT_EQ(N(102).axon[5].effect, -128);  // 4 x 32 = 128
  EXPECT_EQ(N(102).axon[6].effect, 64);    // 99, then 98; x 32 = 3136
  EXPECT_EQ(N(101).axon[0].effect, 100);   // 101 never restores
}

TEST_F(ThinkingBrainTest, TheWatchedBrainIsShownAsItStandsAndWhatTheDisplayChangesCounts) {
  // A display that excites 103 on every showing: thinking goes on from there.
  struct TExcitingDisplay : TBrainDisplayer {
    void DisplayBrain(TNeuron** brain, TOrganism*) override {
      seen.push_back(brain[101]->excitation);
      brain[103]->input = 500;
    }
    void DisplayNeuron(TNeuron**, int) override {}
    void CopeWithBrainDeath(unsigned char) override {}
    std::vector<int> seen;
  } display;
  world.pBrainDisplayer = &display;
  world.pWatchedOrg = &org;
  N(101).excitation = 100;
  N(101).threshold = 50;
  N(101).postFireChange = -30;
  N(103).sensitivity = 100;
  org.Think();
  // Before and after each step's firing: 100 fires to 70, 70 to 40, then it rests.
  EXPECT_EQ(display.seen, (std::vector<int>{100, 70, 70, 40, 40, 40, 40, 40, 40, 40}));
  EXPECT_EQ(N(103).excitation, 100);  // 500 x 100 / 100 each step, clamped
  EXPECT_EQ(N(103).input, 500);       // set by the last showing
  world.pWatchedOrg = nullptr;
}

}  // namespace
