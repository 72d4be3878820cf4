/*
 * Checks the neuron and brain containers apart from any growth: the values a new neuron starts
 * with, what assignment carries over, and how a brain hands out, frees and compacts its slots. A
 * slot lookup gives null for a freed neuron and for a number outside the brain, so callers have to
 * test the pointer. The last part splits a neuron number into eye, direction and position, and
 * checks that the visual numbers can be put together again from these.
 */
#include <gtest/gtest.h>

#include <set>

#include "body/neuron.h"

namespace {

TEST(NeuronTest, NewNeuronHasGeneticDefaults) {
  const TNeuron n(0);
  for (const TAxon& a : n.axon) {
    EXPECT_EQ(a.type, 1);
    EXPECT_EQ(a.recipient, 0);
    EXPECT_EQ(a.effect, 50);
    EXPECT_EQ(a.baseEffect, 50);
  }
  for (const TDendrite& d : n.dendrite) {
    EXPECT_EQ(d.type, 1);
    EXPECT_EQ(d.monitored, 0);
    EXPECT_EQ(d.response, 50);
  }
  EXPECT_EQ(n.excitation, 10);
  EXPECT_EQ(n.input, 0);
  EXPECT_EQ(n.sensitivity, 50);
  EXPECT_EQ(n.baseSensitivity, 50);
  EXPECT_EQ(n.restoreTendency, 50);
  EXPECT_EQ(n.drift, -1);
  EXPECT_EQ(n.threshold, 50);
  EXPECT_EQ(n.postFireChange, -50);
  EXPECT_EQ(n.flux, 10);
  EXPECT_EQ(n.hasOutput + n.hasDendrites + n.isMonitored, 0);
  EXPECT_EQ(TAxon().type, 2) << "a lone axon keeps its own default";
}

// Sensitivity and axon effect have a base value beside the current one, and assignment copies the
// base into both: 90 with base 30 arrives as 30. Fields without a base, such as excitation and
// input, are taken as they stand.
TEST(NeuronTest, AssignmentRestoresGeneticValues) {
  TNeuron source;
  source.sensitivity = 90;
  source.baseSensitivity = 30;
  source.axon[4].effect = -70;
  source.axon[4].baseEffect = -20;
  source.axon[4].recipient = 123;
  source.axon[4].type = 3;
  source.dendrite[9].monitored = 400;
  source.dendrite[9].response = -5;
  source.excitation = 77;
  source.input = 12;
  source.threshold = 33;
  source.hasOutput = 1;
  source.isMonitored = 1;

  TNeuron copy;
  copy = source;
  EXPECT_EQ(copy.sensitivity, 30);
  EXPECT_EQ(copy.baseSensitivity, 30);
  EXPECT_EQ(copy.axon[4].effect, -20);
  EXPECT_EQ(copy.axon[4].baseEffect, -20);
  EXPECT_EQ(copy.axon[4].recipient, 123);
  EXPECT_EQ(copy.axon[4].type, 3);
  EXPECT_EQ(copy.dendrite[9].monitored, 400);
  EXPECT_EQ(copy.dendrite[9].response, -5);
  EXPECT_EQ(copy.excitation, 77);
  EXPECT_EQ(copy.input, 12);
  EXPECT_EQ(copy.threshold, 33);
  EXPECT_EQ(copy.hasOutput, 1);
  EXPECT_EQ(copy.isMonitored, 1);
  EXPECT_EQ(source.sensitivity, 90) << "the source is untouched";
}

TEST(BrainTest, EverySlotHoldsItsOwnNeuronUntilFreed) {
  TBrain brain;
  std::set<const TNeuron*> distinct;
  for (int n = 0; n <= MAX_NEURON; ++n) {
    ASSERT_NE(brain[n], nullptr) << n;
    EXPECT_EQ(brain[n]->axon[0].type, 1);
    distinct.insert(brain[n]);
  }
  // As many different addresses as slots means that no two numbers share a neuron.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(BRAIN_SLOTS));
  EXPECT_EQ(brain[-1], nullptr);
  EXPECT_EQ(brain[BRAIN_SLOTS], nullptr);

  brain.Free(250);
  EXPECT_EQ(brain[250], nullptr);
  EXPECT_EQ(brain.Slots()[250], nullptr);
  EXPECT_NE(brain[249], nullptr);
}

// From 101 up a number is 100 * eye + 25 * (direction - 2) + v, so 226 is eye 2, direction 3,
// position 1. In the cases up to 100 the eye is 0 and v is the number itself.
TEST(NeuralContextTest, EyeDirectionAndPositionOfEveryKind) {
  struct Case { int n; int eye, direction, v; };
  const Case cases[] = {
      {101, 1, 2, 1}, {125, 1, 2, 25}, {200, 1, 5, 25}, {226, 2, 3, 1}, {301, 3, 2, 1},
      {400, 3, 5, 25}, {3, 0, 3, 3}, {5, 0, 5, 5}, {1, 0, 0, 1}, {20, 0, 0, 20}, {100, 0, 0, 100},
  };
  for (const Case& c : cases) {
    // The starting values are ones no case expects, so an output left unwritten shows up.
    unsigned char eye = 99, direction = 99;
    int v = -1;
    NeuralContextOf(c.n, eye, direction, v);
    EXPECT_EQ(eye, c.eye) << c.n;
    EXPECT_EQ(direction, c.direction) << c.n;
    EXPECT_EQ(v, c.v) << c.n;
  }
}

TEST(NeuralContextTest, VisualNumberingRoundTrips) {
  for (int n = 101; n <= MAX_NEURON; ++n) {
    unsigned char eye = 0, direction = 0;
    int v = 0;
    NeuralContextOf(n, eye, direction, v);
    EXPECT_EQ(100 * eye + NEURONS_PER_SEGMENT * (direction - 2) + v, n);
  }
}

}  // namespace

TEST(BrainTest, CompactKeepsThePresentNeuronsAndTheirValues) {
  TBrain brain;
  brain[7]->threshold = 33;
  brain[250]->axon[3].recipient = 9;
  // Neurons 0 to 19 and 250 remain, which makes the 21 stored ones.
  for (int n = 20; n < BRAIN_SLOTS; ++n)
    if (n != 250) brain.Free(n);
  brain.Compact();
  EXPECT_EQ(brain.StoredNeurons(), 21u);
  EXPECT_EQ(brain[7]->threshold, 33);
  EXPECT_EQ(brain[250]->axon[3].recipient, 9);
  EXPECT_EQ(brain[251], nullptr);
  EXPECT_EQ(brain[19] + 1, brain[250]);  // kept in number order, side by side
}
