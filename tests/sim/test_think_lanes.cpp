// Thinking over arrays of the neurons' fields, with vectors where the machine has them, must leave
// exactly what thinking on the neurons one by one would: held against a plain rendering of the
// rules on random brains whose fields cover their whole ranges.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "sim/org.h"
#include "sim/senses.h"
#include "sim/thinklanes.h"
#include "sim/world.h"

namespace {

// --- the rules, neuron by neuron ---

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Gives null for a number outside 1 to MAX_NEURON as well as for a freed slot, so callers need one
// test to skip axons and dendrites that lead nowhere.
TNeuron* Partner(TBrain& brain, int n) { return n >= 1 && n <= MAX_NEURON ? brain[n] : nullptr; }

// Fires one neuron in place. The axon loop reads live fields, so a neuron whose axon leads back to
// itself changes what its own later axons pass on, and the arrays must reproduce that too.
void ReferenceFire(TOrganism& org, TBrain& brain, int n) {
  TNeuron& nr = *brain[n];
  // The drive takes the excitation as it stood before postFireChange below, so the two lines
  // cannot be swapped. A negative drive takes nothing from firing.
  if (n <= NEURON_NORTH && org.motorDrive[n] >= 0) org.motorDrive[n] = static_cast<int16_t>(org.motorDrive[n] + nr.excitation);
  nr.excitation = static_cast<int16_t>(Clamp(nr.excitation + nr.postFireChange, 0, 100));
  for (const TAxon& a : nr.axon) {
    TNeuron* to = Partner(brain, a.recipient);
    if (!to) continue;
    // Integer division makes the factor coarse: 49 gives 0 and wipes what it scales, 50 gives 1,
    // 127 gives 2, -49 gives 0 and -128 gives -2.
    const int factor = a.effect / 50;
    switch (a.type) {
      case 1: case 3: to->input = SaturatedInput(to->input + a.effect); break;
      case 2: case 4:
        // The sender's sensitivity weighs the change, and both divisions truncate: effect 19 at
        // sensitivity 50 gives 1 * 50 / 100 = 0, while effect 100 gives 10 * 50 / 100 = 5.
        to->sensitivity = static_cast<int16_t>(Clamp(to->sensitivity + (a.effect / 10) * nr.sensitivity / 100, 0, 100));
        break;
      // Products are cut to 8 bits, not clamped: an effect of 100 doubled is 200, kept as -56. The
      // unsigned tendency below wraps likewise, 1 times -1 becoming 255.
      case 5: for (TAxon& b : to->axon) b.effect = static_cast<signed char>(b.effect * factor); break;
      case 7: to->drift = static_cast<signed char>(to->drift * factor); break;
      case 8: to->flux = static_cast<signed char>(to->flux * factor); break;
      case 9: to->restoreTendency = static_cast<unsigned char>(to->restoreTendency * factor); break;
      default: break;
    }
  }
}

// Plays one whole call of Think on the neurons themselves. The caller's show runs twice a step,
// before and after firing, just where a watched brain would be displayed, and may change the
// brain.
template <typename Show>
void ReferenceThink(TOrganism& org, TRandom& rng, Show&& show) {
  TBrain& brain = *org.pNeuron;
  // Positive drives start each moment from zero. Negative ones are kept, and ReferenceFire then
  // leaves them alone for the whole moment.
  for (int d = 1; d <= 5; ++d)
    if (org.motorDrive[d] > 0) org.motorDrive[d] = 0;
  for (int step = 1; step <= THINKING_STEPS; ++step) {
    for (int n = 1; n <= MAX_NEURON; ++n) {
      TNeuron* nr = brain[n];
      if (!nr) continue;
      // The sum is held in an int, since sensitivity and input may each be anything in 16 bits:
      // the largest product, -32768 squared, is 2 to the 30th and still fits. The quotient
      // truncates toward zero.
      int e = nr->excitation + nr->sensitivity * nr->input / 100;
      nr->input = 0;
      e += nr->drift;
      // The noise lies around zero: a flux of 40 gives 0 to 19 from the draw, less 10, so -10 to
      // 9. The halves and quarters truncate before they are used.
      e += rng.Next() * (nr->flux / 2) / 32768 - nr->flux / 4;
      nr->excitation = static_cast<int16_t>(Clamp(e, 0, 100));
      // This second draw is made in every step, though it counts in step 1 alone. Skipping it
      // would shift every later draw and part this generator from the world's.
      const int r = rng.Next() * 100 / 32768;
      // r runs from 0 to 99, so a tendency of 0 never restores and one of 100 or more does so in
      // every first step.
      if (step != 1 || nr->restoreTendency <= r) continue;
      // There is no resting case: a sensitivity equal to its base steps up by one, and the next
      // restoring brings it back, 50 to 51 to 50.
      nr->sensitivity = static_cast<int16_t>(nr->sensitivity > nr->baseSensitivity ? nr->sensitivity - 1 : nr->sensitivity + 1);
      nr->drift = static_cast<signed char>(Clamp(nr->drift, -10, 10));
      for (TAxon& a : nr->axon) {
        // Clamping to 99 before the step keeps the result within -100 to 100. Effect 127 with base
        // 127 becomes 99, then 100; effect 127 with base 0 becomes 98.
        const int c = Clamp(a.effect, -99, 99);
        a.effect = static_cast<signed char>(c > a.baseEffect ? c - 1 : c + 1);
      }
    }
    // Dendrites need a pass of their own, after every neuron has its new excitation; otherwise a
    // low-numbered neuron would monitor the last step's value of a higher one. The pass writes
    // just input and sensitivity, so its own order of neurons does not matter.
    for (int n = 1; n <= MAX_NEURON; ++n) {
      TNeuron* nr = brain[n];
      if (!nr || !nr->hasDendrites) continue;
      for (const TDendrite& d : nr->dendrite) {
        const TNeuron* m = Partner(brain, d.monitored);
        if (!m) continue;
        // The added 1 lets a neuron at excitation 0 be felt: a response of 100 gives 100 * 1 / 100
        // = 1. At excitation 99 a response of 50 gives 50.
        const int v = d.response * (m->excitation + 1) / 100;
        if (d.type == 1 || d.type == 3) nr->input = SaturatedInput(nr->input + v);
        // The change is a share of the present sensitivity, so several dendrites compound and a
        // sensitivity of 0 stays 0. With v = 50, 40 becomes 60.
        if (d.type == 2 || d.type == 4)
          nr->sensitivity = static_cast<int16_t>(Clamp(nr->sensitivity + v * nr->sensitivity / 100, 0, 100));
      }
    }
    show();
    // The order of firing matters. A neuron that scales the axons of a higher-numbered one alters
    // what that one passes on in this same step, but a lower-numbered one has had its turn and
    // feels it in the next step.
    for (int n = 1; n <= MAX_NEURON; ++n) {
      if (brain[n] && brain[n]->excitation > brain[n]->threshold) ReferenceFire(org, brain, n);
    }
    show();
  }
}

// --- random brains ---

// Values that sit on the edges of a field's range or of a rule, mixed with anything in the range.
template <typename Field>
Field Wild(std::mt19937& g, int lo, int hi, std::initializer_list<int> edges) {
  // About a third of the values are edges. The list must not be empty, as its size is the divisor.
  if (g() % 3 == 0) return static_cast<Field>(edges.begin()[g() % edges.size()]);
  // Both ends are included: for -32768 to 32767 the divisor is 65536.
  return static_cast<Field>(lo + static_cast<int>(g() % static_cast<unsigned>(hi - lo + 1)));
}

// One number in six is the neuron's own or lies on or beyond the limits, and one in six is plainly
// itself. The rest are in range, yet may name a neuron that was freed.
int16_t AnyNumber(std::mt19937& g, int self) {
  static const int16_t odd[] = {0, -1, -400, 401, 402, 32767};
  switch (g() % 6) {
    case 0: return odd[g() % 6];
    case 1: return static_cast<int16_t>(self);
    default: return static_cast<int16_t>(1 + g() % MAX_NEURON);
  }
}

// `keep` of 100 neurons stay; with `wild` every field may take any value its type holds, else
// the fields stay where growth and thinking keep them.
void Randomize(TOrganism& org, uint32_t seed, int keep, bool wild) {
  // Everything random comes from this one generator in a fixed order, so two calls with the same
  // arguments on two fresh organisms make equal brains. The comparison of the two sides rests on
  // that.
  std::mt19937 g(seed);
  TBrain& brain = *org.pNeuron;
  // A keep of 100 frees no neuron and a keep of 0 frees them all, since the draw runs from 0 to
  // 99.
  for (int n = 1; n <= MAX_NEURON; ++n)
    if (static_cast<int>(g() % 100) >= keep) brain.Free(n);
  // The range is -150 to 149, so drives of both signs occur, and the rules treat these
  // differently.
  for (int d = 1; d <= 5; ++d) org.motorDrive[d] = static_cast<int16_t>(static_cast<int>(g() % 300) - 150);
  for (int n = 1; n <= MAX_NEURON; ++n) {
    TNeuron* nr = brain[n];
    if (!nr) continue;
    if (wild) {
      nr->excitation = Wild<int16_t>(g, -32768, 32767, {0, 100, 101, -1, 32767, -32768});
      nr->input = Wild<int16_t>(g, -32768, 32767, {0, -1, 1, -99, 99, 32767, -32768});
      nr->sensitivity = Wild<int16_t>(g, -32768, 32767, {0, 100, 101, 255, 256, -1});
      nr->drift = Wild<signed char>(g, -128, 127, {-128, 127, -11, 11, -10, 10});
      nr->flux = Wild<signed char>(g, -128, 127, {-128, 127, -1, 1, -3, 3, -7});
    } else {
      nr->excitation = Wild<int16_t>(g, 0, 100, {0, 100});
      nr->input = Wild<int16_t>(g, -300, 300, {0, -1, 1});
      nr->sensitivity = Wild<int16_t>(g, 0, 100, {0, 100});
      nr->drift = Wild<signed char>(g, -10, 10, {-10, 10});
      nr->flux = Wild<signed char>(g, 0, 40, {0, 1});
    }
    // From here on the fields cover their whole range whether or not the case is wild.
    nr->baseSensitivity = Wild<unsigned char>(g, 0, 255, {0, 100, 255});
    nr->restoreTendency = Wild<unsigned char>(g, 0, 255, {0, 1, 99, 100, 255});
    nr->threshold = Wild<signed char>(g, -128, 127, {-128, 127, 0, 50});
    nr->postFireChange = Wild<signed char>(g, -128, 127, {-128, 127, -50});
    // The dendrites below are filled in whatever this says, so two neurons in three hold plausible
    // dendrites that must be ignored.
    nr->hasDendrites = g() % 3 == 0;
    for (TAxon& a : nr->axon) {
      // 0, 6 and 10 have no rule in ReferenceFire, so an axon of such a type must do nothing, even
      // with a good recipient.
      a.type = Wild<unsigned char>(g, 0, 10, {1, 5});
      a.recipient = g() % 2 ? AnyNumber(g, n) : 0;
      a.effect = Wild<signed char>(g, -128, 127, {-128, 127, -100, 100, -99, 99, -50, 50, -49, 49, 0});
      a.baseEffect = Wild<signed char>(g, -128, 127, {-128, 127, -99, 99, 0});
    }
    for (TDendrite& d : nr->dendrite) {
      d.type = Wild<unsigned char>(g, 0, 5, {1, 2});
      d.monitored = g() % 2 ? AnyNumber(g, n) : 0;
      d.response = Wild<signed char>(g, -128, 127, {-128, 127, 0});
    }
  }
}

void ExpectSameNeuron(const TNeuron& got, const TNeuron& want, int n) {
  SCOPED_TRACE(::testing::Message() << "neuron " << n);
  EXPECT_EQ(got.excitation, want.excitation);
  EXPECT_EQ(got.input, want.input);
  EXPECT_EQ(got.sensitivity, want.sensitivity);
  EXPECT_EQ(got.drift, want.drift);
  EXPECT_EQ(got.flux, want.flux);
  EXPECT_EQ(got.restoreTendency, want.restoreTendency);
  EXPECT_EQ(got.threshold, want.threshold);
  for (int a = 0; a < NUM_AXONS; ++a) {
    EXPECT_EQ(got.axon[a].effect, want.axon[a].effect) << "axon " << a;
    EXPECT_EQ(got.axon[a].type, want.axon[a].type) << "axon " << a;
    EXPECT_EQ(got.axon[a].recipient, want.axon[a].recipient) << "axon " << a;
    EXPECT_EQ(got.axon[a].baseEffect, want.axon[a].baseEffect) << "axon " << a;
  }
  EXPECT_EQ(got.dendrite[0].type, want.dendrite[0].type);
  EXPECT_EQ(got.dendrite[0].monitored, want.dendrite[0].monitored);
}

// A display that changes the brain it is shown, differently each time.
struct TMeddlingDisplay : TBrainDisplayer {
  // Both sides are changed through this same code, so any difference left is Think's. The start
  // moves with the count: the first showing touches 1, 38, 75 and so on, the second 2, 39, 76.
  void Meddle(TNeuron** brain) {
    ++calls;
    for (int n = calls; n <= MAX_NEURON; n += 37) {
      if (!brain[n]) continue;
      // The first showing leaves input -70, excitation 7 and threshold 91; the twentieth leaves
      // 310, 140 and -80. Excitation thus comes to firing above the clamp of the update.
      brain[n]->input = static_cast<int16_t>(calls * 20 - 90);
      brain[n]->excitation = static_cast<int16_t>(calls * 7);
      brain[n]->threshold = static_cast<signed char>(100 - calls * 9);
    }
  }
  void DisplayBrain(TNeuron** brain, TOrganism*) override { Meddle(brain); }
  int calls = 0;
};

struct TBrainCase {
  uint32_t seed;
  int keep;
  bool wild;
  bool watched;
  bool compact;  // the kept neurons moved into one block, as after growth
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type; without it a failing case would be named by its raw bytes.
void PrintTo(const TBrainCase& c, std::ostream* os) {
  *os << "seed " << c.seed << ", " << c.keep << "% kept" << (c.wild ? ", wild" : "") << (c.watched ? ", watched" : "")
      << (c.compact ? ", compact" : "");
}

class ThinkLanesTest : public ::testing::TestWithParam<TBrainCase> {
 protected:
  // Builds both organisms alike, each with a full brain, so that Randomize alone decides what they
  // hold. The caller owns the result, and the world must outlive it.
  static std::unique_ptr<TOrganism> Thinker(TWorld& world) {
    auto org = std::make_unique<TOrganism>(&world);
    org->pSkeleton->append(SEG_SKIN);
    org->pNeuron = std::make_unique<TBrain>();
    org->hasBrain = 1;
    return org;
  }
};

TEST_P(ThinkLanesTest, ThinkingLeavesWhatTheRulesNeuronByNeuronLeave) {
  const TBrainCase c = GetParam();
  TWorld world(40, 40);
  auto org = Thinker(world);
  auto reference = Thinker(world);
  Randomize(*org, c.seed, c.keep, c.wild);
  Randomize(*reference, c.seed, c.keep, c.wild);
  // Just one side is compacted: where the neurons lie in memory must not show in the result.
  if (c.compact) org->pNeuron->Compact();
  TMeddlingDisplay display, referenceDisplay;
  world.pBrainDisplayer = &display;
  // The display is installed in any case. When the organism is not watched it must stay unused,
  // and the call counts compared below are then both 0.
  if (c.watched) world.pWatchedOrg = org.get();
  TRandom referenceRng(c.seed + 1);
  world.Random().Seed(c.seed + 1);
  // Two moments: the second starts from what the first put back.
  for (int moment = 0; moment < 2; ++moment) {
    org->Think();
    ReferenceThink(*reference, referenceRng, [&] {
      if (c.watched) referenceDisplay.Meddle(reference->BrainSlots());
    });
  }
  // The generators began from one seed, so a single draw more or less on either side would leave
  // them at different places in the sequence.
  EXPECT_EQ(world.Random().Next(), referenceRng.Next()) << "as many draws";
  EXPECT_EQ(display.calls, referenceDisplay.calls);
  for (int n = 0; n <= MAX_NEURON; ++n) {
    // Asserted rather than expected, because the next line dereferences both.
    ASSERT_EQ(org->NeuronAt(n) != nullptr, reference->NeuronAt(n) != nullptr);
    if (org->NeuronAt(n)) ExpectSameNeuron(*org->NeuronAt(n), *reference->NeuronAt(n), n);
  }
  for (int d = 1; d <= 5; ++d) EXPECT_EQ(org->motorDrive[d], reference->motorDrive[d]) << "drive " << d;
  // The organism is declared after the world and so is destroyed first; the world must not be left
  // pointing at it.
  world.pWatchedOrg = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    RandomBrains, ThinkLanesTest,
    ::testing::Values(TBrainCase{1, 100, false, false, false}, TBrainCase{2, 22, false, false, false},
                      TBrainCase{9, 22, false, false, true}, TBrainCase{3, 100, true, false, false},
                      TBrainCase{4, 50, true, false, false}, TBrainCase{10, 50, true, false, true},
                      TBrainCase{5, 3, true, false, false}, TBrainCase{6, 0, true, false, true},
                      TBrainCase{7, 40, true, true, true}, TBrainCase{8, 100, false, true, false}));

// Thinking reads a compact brain as one block; pruning breaks the block until the next Compact.
TEST(KeptBlockTest, IsTheKeptNeuronsInOrderOnlyWhileTheyLieSo) {
  TBrain brain;
  ASSERT_NE(brain.KeptBlock(), nullptr);
  EXPECT_EQ(brain.KeptBlock(), brain[1]);
  EXPECT_EQ(brain.KeptBlock() + MAX_NEURON - 1, brain[MAX_NEURON]);
  // Freeing both ends leaves an unbroken run from 2 to MAX_NEURON - 1, which now starts at neuron
  // 2.
  brain.Free(1);
  brain.Free(MAX_NEURON);
  EXPECT_EQ(brain.KeptBlock(), brain[2]) << "a shorter run is still a block";
  // A hole inside the run ends the block, although every remaining neuron still lies where it did.
  brain.Free(200);
  EXPECT_EQ(brain.KeptBlock(), nullptr);
  // A mark to show that Compact carries a neuron's contents along and keeps its number.
  brain[7]->threshold = 12;
  brain.Compact();
  ASSERT_NE(brain.KeptBlock(), nullptr);
  const std::vector<int16_t>& kept = brain.Kept();
  for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(brain.KeptBlock() + i, brain[kept[i]]);
  EXPECT_EQ(brain[7]->threshold, 12);
  // Some of these were freed already, so this also frees empty slots. With no neuron kept there is
  // no block to point at.
  for (int n = 1; n <= MAX_NEURON; ++n) brain.Free(n);
  EXPECT_EQ(brain.KeptBlock(), nullptr);
}

// --- the two ways of the update ---

struct TLaneCase {
  uint32_t seed;
  int count;
};

void PrintTo(const TLaneCase& c, std::ostream* os) { *os << "seed " << c.seed << ", " << c.count << " lanes"; }

class LaneWaysTest : public ::testing::TestWithParam<TLaneCase> {
 protected:
  // The wide update reports by its return value whether the machine can run it, so one lane is
  // tried first. A skip here keeps the test body from running.
  void SetUp() override {
    TNeuronLanes probe;
    probe.count = 1;
    int16_t draws[2 * TNeuronLanes::BLOCK] = {};
    TLaneSet firing;
    if (!UpdateLanesWide(probe, draws, nullptr, firing)) GTEST_SKIP() << "no wide vectors on this machine";
  }

