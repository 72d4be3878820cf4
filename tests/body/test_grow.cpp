// Hatching, the skeletal, metabolic and naming genes, pruning and defaults.
#include <string>
#include <vector>

#include "growfixture.h"
#include "sim/errors.h"

namespace {

// Walks the decoded length rather than the grown length, so positions that have not grown yet are
// listed too. Position 0, the head, is included.
std::vector<int> BodyTypes(const TOrganism& org) {
  std::vector<int> types;
  for (int i = 0; i < org.pSkeleton->length; ++i) types.push_back(org.pSkeleton->GetSegment(i)->type);
  return types;
}

// A log line that contains "decoder." counts once, as the comparison adds 0 or 1. The tests expect
// zero such lines as long as growth and decoder agree.
int ConsistencyLines(const TLogRecorder& log) {
  int n = 0;
  for (const std::string& line : log.lines) n += line.find("decoder.") != std::string::npos;
  return n;
}

// A new spore starts at stage 1 and a Grow raises the stage by one. With period 3 the first call
// reaches 2 and leaves a spore without a brain, and the second reaches 3 and hatches it.
TEST_F(GrowthTest, SporeIncubatesUntilStageReachesPeriod) {
  auto org = Spore("9139");
  org->incubationPeriod = 3;
  org->Grow();
  EXPECT_EQ(org->stage, 2);
  EXPECT_TRUE(org->IsSpore());
  EXPECT_EQ(org->pNeuron, nullptr);
  org->Grow();
  EXPECT_EQ(org->stage, 3);
  EXPECT_FALSE(org->IsSpore());
  EXPECT_TRUE(org->hasBrain);

  auto quick = Spore("9139");  // period 0, stage 1: hatches at once
  quick->Grow();
  EXPECT_FALSE(quick->IsSpore());
}

// The second Grow must leave both the brain and the stage alone. The stage stays at the 2 reached
// when hatching, and comparing the raw address shows that no new brain was put in place of the old
// one.
TEST_F(GrowthTest, HatchedOrganismNeverGrowsAgain) {
  auto org = Grown("9139");
  TBrain* brain = org->pNeuron.get();
  org->Grow();
  EXPECT_EQ(org->pNeuron.get(), brain);
  EXPECT_EQ(org->stage, 2);
}

// Grow expects a spore to have no brain yet. It raises an assertion when there is one, so code
// that prepares a spore must leave pNeuron null.
TEST_F(GrowthTest, SporeThatAlreadyHasABrainIsAProgrammingError) {
  auto org = Spore("9139");
  org->pNeuron = std::make_unique<TBrain>();
  EXPECT_THROW(org->Grow(), TAssertionFailure);
}

TEST_F(GrowthTest, EmptyGenomeGivesSkinBodyWithMotorNeuronsAndDefaults) {
  auto org = Grown("");

  EXPECT_EQ(BodyTypes(*org), std::vector<int>{SEG_SKIN});
  EXPECT_EQ(org->name[0], '\0');
  // With no genes to wire anything, pruning leaves neurons 0 to 19 and the motor neurons. The
  // other slots must be null, so users of NeuronAt have to check the result.
  for (int n = 0; n <= MAX_NEURON; ++n) {
    const bool kept = n <= 19 || IsMotorNeuron(n);
    EXPECT_EQ(org->NeuronAt(n) != nullptr, kept) << "neuron " << n;
  }
  EXPECT_TRUE(org->NeuronAt(19)->hasOutput);
  EXPECT_FALSE(org->NeuronAt(0)->hasOutput);
  EXPECT_EQ(org->metabDiv, 5000);
  EXPECT_EQ(org->metabChild, 5000);
  EXPECT_EQ(org->substitutionFreq, 20);
  EXPECT_EQ(org->deletionFreq, 10);
  EXPECT_EQ(org->insertionFreq, 10);
  EXPECT_EQ(org->jumpFreq, 5);
  EXPECT_EQ(org->crossoverFreq, 10);
  EXPECT_EQ(org->incubationPeriod, 10);
  // An empty body costs nothing: the skin of an empty genome is not a grown segment.
  EXPECT_EQ(org->metab, 10000);
  EXPECT_EQ(org->energy, 500);
}

TEST_F(GrowthTest, WithoutUseDefaultsMissingParametersAreDrawnInOrder) {
  world.useDefaults = 0;
  // r(n) = v * n / 32768: 16384 halves n, 8192 quarters it.
  world.Random().Script({16384, 8192, 16384, 8192, 3277, 0, 32767, 16384});
  auto org = Grown("9 3 4 40 9");  // insertion frequency set by the genome: no draw for it
  EXPECT_EQ(org->metabDiv, 10000);
  EXPECT_EQ(org->metabChild, 5000);
  EXPECT_EQ(org->substitutionFreq, 50);
  EXPECT_EQ(org->deletionFreq, 25);
  EXPECT_EQ(org->insertionFreq, 40);
  EXPECT_EQ(org->jumpFreq, 10);
  EXPECT_EQ(org->crossoverFreq, 0);
  EXPECT_EQ(org->incubationPeriod, 99);
  // The unused last value shows that the insertion frequency, set to 40 by the genome, took no
  // draw.
  EXPECT_EQ(world.Random().ScriptedLeft(), 1u);
}

// The costs are what the organism has lost from its starting 10000 metab and 500 energy. Only
// whether eyes is above zero is compared, not the number.
struct SkeletalCase {
  const char* genome;
  std::vector<int> body;
  int metabCost;
  int energyCost;
  int eyes;
  int skeletonType;
};

TEST_F(GrowthTest, SkeletalGenesGrowSegmentsAndChargeForThem) {
  // Metab is charged for the segments that grow: 100 plus the type for types 2 to 6, 5 for a bend
  // and 11 for skin behind the head. Energy is charged once, for the first segment, as 40 plus its
  // type. So 9139 9179 9129 9189 costs 103 + 5 + 102 + 5 metab but only 43 energy.
  const SkeletalCase cases[] = {
      {"9129", {SEG_EYE}, 102, 42, 1, 0},
      {"9179 9139", {SEG_DIGESTIVE}, 103, 43, 0, 0},  // a bend cannot be the head
      {"9139 9179 9129 9189", {3, 7, 2, 8}, 103 + 5 + 102 + 5, 43, 1, 0},
      {"9169 9119 9149 9159", {6, 1, 4, 5}, 106 + 11 + 104 + 105, 46, 0, 0},
      {"9199 9139", {SEG_DIGESTIVE}, 103, 43, 0, 0},  // 9 grows nothing
      {"9 1 0 7 9 9139", {SEG_DIGESTIVE}, 103, 43, 0, 2},
      {"9 1 0 3 9 9 1 0 9 9", {SEG_SKIN}, 0, 0, 0, 4},  // the last skeleton type wins
      {"9 1 3 3 3 9", {SEG_DIGESTIVE}, 103, 43, 0, 0},  // junk after the segment
  };
  for (const SkeletalCase& c : cases) {
    auto org = Grown(c.genome);
    EXPECT_EQ(BodyTypes(*org), c.body) << c.genome;
    EXPECT_EQ(10000 - org->metab, c.metabCost) << c.genome;
    EXPECT_EQ(500 - org->energy, c.energyCost) << c.genome;
    EXPECT_EQ(org->hasEyes != 0, c.eyes > 0) << c.genome;
    EXPECT_EQ(org->skeletonType, c.skeletonType) << c.genome;
  }
}

// Checks the pruning rule on a real genome. A kept neuron above 19 must have an output or be
// monitored, and a kept visual neuron that is not monitored must also feed something that still
// matters.
TEST_F(GrowthTest, StandardGenomeGrowsTheStandardOrganism) {
  auto org = Spore("");
  org->pGenome = world.MakeStandardGenome();
  org->Grow();

  EXPECT_EQ(BodyTypes(*org), (std::vector<int>{3, 3, 7, 2, 3, 8, 3}));
  EXPECT_EQ(org->pSkeleton->numJoints, 2);
  EXPECT_TRUE(org->hasEyes);
  EXPECT_EQ(ConsistencyLines(log), 0);

  for (int n = 0; n <= 19; ++n) EXPECT_NE(org->NeuronAt(n), nullptr) << n;
  int keptVisual = 0;
  for (int n = 20; n <= MAX_NEURON; ++n) {
    const TNeuron* neuron = org->NeuronAt(n);
    if (!neuron) continue;
    EXPECT_TRUE(neuron->hasOutput || neuron->isMonitored) << "kept neuron " << n;
    // Neurons up to LAST_NONVISUAL_NEURON get only the check above; the search for a useful
    // recipient is for the visual ones.
    if (n <= LAST_NONVISUAL_NEURON) continue;
    ++keptVisual;
    if (!neuron->hasOutput || neuron->isMonitored) continue;
    bool feedsKeptNeuron = false;
    // Axon 0 is left out because it loops back to its own neuron and would make any neuron look
    // useful.
    for (int i = 1; i < NUM_AXONS; ++i) {
      const int r = neuron->axon[i].recipient;
      const TNeuron* target = r >= 1 ? org->NeuronAt(r) : nullptr;
      // A recipient below 1 means no connection, and a pruned recipient is null. A target counts
      // when it is non-visual, or when it has an output or is monitored itself.
      feedsKeptNeuron |= target && (r <= LAST_NONVISUAL_NEURON || target->hasOutput || target->isMonitored);
    }
    EXPECT_TRUE(feedsKeptNeuron) << "neuron " << n << " keeps its output for nothing";
  }
  EXPECT_GT(keptVisual, 0);  // the eye is wired to the movement neurons
  EXPECT_EQ(org->NeuronAt(6)->axon[1].recipient, 5);
}

TEST_F(GrowthTest, AnyGenomeKeepsDecoderAndGrowthInStep) {
  // Random digits reach every gene type and sub-gene; growth's own state must never drift.
  world.Random().Seed(7);
  std::string digits;
  for (int i = 0; i < 20000; ++i) digits += static_cast<char>('0' + world.R(10));
  auto org = Grown(digits.c_str());
  EXPECT_FALSE(org->IsSpore());
  EXPECT_EQ(ConsistencyLines(log), 0);
}

TEST_F(GrowthTest, PruningFreesNeuronsWhoseOutputReachesNothing) {
  auto org = Grown(
      "9 7 5 150 6 1 1 160 50 9"                              // feeds an idle neuron
      "9 7 5 170 6 1 1 002 50 9"                              // drives East
      "9 7 5 190 6 1 1 195 50 9  9 7 5 195 6 1 1 170 50 9"    // chain into 170
      "9 7 5 120 6 1 1 121 50 9  9 7 5 121 6 1 1 122 50 9"    // chain into nothing
      "9 7 5 130 8 1 1 140 50 9"                              // 130 watches 140
      "9 7 5 045 6 1 1 003 50 9");                            // a wired sensory neuron
  // Survival passes back along a chain: 170 reaches neuron 2, so 195 stays because it feeds 170,
  // and 190 because it feeds 195. In the other direction 122 has no output, which makes 121
  // useless and then 120.
  for (int n : {170, 190, 195, 140, 45}) EXPECT_NE(org->NeuronAt(n), nullptr) << n;
  for (int n : {150, 160, 120, 121, 122, 130, 46, 20}) EXPECT_EQ(org->NeuronAt(n), nullptr) << n;
  // Being monitored is enough to keep 140, even though its watcher 130 has no output and is
  // pruned.
  EXPECT_TRUE(org->NeuronAt(140)->isMonitored);
  EXPECT_FALSE(org->NeuronAt(140)->hasOutput);
}

TEST_F(GrowthTest, AxonAndDendriteZeroLoopBackToTheirNeuron) {
  // The genes name 300 and 250 as partners of axon 0 and dendrite 0, but the grown neuron has its
  // own number in both. Axon 1 to neuron 2 is there so that 170 survives pruning and can be
  // inspected.
  auto org = Grown("9 7 5 170 6 0 1 300 50 6 1 1 002 50 8 0 1 250 50 9");
  const TNeuron* n = org->NeuronAt(170);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->axon[0].recipient, 170);
  EXPECT_EQ(n->dendrite[0].monitored, 170);
  EXPECT_EQ(org->NeuronAt(5)->axon[0].recipient, 0);  // unconnected axons stay unconnected
}

