// Thinking turns inputs into excitation; firing sets urges and drives and feeds other neurons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>

#include "sim/org.h"
#include "sim/senses.h"
#include "sim/world.h"
#include "sim/world_fixtures.h"

namespace {

// Random values that make rand x n / 32768 give 0 and n - 1.
constexpr int LOW = 0;
constexpr int HIGH = 32767;

// Current and genetic effect start out equal, so a test that sets an axon this way does not also
// give it an old difference to restore.
TAxon Axon(unsigned char type, int recipient, signed char effect) {
  TAxon a;
  a.type = type;
  a.recipient = static_cast<int16_t>(recipient);
  a.effect = a.baseEffect = effect;
  return a;
}

TDendrite Dendrite(unsigned char type, int monitored, signed char response) {
  TDendrite d;
  d.type = type;
  d.monitored = static_cast<int16_t>(monitored);
  d.response = response;
  return d;
}

class ThinkTest : public ::testing::Test {
 protected:
  // The organism is built directly, without entering the world's list, so it gets a segment and a
  // brain by hand. The flag must be set along with the brain, because Fire does nothing while
  // hasBrain is 0.
  ThinkTest() {
    org.pSkeleton->append(SEG_SKIN);
    org.pNeuron = std::make_unique<TBrain>();
    org.hasBrain = 1;
  }

  // Frees every neuron 1..400 but the given ones, which are made quiet and steady:
  // no drift, no noise, no restoring, never firing.
  void KeepOnly(std::initializer_list<int> kept) {
    // Counting starts at 1, so neuron 0 survives and tests can still look at it.
    for (int n = 1; n <= MAX_NEURON; ++n) {
      if (std::find(kept.begin(), kept.end(), n) == kept.end()) org.pNeuron->Free(n);
    }
    for (int n : kept) {
      TNeuron& nr = N(n);
      nr.drift = 0;
      nr.flux = 0;
      nr.restoreTendency = 0;
      // Excitation is held to at most 100 and firing needs more than the threshold, so 127 can
      // never be passed.
      nr.threshold = 127;
    }
  }
  // Dereferences without a check, so it must not be used for a neuron that was freed.
  TNeuron& N(int n) { return *org.NeuronAt(n); }
  TRandom& Rand() { return world.Random(); }