  // Lanes whose fields take any value their neuron fields can hold, edges often.
  static void Fill(TNeuronLanes& lanes, int count, std::mt19937& g, int16_t* draws) {
    lanes.count = count;
    for (int i = 0; i < count; ++i) {
      lanes.excitation[i] = Wild<int16_t>(g, -32768, 32767, {0, 100, 101, -1});
      lanes.input[i] = Wild<int16_t>(g, -32768, 32767, {0, -1, 1, -199, 32767, -32768});
      lanes.sensitivity[i] = Wild<int16_t>(g, -32768, 32767, {0, 1, 100, 255, 256, -1});
      lanes.drift[i] = Wild<signed char>(g, -128, 127, {-128, 127, -11, 11, 10, -10});
      lanes.flux[i] = Wild<signed char>(g, -128, 127, {-128, 127, -1, -2, -3, -5, 3, 5});
      lanes.threshold[i] = Wild<signed char>(g, -128, 127, {-128, 127, 0, 50, 100});
      lanes.postFireChange[i] = Wild<signed char>(g, -128, 127, {-50});
      lanes.baseSensitivity[i] = Wild<unsigned char>(g, 0, 255, {0, 255});
      lanes.restoreTendency[i] = Wild<unsigned char>(g, 0, 255, {0, 1, 99, 100, 255});
    }
    // Clears what lies past count, which has to be set before this. The draws past 2 * count are
    // zero for the same stretch.
    lanes.ClearTail();
    // Each lane has two draws. The edges sit where r changes: 327 * 100 / 32768 is 0 but 328 gives
    // 1, and 16383 gives 49 but 16384 gives 50.
    for (int i = 0; i < 2 * TNeuronLanes::CAPACITY; ++i)
      draws[i] = i < 2 * count ? Wild<int16_t>(g, 0, 32767, {0, 1, 327, 328, 16383, 16384, 32767}) : 0;
  }

