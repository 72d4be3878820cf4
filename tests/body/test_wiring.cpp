// The neural analogy, neuron copies, connection patterns, and the multi-connect and neurocopy genes.
#include <set>

#include "growfixture.h"
#include "sim/errors.h"

namespace {

class WiringTest : public ::testing::Test, protected TGrowthBench {};

TEST_F(WiringTest, AnalogyCarriesConnectionsAcrossEyesAndDirections) {
  struct Case { int a, b, c, expected; };
  const Case cases[] = {
      {101, 2, 126, 3},      // East movement for East-facing becomes South for South-facing
      {101, 5, 176, 4},      // wraps past North
      {176, 2, 101, 3},      // and below East
      {45, 2, 126, 2},       // the model has no direction: absolute
      {101, 105, 226, 230},  // eye 1 - 1 + 2, direction 2 - 2 + 3, v 5
      {176, 102, 101, 127},  // direction 2 - 5 + 2 = -1 wraps to 3
      {101, 45, 300, 45},    // sensory neurons belong to the whole body
      {101, 7, 300, 7},      // so do motor neurons other than movement
      {101, 0, 300, 0},      // unconnected stays unconnected
      {150, 333, 150, 333},  // a neuron is its own analogue
      {301, 101, 101, 1},    // an eye before the first is limited into the brain
      {101, 301, 301, 400},  // and one after the last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(org->WhateverIsToCAsBIsToA(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

TEST_F(WiringTest, ApplyConnectionsLaysOneAxonOnEvery25thNeuron) {
  org->ApplyConnections(101, 400, 1, 5, 2, 1, 30, RULE_FORWARDS);
  for (int n : {101, 201, 301}) {
    EXPECT_EQ(N(n).axon[2].recipient, n + 5) << n;
    EXPECT_EQ(N(n).axon[2].effect, 30) << n;
    EXPECT_EQ(N(n).axon[2].baseEffect, 30) << n;
    EXPECT_TRUE(N(n).hasOutput) << n;
  }
  for (int n : {126, 151, 176, 102, 226}) {
    EXPECT_EQ(N(n).axon[2].recipient, 0) << n;
    EXPECT_FALSE(N(n).hasOutput) << n;
  }
}

TEST_F(WiringTest, ApplyConnectionsAcceptsTheRangeEitherWayRound) {
  TGrowthBench forwards;
  forwards.org->ApplyConnections(101, 400, 0, 3, 1, 1, 20, RULE_BACKWARDS);
  org->ApplyConnections(400, 101, 0, 3, 1, 1, 20, RULE_BACKWARDS);
  for (int n = 1; n <= MAX_NEURON; ++n) {
    EXPECT_EQ(N(n).axon[1].recipient, forwards.N(n).axon[1].recipient) << n;
  }
  EXPECT_EQ(N(376).axon[1].recipient, 373);
}

TEST_F(WiringTest, SegmentChoiceFiltersByPositionInTheEye) {
  struct Case { unsigned char segments; std::set<int> accepted; };
  const Case cases[] = {
      {0, {101, 126, 151, 176}}, {9, {101, 126, 151, 176}}, {1, {101}}, {2, {126}}, {3, {151}},
      {4, {176}}, {5, {101, 126}}, {6, {151, 176}}, {7, {101, 151}}, {8, {126, 176}},
  };
  for (const Case& c : cases) {
    TGrowthBench t;
    t.org->ApplyConnections(101, 200, c.segments, 7, 1, 1, 10, RULE_SPECIFIC);
    for (int n : {101, 126, 151, 176}) {
      EXPECT_EQ(t.N(n).axon[1].recipient == 7, c.accepted.count(n) == 1) << int(c.segments) << " " << n;
    }
  }
}

TEST_F(WiringTest, ApplyConnectionsRulesTypesAndAxonNumbers) {
  // Equivalent rule from start 101: every visual neuron drives the movement of its own direction.
  org->ApplyConnections(101, 400, 0, 2, 3, 1, 40, RULE_EQUIVALENT);
  for (int n = 101; n <= MAX_NEURON; n += 25) {
    EXPECT_EQ(N(n).axon[3].recipient, (n - 101) / 25 % 4 + 2) << n;
  }

  org->ApplyConnections(1, 30, 0, 9, 0, 4, -60, RULE_SPECIFIC);  // axon 0 is never patterned
  EXPECT_EQ(N(1).axon[1].recipient, 9);
  EXPECT_EQ(N(1).axon[1].type, 4);
  EXPECT_EQ(N(1).axon[1].effect, -60);  // inhibitory whatever the sign given
  EXPECT_EQ(N(26).axon[0].recipient, 0);

  org->ApplyConnections(101, 400, 0, 300, 5, 1, 10, RULE_FORWARDS);  // beyond 400: skipped
  org->ApplyConnections(-50, 20, 0, 30, 5, 1, 10, RULE_BACKWARDS);   // below 1: skipped
  for (int n = 1; n <= MAX_NEURON; ++n) EXPECT_EQ(N(n).axon[5].recipient, 0) << n;
}

TEST_F(WiringTest, NeuroCopyWithoutBrainIsAnError) {
  TOrganism brainless(&world);
  try {
    brainless.NeuroCopy(1, 2, 1, 1, 1);
    FAIL() << "no error";
  } catch (const TTextError& e) {
    EXPECT_STREQ(e.what(), "NeuroCopy called without a brain... ");
  }
}

TEST_F(WiringTest, NeuroCopyLiteralCopiesExactly) {
  TNeuron& from = N(101);
  from.threshold = 20;
  from.baseSensitivity = 90;
  from.excitation = 70;
  from.axon[1].type = 3;
  from.axon[1].recipient = 2;
  from.axon[1].effect = 12;
  from.axon[1].baseEffect = -30;
  from.dendrite[4].type = 2;
  from.dendrite[4].monitored = 110;
  from.dendrite[4].response = 40;
  N(226).sensitivity = 5;
  org->NeuroCopy(101, 226, 1, 1, 1);

  const TNeuron& to = N(226);
  EXPECT_EQ(to.threshold, 20);
  EXPECT_EQ(to.excitation, 70);
  EXPECT_EQ(to.sensitivity, 90);
  EXPECT_EQ(to.axon[1].recipient, 2);
  EXPECT_EQ(to.axon[1].type, 3);
  EXPECT_EQ(to.axon[1].effect, -30);  // the copy starts at the base effect
  EXPECT_EQ(to.dendrite[4].monitored, 110);
  EXPECT_EQ(to.dendrite[4].response, 40);
  EXPECT_TRUE(to.hasOutput);
  EXPECT_TRUE(to.hasDendrites);
}

TEST_F(WiringTest, NeuroCopyByAnalogyAveragesAndTranslates) {
  TNeuron& from = N(101);
  from.threshold = 20;
  from.restoreTendency = 250;
  from.axon[1].recipient = 2;
  from.dendrite[4].monitored = 110;
  N(226).axon[7].recipient = 9;  // overwritten: all ten axons are copied
  org->NeuroCopy(101, 226, 1, 1, 0);

  const TNeuron& to = N(226);
  EXPECT_EQ(to.threshold, 35);
  EXPECT_EQ(to.restoreTendency, 150);  // averaged unsigned
  EXPECT_EQ(to.axon[1].recipient, 3);
  EXPECT_EQ(to.dendrite[4].monitored, 235);
  EXPECT_EQ(to.axon[7].recipient, 0);
}

TEST_F(WiringTest, NeuroCopyOptionsAndRangeChecks) {
  N(101).threshold = 20;
  N(101).axon[1].recipient = 2;
  org->NeuroCopy(101, 102, 0, 1, 1);
  EXPECT_EQ(N(102).threshold, 50);
  EXPECT_EQ(N(102).axon[1].recipient, 2);
  org->NeuroCopy(101, 103, 1, 0, 1);
  EXPECT_EQ(N(103).threshold, 20);
  EXPECT_EQ(N(103).axon[1].recipient, 0);

  org->NeuroCopy(101, 401, 1, 1, 1);
  org->NeuroCopy(-1, 101, 1, 1, 1);
  EXPECT_EQ(N(101).threshold, 20);
}

TEST_F(WiringTest, RangeCopies) {
  N(5).threshold = 10;
  org->NeuroCopy(5, 0, 1, 0, 1, 120, 123, COPY_TO_RANGE);
  for (int n = 119; n <= 124; ++n) EXPECT_EQ(N(n).threshold, n >= 120 && n <= 123 ? 10 : 50) << n;

  N(101).threshold = 30;
  N(176).threshold = 31;
  org->NeuroCopy(101, 201, 1, 0, 1, 101, 280, COPY_IN_SEGMENTS);
  // 101 to 201, 126 to 226, 151 to 251, 176 to 276; then 301 leaves the range.
  EXPECT_EQ(N(201).threshold, 30);
  EXPECT_EQ(N(276).threshold, 31);
  EXPECT_EQ(N(301).threshold, 50);

  org->NeuroCopy(101, 300, 1, 0, 1, 0, 0, COPY_TO_TARGET);
  EXPECT_EQ(N(300).threshold, 30);
  org->NeuroCopy(101, 299, 1, 0, 1, 0, 400, 5);
  EXPECT_EQ(N(299).threshold, 50);
}

TEST_F(WiringTest, MultiConnectGeneAppliesItsSettings) {
  Feed("9 5 1 101 400 2 1 3 0 4 005 5 2 6 1 7 30 8 9");
  for (int n : {101, 201, 301}) EXPECT_EQ(N(n).axon[2].recipient, n + 5) << n;
  EXPECT_EQ(N(101).axon[2].effect, 30);
  EXPECT_EQ(N(126).axon[2].recipient, 0);

  // Settings persist into the next gene; 0 wires to the current neuron.
  Feed("9 4 3 3 3 9  9 5 2 0 5 6 0 8 9");
  EXPECT_EQ(N(126).axon[6].recipient, 300);
  EXPECT_EQ(N(376).axon[6].recipient, 300);
  EXPECT_EQ(N(126).axon[6].type, 1);
}

TEST_F(WiringTest, MultiConnectDefaultsConnectEquivalently) {
  // Range 101..400, all segments, recipient 25, axon 1, type 1, effect 10, equivalent rule.
  Feed("9 5 8 9");
  EXPECT_EQ(N(101).axon[1].recipient, 25);
  EXPECT_EQ(N(126).axon[1].recipient, 25);
  EXPECT_EQ(N(101).axon[1].effect, 10);
}

TEST_F(WiringTest, MultiConnectRuleDigits) {
  struct Case { char digit; int expected; };
  const Case cases[] = {{'0', 106}, {'2', 106}, {'3', 96}, {'5', 96}, {'6', 5}, {'8', 5}, {'9', 5}};
  for (const Case& c : cases) {
    TGrowthBench t;
    const std::string gene = std::string("9 5 1 101 101 4 005 3 ") + c.digit + " 8 9";
    t.Feed(gene.c_str());
    EXPECT_EQ(t.N(101).axon[1].recipient, c.expected) << c.digit;
  }
}

TEST_F(WiringTest, NeurocopyGeneCopiesWithItsFlags) {
  N(101).threshold = 20;
  N(101).axon[1].recipient = 2;
  Feed("9 8 3 101 4 226 9");  // all flags on: literal
  EXPECT_EQ(N(226).threshold, 20);
  EXPECT_EQ(N(226).axon[1].recipient, 2);

  Feed("9 8 2 4 227 6 9");  // literal off for the 6; the closing copy still runs with it off
  EXPECT_EQ(N(227).threshold, 27);  // averaged twice: (50 + 20) / 2 = 35, then (35 + 20) / 2
  EXPECT_EQ(N(227).axon[1].recipient, 3);

  Feed("9 8 4 228 9");  // flags are on again after a gene ends
  EXPECT_EQ(N(228).threshold, 20);
}

TEST_F(WiringTest, NeurocopyGeneRangeCopies) {
  N(101).threshold = 20;
  Feed("9 8 3 101 5 130 132 7 9");
  for (int n : {130, 131, 132}) EXPECT_EQ(N(n).threshold, 20) << n;
  EXPECT_EQ(N(133).threshold, 50);

  N(126).threshold = 21;
  N(151).threshold = 22;
  N(176).threshold = 23;
  Feed("9 8 4 201 5 101 400 8 9");
  // Segment by segment, and on into the neurons just written, until the target passes 400.
  const int expected[] = {20, 21, 22, 23, 20, 21, 22, 23};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(N(201 + 25 * i).threshold, expected[i]) << 201 + 25 * i;

  Feed("9 8 3 999 4 101 9");  // out of the brain: nothing
  EXPECT_EQ(N(101).threshold, 20);
}

}  // namespace