TEST_F(GrowthTest, MetabolicGenesSetOrAverage) {
  struct Case { const char* genome; int32_t TOrganism::*field; int expected; };
  // The three digits count in tens, so 500 gives 5000. The first gene sets the value and a later
  // one averages with it: 5000 and 1000 give 3000.
  const Case cases[] = {
      {"9 3 1 500 9", &TOrganism::metabDiv, 5000},
      {"9 3 1 500 1 100 9", &TOrganism::metabDiv, 3000},
      {"9 3 2 123 9", &TOrganism::metabChild, 1230},
      {"9 3 0 0 2 999 9", &TOrganism::metabChild, 9990},  // zeros at the sub-gene digit are ignored
  };
  for (const Case& c : cases) EXPECT_EQ((*Grown(c.genome)).*c.field, c.expected) << c.genome;

  auto org = Grown("9 3 4 40 9  9 3 4 20 9  9 3 3 15 5 07 6 33 7 99 8 03 8 04 9");
  EXPECT_EQ(org->insertionFreq, 30);
  EXPECT_EQ(org->substitutionFreq, 15);
  EXPECT_EQ(org->deletionFreq, 7);
  EXPECT_EQ(org->crossoverFreq, 33);
  EXPECT_EQ(org->jumpFreq, 99);
  // The values 3 and 4 average to 3, as the half is dropped.
  EXPECT_EQ(org->incubationPeriod, 3);
}

TEST_F(GrowthTest, AlphabeticalGenesNameTheSpecies) {
  struct Case { const char* genome; const char* name; };
  std::string alphabet = "9 6";  // a..y, one letter more than a name holds after 20
  for (int code = 1; code <= 25; ++code) {
    alphabet += ' ';
    alphabet += std::to_string(code / 10);
    alphabet += std::to_string(code % 10);
  }
  alphabet += " 9";
  // The table keeps a pointer into alphabet, so the string must be complete by now and must not
  // change while the cases run.
  const Case cases[] = {
      {"9 6 01 02 27 03 9", "ab c"},
      {"9 6 04 05 28 06 9", "de-f"},
      {"9 6 01 02 03 00 04 9", "dbc"},        // a new start overwrites from the front
      {"9 6 01 02 29 26 9", "zb"},            // so does an end
      {"9 6 01 3 4 5 8 02 9  9 6 03 9", "abc"},  // 3..8 mean nothing; the next gene goes on writing
      {alphabet.c_str(), "uvwxyfghijklmnopqrst"},
  };
  for (const Case& c : cases) {
    auto org = Grown(c.genome);
    EXPECT_STREQ(org->name, c.name) << c.genome;
  }
}

}  // namespace