  static void ExpectSame(const TNeuronLanes& a, const TNeuronLanes& b) {
    for (int i = 0; i < a.count; ++i) {
      SCOPED_TRACE(::testing::Message() << "lane " << i);
      EXPECT_EQ(a.excitation[i], b.excitation[i]);
      EXPECT_EQ(a.input[i], b.input[i]);
      EXPECT_EQ(a.sensitivity[i], b.sensitivity[i]);
      EXPECT_EQ(a.drift[i], b.drift[i]);
    }
  }
};

TEST_P(LaneWaysTest, WideAndNarrowUpdateRestoreAndFireAlike) {
  std::mt19937 g(GetParam().seed);
  for (int round = 0; round < 20; ++round) {
    TNeuronLanes narrow;
    alignas(32) int16_t draws[2 * TNeuronLanes::CAPACITY];
    Fill(narrow, GetParam().count, g, draws);
    TNeuronLanes wide = narrow;
    // Even rounds update as the first step does, with restoring; odd rounds pass null, as for the
    // later steps.
    const bool restore = round % 2 == 0;
    // The restoring sets start empty because in odd rounds nothing writes them and they are still
    // compared below.
    TLaneSet narrowRestoring{}, wideRestoring{}, narrowFiring, wideFiring, found;
    UpdateLanesNarrow(narrow, draws, restore ? &narrowRestoring : nullptr, narrowFiring);
    ASSERT_TRUE(UpdateLanesWide(wide, draws, restore ? &wideRestoring : nullptr, wideFiring));
    ExpectSame(narrow, wide);
    FindFiringNarrow(narrow, found);
    for (int w = 0; w < TLaneSet::WORDS; ++w) {
      EXPECT_EQ(narrowRestoring.word[w], wideRestoring.word[w]);
      EXPECT_EQ(narrowFiring.word[w], wideFiring.word[w]);
      EXPECT_EQ(narrowFiring.word[w], found.word[w]) << "the update finds those that fire";
    }
    // The update clamps excitation; threshold unclamped values as well, as a display may leave them.
    for (int i = 0; i < narrow.count; i += 3) narrow.excitation[i] = wide.excitation[i] = Wild<int16_t>(g, -32768, 32767, {127, 128});
    // A threshold goes up to 127, so 127 can never fire and 128 fires at any threshold. A
    // comparison narrowed to 8 bits would take 128 for -128 and miss it.
    FindFiringNarrow(narrow, narrowFiring);
    ASSERT_TRUE(FindFiringWide(wide, wideFiring));
    for (int w = 0; w < TLaneSet::WORDS; ++w) EXPECT_EQ(narrowFiring.word[w], wideFiring.word[w]);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, LaneWaysTest,
                         ::testing::Values(TLaneCase{1, 1}, TLaneCase{2, 7}, TLaneCase{3, 8}, TLaneCase{4, 9},
                                           TLaneCase{5, 63}, TLaneCase{6, 64}, TLaneCase{7, 65}, TLaneCase{8, 87},
                                           TLaneCase{9, 400}));

// Hand-worked updates: products and noise truncate toward zero, excitation is clamped, input spent.
TEST(LaneUpdateTest, TruncatesTowardZeroAndClamps) {
  struct TRow {
    int excitation, input, sensitivity, drift, flux, noise, expected;
  } rows[] = {
      {10, -3, 50, 0, 0, 0, 9},          // -150 / 100 = -1, not -2
      {10, 3, 50, 0, 0, 0, 11},          // 150 / 100 = 1
      {10, 0, 50, 0, -7, 32767, 9},      // -3 x 32767 / 32768 = -2, not -3; - (-7 / 4) = +1
      {10, 0, 50, 0, 7, 32767, 11},      // 3 x 32767 / 32768 = 2; - 7 / 4 = -1
      {10, 0, 50, -11, 0, 0, 0},         // below 0
      {90, 32767, 100, 0, 0, 0, 100},    // saturated input
      {90, -32768, 100, 0, 0, 0, 0},     // and its negative
      {50, 0, 0, 10, -128, 16384, 60},   // -64 x 16384 / 32768 = -32; - (-128 / 4) = +32
  };
  for (const bool wide : {false, true}) {
    TNeuronLanes lanes;
    TLaneSet firing;
    lanes.count = static_cast<int>(std::size(rows));
    alignas(32) int16_t draws[2 * TNeuronLanes::CAPACITY] = {};
    for (int i = 0; i < lanes.count; ++i) {
      lanes.excitation[i] = rows[i].excitation;
      lanes.input[i] = rows[i].input;
      lanes.sensitivity[i] = rows[i].sensitivity;
      lanes.drift[i] = rows[i].drift;
      lanes.flux[i] = rows[i].flux;
      // The first draw of a lane's pair is the noise. The second decides restoring and stays 0,
      // unused here since no restoring set is passed.
      draws[2 * i] = static_cast<int16_t>(rows[i].noise);
    }
    lanes.ClearTail();
    if (wide) {
      if (!UpdateLanesWide(lanes, draws, nullptr, firing)) continue;
    } else {
      UpdateLanesNarrow(lanes, draws, nullptr, firing);
    }
    for (int i = 0; i < lanes.count; ++i) {
      EXPECT_EQ(lanes.excitation[i], rows[i].expected) << "row " << i << (wide ? " wide" : " narrow");
      EXPECT_EQ(lanes.input[i], 0);
    }
  }
}

// The effects of every axon, connected or not, restored in place; no other byte of the neuron moves.
TEST(RestoreAxonsTest, WideAndNarrowMoveOnlyTheEffects) {
  std::mt19937 g(11);
  std::vector<TNeuron> narrow(40);
  for (TNeuron& nr : narrow) {
    for (TAxon& a : nr.axon) {
      // Types and recipients are arbitrary bits, most of them meaningless, because restoring must
      // not depend on where an axon leads.
      a.type = static_cast<unsigned char>(g());
      a.recipient = static_cast<int16_t>(g());
      a.effect = Wild<signed char>(g, -128, 127, {-128, 127, -100, 100, -99, 99, 0});
      a.baseEffect = Wild<signed char>(g, -128, 127, {-128, 127, -99, 99, 0});
    }
    nr.dendrite[0].type = static_cast<unsigned char>(g());
    nr.dendrite[0].monitored = static_cast<int16_t>(g());
    nr.dendrite[0].response = static_cast<signed char>(g());
  }
  // Copied whole: assignment would start the copies at their base effects.
  const std::vector<TNeuron> before(narrow);
  std::vector<TNeuron> wide(narrow);
  std::vector<TNeuron*> narrowAt, wideAt;
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    narrowAt.push_back(&narrow[i]);
    wideAt.push_back(&wide[i]);
  }
  // Every other neuron restores.
  TLaneSet restoring{};
  // Forty lanes fit in the first word of 64 bits. The odd ones stay unset and serve as the check
  // that unmarked neurons are left alone.
  for (int i = 0; i < 40; i += 2) restoring.word[0] |= uint64_t{1} << i;
  RestoreAxonsNarrow(restoring, narrowAt.data());
  if (!RestoreAxonsWide(restoring, wideAt.data())) GTEST_SKIP() << "no wide vectors on this machine";
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    for (int a = 0; a < NUM_AXONS; ++a) {
      // The expected effect is worked out from the untouched copy. Effect -128 with base -128 is
      // clamped to -99, which is above the base, and so ends at -100.
      const int c = std::clamp<int>(before[i].axon[a].effect, -99, 99);
      const int restored = c > before[i].axon[a].baseEffect ? c - 1 : c + 1;
      const int expected = i % 2 == 0 ? restored : before[i].axon[a].effect;
      EXPECT_EQ(narrow[i].axon[a].effect, expected) << i << " axon " << a;
      EXPECT_EQ(wide[i].axon[a].effect, expected) << i << " axon " << a;
      EXPECT_EQ(wide[i].axon[a].type, before[i].axon[a].type);
      EXPECT_EQ(wide[i].axon[a].recipient, before[i].axon[a].recipient);
      EXPECT_EQ(wide[i].axon[a].baseEffect, before[i].axon[a].baseEffect);
    }
    EXPECT_EQ(wide[i].dendrite[0].type, before[i].dendrite[0].type);
    EXPECT_EQ(wide[i].dendrite[0].monitored, before[i].dendrite[0].monitored);
    EXPECT_EQ(wide[i].dendrite[0].response, before[i].dendrite[0].response);
  }
}

}  // namespace