  // The world is declared before the organism that points to it, so it is built first and
  // destroyed last.
  TWorld world{30, 30};
  TOrganism org{&world};
};

// --- one neuron update ---

TEST_F(ThinkTest, UpdateAddsScaledInputDriftAndNoiseThenRestoresOnlyInTheFirstStep) {
  KeepOnly({50});
  TNeuron& nr = N(50);
  nr.excitation = 10;
  nr.input = 40;
  nr.drift = -1;
  nr.flux = 10;  // noise rand x 5 / 32768 - 2
  nr.restoreTendency = 50;
  // Step 1: noise draw first (0 -> -2), then the restore draw (99: no restore).
  // Steps 2..5: noise 2 - 2 = 0, restore draw 0, which would restore if it were allowed.
  // Both values are drawn in every step, no more and no fewer.
  ExpectDrawsExactly(world, {LOW, HIGH, 16384, LOW, 16384, LOW, 16384, LOW, 16384, LOW}, [&] { org.Think(); });
  // In the first step the input of 40 at sensitivity 50 adds 20, drift takes 1 and noise 2, giving
  // 27. The other four steps lose 1 each to drift, which leaves 23. Input is used up in the first
  // step, and sensitivity stays put because the later low draws may not restore.
  EXPECT_EQ(nr.excitation, 10 + 20 - 1 - 2 - 4);
  EXPECT_EQ(nr.input, 0);
  EXPECT_EQ(nr.sensitivity, 50);
}

// At the default sensitivity the huge input is far beyond the range, and 3 - 10 would be negative;
// both must end on the bounds instead of passing them.
TEST_F(ThinkTest, ExcitationIsClampedToZeroAndHundred) {
  KeepOnly({50, 51});
  N(50).input = 30000;
  N(51).excitation = 3;
  N(51).drift = -10;
  org.Think();
  EXPECT_EQ(N(50).excitation, 100);
  EXPECT_EQ(N(51).excitation, 0);
}

// Thinking runs five steps, but each value moves by one, since restoring belongs to the first
// step. A value equal to its genetic one counts as too low and rises, so sensitivity 50 becomes
// 51. Values out of range are clamped before they move.
TEST_F(ThinkTest, RestoringMovesCurrentValuesOneStepTowardTheGeneticOnes) {
  KeepOnly({50, 51});
  for (int n : {50, 51}) N(n).restoreTendency = 100;  // restores on every draw
  N(50).sensitivity = 60;
  N(50).baseSensitivity = 50;
  N(50).drift = 0;
  // The two neurons cover both directions: 50 starts above its genetic sensitivity and 51 exactly
  // on it.
  N(51).sensitivity = 50;  // equal: rises
  N(51).drift = 20;        // clamped to 10 (then it drifts excitation, which does not matter here)
  N(51).baseSensitivity = 50;
  N(50).axon[0].effect = 120;
  N(50).axon[1].effect = -128;
  N(50).axon[2].effect = 30;
  N(50).axon[2].baseEffect = 30;
  org.Think();
  EXPECT_EQ(N(50).sensitivity, 59);
  EXPECT_EQ(N(51).sensitivity, 51);
  EXPECT_EQ(N(51).drift, 10);
  EXPECT_EQ(N(50).axon[0].effect, 98);   // 99, then down toward 50
  EXPECT_EQ(N(50).axon[1].effect, -98);  // -99, then up toward 50
  EXPECT_EQ(N(50).axon[2].effect, 31);
  EXPECT_EQ(N(50).axon[3].effect, 51);
}

// --- firing ---

struct ThresholdCase {
  int excitation;
  int16_t fired;
};

class ThresholdTest : public ThinkTest, public ::testing::WithParamInterface<ThresholdCase> {};

// The spore urge serves as the witness that the neuron fired. KeepOnly removed drift and noise, so
// the excitation is still exactly the given number when it is compared: 50 against 50 stays
// silent, 51 fires.
TEST_P(ThresholdTest, FiresOnlyAboveThreshold) {
  KeepOnly({NEURON_SPORE});
  N(NEURON_SPORE).threshold = 50;
  N(NEURON_SPORE).excitation = static_cast<int16_t>(GetParam().excitation);
  org.Think();
  EXPECT_EQ(org.sporeUrge, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(Edge, ThresholdTest, ::testing::Values(ThresholdCase{50, 0}, ThresholdCase{51, 1}));

// With all neurons from 1 to 400 freed nothing can fire, so any change comes from the clearing at
// the start of a thought. A drive of -100 marks a blocked direction and must survive, while
// positive drives go to 0. A dropDigit of -1 means that nothing is to be dropped.
TEST_F(ThinkTest, ThinkingClearsLastMomentsUrgesButKeepsMateUrgeAndBlocks) {
  KeepOnly({});
  org.sporeUrge = org.extendUrge = org.mateUrge = 1;
  org.sprintMode = 3;
  org.pSkeleton->pushing = 1;
  org.dropDigit = 4;
  const int16_t drives[6] = {0, 30, -100, 5, 0, -100};
  std::copy(std::begin(drives), std::end(drives), org.motorDrive);
  org.Think();
  EXPECT_EQ(org.sporeUrge, 0);
  EXPECT_EQ(org.extendUrge, 0);
  EXPECT_EQ(org.mateUrge, 1);
  EXPECT_EQ(org.sprintMode, 0);
  EXPECT_EQ(org.pSkeleton->pushing, 0);
  EXPECT_EQ(org.dropDigit, -1);
  const int16_t expected[6] = {0, 0, -100, 0, 0, -100};
  for (int d = 0; d < 6; ++d) EXPECT_EQ(org.motorDrive[d], expected[d]) << d;
}

// The drive grows by the neuron's excitation, 5 + 60 = 65. A blocked drive must stay at exactly
// -100; adding 60 would make it -40 and lose the mark.
TEST_F(ThinkTest, DrivesAddExcitationUnlessBlocked) {
  N(RIGHT).excitation = 60;
  N(DOWN).excitation = 60;
  org.motorDrive[RIGHT] = -100;
  org.motorDrive[DOWN] = 5;
  org.Fire(RIGHT);
  org.Fire(DOWN);
  EXPECT_EQ(org.motorDrive[RIGHT], -100);
  EXPECT_EQ(org.motorDrive[DOWN], 65);
}

struct SwitchCase {
  int neuron;
  // A pointer to member lets one table row name the urge it checks, so a single test body serves
  // all the switches.
  int16_t TOrganism::*flag;
  int16_t before, after;
};

class SwitchTest : public ThinkTest, public ::testing::WithParamInterface<SwitchCase> {};

// Fire is called directly, so no threshold is involved. Before and after differ in each row, which
// means a neuron that does nothing fails; the anti-mate row starts at 1 and must clear the urge.
TEST_P(SwitchTest, FiringSetsItsUrge) {
  const SwitchCase& c = GetParam();
  org.*c.flag = c.before;
  org.Fire(c.neuron);
  EXPECT_EQ(org.*c.flag, c.after);
}

INSTANTIATE_TEST_SUITE_P(Urges, SwitchTest,
                         ::testing::Values(SwitchCase{NEURON_EXTEND, &TOrganism::extendUrge, 0, 1},
                                           SwitchCase{NEURON_SPORE, &TOrganism::sporeUrge, 0, 1},
                                           SwitchCase{NEURON_MATE, &TOrganism::mateUrge, 0, 1},
                                           SwitchCase{NEURON_ANTI_MATE, &TOrganism::mateUrge, 1, 0}));

TEST_F(ThinkTest, PushSetsTheSkeletonsPushing) {
  org.Fire(NEURON_PUSH);
  EXPECT_EQ(org.pSkeleton->pushing, 1);
}

struct LevelCase {
  int neuron;
  int before, after;
};

class FriendlinessTest : public ThinkTest, public ::testing::WithParamInterface<LevelCase> {};

// Each firing moves friendliness by one, 9 to 10 for instance, and a further step at 10 or -10 has
// no effect.
TEST_P(FriendlinessTest, StaysWithinTen) {
  org.friendliness = static_cast<signed char>(GetParam().before);
  org.Fire(GetParam().neuron);
  EXPECT_EQ(org.friendliness, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Levels, FriendlinessTest,
                         ::testing::Values(LevelCase{NEURON_FRIENDLY, 9, 10}, LevelCase{NEURON_FRIENDLY, 10, 10},
                                           LevelCase{NEURON_UNFRIENDLY, -9, -10},
                                           LevelCase{NEURON_UNFRIENDLY, -10, -10}));

class SignalTest : public ThinkTest, public ::testing::WithParamInterface<LevelCase> {};

// Neurons 21 and 31 act on signal 0, 30 and 40 on signal 9.
TEST_P(SignalTest, StaysWithinOneAndEight) {
  // Raising and lowering neurons come in two runs of ten, so the remainder maps both runs onto the
  // same entries: 31 is ten past 21 and lands on entry 0 again.
  const int entry = (GetParam().neuron - NEURON_FIRST_SIGNAL_UP) % 10;
  org.signal[entry] = static_cast<unsigned char>(GetParam().before);
  org.Fire(GetParam().neuron);
  EXPECT_EQ(org.signal[entry], GetParam().after);
  // The other signals must still hold their starting value of 5, which catches a firing that hits
  // the wrong entry.
  for (int i = 0; i < NUM_SIGNALS; ++i) {
    if (i != entry) {
      EXPECT_EQ(org.signal[i], 5) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SignalTest,
                         ::testing::Values(LevelCase{21, 7, 8}, LevelCase{21, 8, 8}, LevelCase{30, 5, 6},
                                           LevelCase{31, 2, 1}, LevelCase{31, 1, 1}, LevelCase{40, 5, 4}));

// The same organism fires them one after another, so each firing must replace the digit chosen
// before. For the numbered neurons the digit is the number less 13: 17 gives 4.
TEST_F(ThinkTest, EraseAndDropChooseTheDigitToDrop) {
  const std::pair<int, int> cases[] = {{NEURON_ERASE, 0}, {14, 1}, {17, 4}, {19, 6}};
  for (const auto& [neuron, digit] : cases) {
    org.Fire(neuron);
    EXPECT_EQ(org.dropDigit, digit) << neuron;
  }
}

// Each joint owns two neighbouring neurons from 61 on, so the joint is (n - 61) / 2 in whole
// numbers: 64 gives 1 and 80 gives 9. Odd ones subtract from the tension and even ones add, and
// repeated firing accumulates. The turns are appended first because the joints must exist.
TEST_F(ThinkTest, JointMusclesPullHeadwardsOnOddAndTailwardsOnEvenNeurons) {
  for (int j = 0; j < MAX_JOINTS; ++j) org.pSkeleton->append(SEG_RIGHT_TURN);
  org.Fire(61);
  org.Fire(61);
  org.Fire(64);
  org.Fire(80);
  EXPECT_EQ(org.pSkeleton->GetJoint(0)->tension, -2);
  EXPECT_EQ(org.pSkeleton->GetJoint(1)->tension, 1);
  EXPECT_EQ(org.pSkeleton->GetJoint(9)->tension, 1);
}

// The change is added to the excitation and the sum is clamped: the default change takes 30 down
// to 0, and 90 + 20 = 110 is cut to 100.
TEST_F(ThinkTest, FiringLowersExcitationByPostFireChangeWithinBounds) {
  N(41).excitation = 30;
  org.Fire(41);
  EXPECT_EQ(N(41).excitation, 0);
  N(42).excitation = 90;
  N(42).postFireChange = 20;
  org.Fire(42);
  EXPECT_EQ(N(42).excitation, 100);
}

struct AxonCase {
  const char* name;
  unsigned char type;
  signed char effect;
  int expected;  // of the recipient's field
};

// Neuron 41 (sensitivity 80) fires one axon into neuron 42.
class AxonTest : public ThinkTest, public ::testing::WithParamInterface<AxonCase> {
 protected:
  // The recipient gets a different starting value in each field that the table reads, so the
  // expected number shows both which field was touched and how. The caller passes the reader for
  // the field that interests it.
  int Fired(int (*field)(const TNeuron&)) {
    N(41).sensitivity = 80;
    N(41).axon[3] = Axon(GetParam().type, 42, GetParam().effect);
    N(42).input = 7;
    N(42).sensitivity = 95;
    N(42).drift = -3;
    N(42).flux = 10;
    N(42).restoreTendency = 50;
    N(42).axon[5].effect = 40;
    org.Fire(41);
    return field(N(42));
  }
};

TEST_P(AxonTest, ActsOnTheRecipient) {
  // Indexed by axon type. Types start at 1, hence the null in front. For type 6, which must change
  // nothing, the reader adds up several fields so that a change to one of them shows in the sum.
  static int (*const fields[])(const TNeuron&) = {
      nullptr,
      [](const TNeuron& n) { return int{n.input}; },
      [](const TNeuron& n) { return int{n.sensitivity}; },
      [](const TNeuron& n) { return int{n.input}; },
      [](const TNeuron& n) { return int{n.sensitivity}; },
      [](const TNeuron& n) { return int{n.axon[5].effect}; },
      [](const TNeuron& n) { return n.input + n.sensitivity + n.drift + n.flux + n.restoreTendency; },
      [](const TNeuron& n) { return int{n.drift}; },
      [](const TNeuron& n) { return int{n.flux}; },
      [](const TNeuron& n) { return int{n.restoreTendency}; }};
  EXPECT_EQ(Fired(fields[GetParam().type]), GetParam().expected);
}

// Modulating axons use a tenth of the effect in whole numbers, scaled by the firing neuron's
// sensitivity: 49 gives 4, and 4 x 80 / 100 is 3. Types 5 and 7 to 9 work by the effect's range:
// -50 and -60 negate, 20 and 49 zero, 99 keeps. Negating a restore tendency of 50 in an unsigned
// byte gives 256 - 50 = 206.
INSTANTIATE_TEST_SUITE_P(
    Types, AxonTest,
    ::testing::Values(AxonCase{"Direct", 1, 30, 37}, AxonCase{"DirectInhibitory", 3, -30, -23},
                      AxonCase{"Modulating", 2, 49, 98},            // 95 + 4 x 80 / 100
                      AxonCase{"ModulatingClamped", 2, 99, 100},    // 95 + 9 x 80 / 100
                      AxonCase{"ModulatingInhibitory", 4, -60, 91},  // 95 - 6 x 80 / 100
                      AxonCase{"EffectNegates", 5, -50, -40}, AxonCase{"EffectZeroes", 5, 49, 0},
                      AxonCase{"EffectKeeps", 5, 99, 40},
                      AxonCase{"ThresholdDoesNothing", 6, 99, 7 + 95 - 3 + 10 + 50},
                      AxonCase{"Drift", 7, -60, 3}, AxonCase{"Flux", 8, 20, 0},
                      AxonCase{"RestoreKeptInEightBits", 9, -50, 206}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a recipient of 0, one past the last neuron, a negative one and a freed one; each has to
// be caught before it is used. Neuron 0 does exist, so its unchanged input shows that 0 means no
// connection.
TEST_F(ThinkTest, AxonsToNothingOrToPrunedNeuronsAreIgnored) {
  N(41).axon[0].recipient = 0;
  N(41).axon[1].recipient = 401;
  N(41).axon[2].recipient = -3;
  N(41).axon[3].recipient = 43;
  org.pNeuron->Free(43);
  org.Fire(41);
  EXPECT_EQ(N(0).input, 0);
  EXPECT_EQ(N(41).excitation, 0);
}

// Excitation staying at 60 shows that neuron 0 did not even get its post-fire change. The brain
// object is still there in the last part, so the flag alone must be enough to stop firing.
TEST_F(ThinkTest, FireIgnoresBadNumbersTheGenericNeuronAndTheBrainless) {
  N(0).excitation = 60;
  org.Fire(0);
  org.Fire(401);
  EXPECT_EQ(N(0).excitation, 60);
  org.hasBrain = 0;
  org.Fire(NEURON_SPORE);
  EXPECT_EQ(org.sporeUrge, 0);
}

TEST_F(ThinkTest, NeuronsFireInNumberOrderWithinAPass) {
  // 101 fires first and negates 102's axon, so 102 then inhibits 103 instead of exciting it.
  KeepOnly({101, 102, 103});
  // Dropping by 100 after firing takes both neurons to 0, so they fire in the first pass and then
  // stay silent.
  for (int n : {101, 102}) {
    N(n).excitation = 100;
    N(n).threshold = 50;
    N(n).postFireChange = -100;
  }
  N(101).axon[0] = Axon(AXON_EFFECT, 102, -50);
  N(102).axon[0] = Axon(CONN_DIRECT_EXCITATORY, 103, 30);
  N(103).excitation = 50;
  N(103).sensitivity = 100;
  org.Think();
  // Neuron 102 sends -30 instead of 30, and at sensitivity 100 the next step applies all of it: 50
  // - 30 = 20. Had 102 fired before 101, the result would be 80.
  EXPECT_EQ(N(103).excitation, 20);
}

// --- dendrites ---

struct DendriteCase {
  const char* name;
  unsigned char type;
  signed char response;
  int16_t monitored;
  int input, sensitivity;  // of neuron 50 after thinking
};

class DendriteTest : public ThinkTest, public ::testing::WithParamInterface<DendriteCase> {};

// Neuron 60 holds excitation 49, so a dendrite reads response x 50 / 100 each step.
TEST_P(DendriteTest, ReadsTheMonitoredNeuronEveryStep) {
  const DendriteCase& c = GetParam();
  KeepOnly({50, 60});
  N(60).excitation = 49;
  N(50).sensitivity = 0;  // inputs do not move excitation
  N(50).hasDendrites = 1;
  N(50).dendrite[2] = Dendrite(c.type, c.monitored, c.response);
  // Modulation changes sensitivity in proportion to itself, so starting from 0 it could never
  // move; 40 gives it something to work on.
  if (c.type == CONN_MODULATING_EXCITATORY || c.type == CONN_MODULATING_INHIBITORY) N(50).sensitivity = 40;
  org.Think();
  // Each update uses up the input, and the dendrite then supplies it again. What remains is
  // therefore a single reading of 50 x 50 / 100 = 25, not the sum of five.
  EXPECT_EQ(N(50).input, c.input);
  EXPECT_EQ(N(50).sensitivity, c.sensitivity);
}

INSTANTIATE_TEST_SUITE_P(
    Types, DendriteTest,
    ::testing::Values(DendriteCase{"Direct", 1, 50, 60, 25, 0}, DendriteCase{"DirectInhibitory", 3, -50, 60, -25, 0},
                      // 40 -> 50 -> 62 -> 77 -> 96 -> 100 (v = 25: +v x s / 100, clamped)
                      DendriteCase{"Modulating", 2, 50, 60, 0, 100},
                      // v = -25: 40 -> 30 -> 23 -> 18 -> 14 -> 11
                      DendriteCase{"ModulatingInhibitory", 4, -50, 60, 0, 11},
                      DendriteCase{"Unconnected", 1, 50, 0, 0, 0}, DendriteCase{"Pruned", 1, 50, 70, 0, 0},
                      DendriteCase{"OutOfRange", 1, 50, 401, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The dendrite itself is valid and would deliver 25; leaving hasDendrites unset is what keeps it
// from being read.
TEST_F(ThinkTest, DendritesAreReadOnlyWhenFlagged) {
  KeepOnly({50, 60});
  N(50).dendrite[0] = Dendrite(CONN_DIRECT_EXCITATORY, 60, 50);
  org.Think();
  EXPECT_EQ(N(50).input, 0);
}

// --- the watched organism ---

class CountingDisplayer : public TBrainDisplayer {
 public:
  void DisplayBrain(TNeuron** brain, TOrganism* org) override {
    ++calls;
    lastBrain = brain;
    lastOrg = org;
  }
  int calls = 0;
  TNeuron** lastBrain = nullptr;
  TOrganism* lastOrg = nullptr;
};

TEST_F(ThinkTest, WatchedBrainIsShownBeforeAndAfterEachFiringPass) {
  CountingDisplayer displayer;
  world.pBrainDisplayer = &displayer;
  org.Think();
  EXPECT_EQ(displayer.calls, 0);
  world.pWatchedOrg = &org;
  org.Think();
  // There are two calls in each thinking step, one on either side of the firing pass. The first
  // thought, with nobody watched, must not have reached the displayer at all.
  EXPECT_EQ(displayer.calls, 2 * THINKING_STEPS);
  EXPECT_EQ(displayer.lastBrain, org.BrainSlots());
  EXPECT_EQ(displayer.lastOrg, &org);
  // The organism is destroyed before the world, so the world must not be left watching it.
  world.pWatchedOrg = nullptr;
}

// --- without a brain ---

struct UrgeCase {
  const char* name;
  int friendliness;
  std::array<int, 4> draws;  // spore, extend, friendliness, mate
  int16_t spore, extend;
  int friendlinessAfter;
  int16_t mate;
};

class BrainlessTest : public ThinkTest, public ::testing::WithParamInterface<UrgeCase> {};

// Exactly four values are scripted and none may remain, which fixes both the number and the order
// of the draws. The mate urge starts at 0, since a draw can set it but not clear it.
TEST_P(BrainlessTest, UrgesAreRandom) {
  const UrgeCase& c = GetParam();
  org.hasBrain = 0;
  org.mateUrge = 0;
  org.friendliness = static_cast<signed char>(c.friendliness);
  for (int v : c.draws) Rand().ScriptValue(v);
  org.Think();
  EXPECT_EQ(Rand().ScriptedLeft(), 0u);
  EXPECT_EQ(org.sporeUrge, c.spore);
  EXPECT_EQ(org.extendUrge, c.extend);
  // The limits behave differently. At 10 a low draw, which otherwise raises friendliness, takes it
  // down to 9, whereas at -10 a high draw leaves it where it is.
  EXPECT_EQ(org.friendliness, c.friendlinessAfter);
  EXPECT_EQ(org.mateUrge, c.mate);
}

// rand x 200 / 32768 < 10 holds up to 1638; rand x 100 / 32768 < 50 up to 16383.
INSTANTIATE_TEST_SUITE_P(
    Draws, BrainlessTest,
    ::testing::Values(UrgeCase{"SporeAndFriendlier", 0, {1638, 1639, 16383, 1639}, 1, 0, 1, 0},
                      UrgeCase{"ExtendMateAndLessFriendly", 0, {1639, 0, 16384, 0}, 0, 1, -1, 1},
                      UrgeCase{"FriendliestFalls", 10, {HIGH, HIGH, LOW, HIGH}, 0, 0, 9, 0},
                      UrgeCase{"LeastFriendlyStays", -10, {HIGH, HIGH, HIGH, HIGH}, 0, 0, -10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the brain object is gone while the flag is still set, and that too counts as having no
// brain. The high mate draw does not ask for mating, yet the urge from before stays.
TEST_F(ThinkTest, MateUrgeIsNeverClearedWithoutABrain) {
  org.pNeuron.reset();
  org.mateUrge = 1;
  Rand().Script({HIGH, HIGH, HIGH, HIGH});
  org.Think();
  EXPECT_EQ(org.mateUrge, 1);
}

// The scripted value is a tripwire: if it is still unused, thinking ended before it drew a single
// random number.
TEST_F(ThinkTest, TheDeadDoNotThink) {
  org.stage = DEAD;
  Rand().Script({LOW});
  org.Think();
  EXPECT_EQ(Rand().ScriptedLeft(), 1u);
}

}  // namespace
