// The texts of every decoder state the designer can reach.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "genetics/decoder.h"
#include "lab/labtexts.h"

namespace {

using TState = std::pair<int, int>;

/// Every state a decoder reaches from 0/0, digit by digit.
std::set<TState> ReachableStates() {
  std::set<TState> seen{{0, 0}};
  std::vector<TState> todo{{0, 0}};
  while (!todo.empty()) {
    // Copied rather than referenced, because pop_back destroys the element while s is still needed
    // for all ten digits.
    const TState s = todo.back();
    todo.pop_back();
    for (unsigned char d = 0; d <= 9; ++d) {
      // ChangeGeneMode alters the decoder in place, so every digit gets a new one put into state
      // s. Reusing one decoder would apply the digits as a sequence instead of as ten
      // alternatives. Apart from the two modes, the decoder keeps its initial values.
      TDecoder decoder;
      decoder.GeneMode = static_cast<unsigned char>(s.first);
      decoder.SubGeneMode = static_cast<unsigned char>(s.second);
      decoder.ChangeGeneMode(d);
      const TState next{decoder.GeneMode, decoder.SubGeneMode};
      // The second member of insert's result is true only for a state not seen before, so each
      // state is queued once and the loop ends even though digits lead back to earlier states. For
      // example, the digits 9, 3, 1, 5 add 9/0, 3/0, 3/1 and 3/10 to the set.
      if (seen.insert(next).second) todo.push_back(next);
    }
  }
  return seen;
}

/// What a state shows: headings, the opening words of its hint, its first and last labels.
struct TExpected {
  // Compared in full, including oddities of the texts such as the trailing space for 9/0 and the
  // spelling "GeneType" for 1/2.
  const char* geneType;
  const char* subtype;
  // Compared as a prefix, so the rest of a hint may change without touching the table. An empty
  // string has a stricter meaning: the state must show no hint at all, as with 3/7 or 6/1.
  const char* hintOpening;
  // The labels of the first and last digit stand for the whole set and are compared in full. For
  // states that take a plain value they are just "0" and "9".
  const char* label0;
  const char* label9;
};

// The guided states. Every reachable state not named here shows nothing but the plain digits.
const std::map<TState, TExpected> GUIDED = {
    {{0, 0}, {"Gene Type: between genes", "", "Choose 9 to start a new gene", "0: junk", "9> start new gene"}},
    {{9, 0}, {"Gene Type: ", "", "Choose a category from 1-8", "0< reserved", "9: remain at start of gene"}},
    {{1, 0}, {"Gene Type: skeletal", "", "Choose a body segment (1-6) or a bend (7,8)", "0> skeletal type", "9< end gene"}},
    {{2, 0}, {"Gene Type: visual neurons", "", "Choose a gene subtype. By specifying", "0> restore tendency", "9< end gene"}},
    {{3, 0}, {"Gene Type: metabolic", "", "Choose one of the gene subtypes 1-8", "0: not in use", "9< end gene"}},
    {{4, 0}, {"Gene Type: current neuron", "", "Alter the current neuron number", "0:  - 4 segments", "9< end gene"}},
    {{5, 0}, {"Gene Type: multi-connect", "", "Choose a gene subtype from 1-8.", "0: set recipient to current", "9< end gene"}},
    {{6, 0}, {"Gene Type: Alphabetical", "", "Name the new species", "0> start, a-i", "9< end gene"}},
    {{7, 0}, {"Gene Type: general neurons", "", "Choose 5 to set an individual neuron", "0> restore tendency", "9< end gene"}},
    {{8, 0}, {"Gene Type: neurocopy", "", "Copy features from one neuron to others.", "0: toggle soma-copying", "9< end gene (+ copy NOW)"}},
    {{1, 1}, {"Gene Type: skeletal", "", "Choose 9 to end gene", "0: junk", "9< end gene"}},
    {{1, 2}, {"GeneType: skeletal", "", "Choose a type of skeleton", "0< mobile", "9< rubbery"}},
    {{6, 1}, {"Gene Type: alphabetical", "", "", "0< start name", "9< i"}},
    {{6, 2}, {"Gene Type: alphabetical", "", "", "0< j", "9< s"}},
    {{6, 3}, {"Gene Type: alphabetical", "", "", "0< t", "9< end name"}},
    {{3, 1}, {"Gene Type: metabolic", "metab-division", "Enter a 3 digit value for metab-div;", "0", "9"}},
    {{3, 2}, {"Gene Type: metabolic", "metab-child", "Enter a 3 digit value for metab-child;", "0", "9"}},
    {{3, 3}, {"Gene Type: metabolic", "substitution frequency", "Enter a 2 digit value for the frequency of substitution", "0", "9"}},
    {{3, 4}, {"Gene Type: metabolic", "insertion frequency", "Enter a 2 digit value for the frequency of insertion", "0", "9"}},
    {{3, 5}, {"Gene Type: metabolic", "deletion frequency", "Enter a 2 digit value for the frequency of deletion", "0", "9"}},
    {{3, 6}, {"Gene Type: metabolic", "crossover frequency", "Enter a 2 digit value for the frequency of maternal", "0", "9"}},
    {{3, 7}, {"Gene Type: metabolic", "jump frequency", "", "0", "9"}},
    {{3, 8}, {"Gene Type: metabolic", "incubation period", "Enter a 2 digit value for the incubation period", "0", "9"}},
    {{2, 1}, {"Gene Type: visual neurons", "threshold", "Enter a 2 digit value for the current neuron's firing", "0", "9"}},
    {{2, 2}, {"Gene Type: visual neurons", "drift", "Enter a single digit number (n)", "0", "9"}},
    {{2, 3}, {"Gene Type: visual neurons", "post-fire change", "Enter a 2 digit value that will determine how much", "0", "9"}},
    {{2, 4}, {"Gene Type: visual neurons", "sensitivity", "Enter a 2 digit number for the current neuron's sensitivity.", "0", "9"}},
    {{2, 5}, {"Gene Type: visual neurons", "neuron number", "Specify the current visual neuron number", "0", "9"}},
    {{2, 6}, {"Gene Type: visual neurons", "axon number", "The full specification of an axon takes 7 digits.", "0", "9"}},
    {{2, 7}, {"Gene Type: visual neurons", "flux", "Enter a 2 digit number that will determine the flux", "0", "9"}},
    {{2, 8}, {"Gene Type: visual neurons", "dendrite number", "The full specification of a dendrite takes 7 digits.", "0", "9"}},
    {{2, 10}, {"Gene Type: visual neurons", "restore tendency", "Enter a 2 digit number that will determine the rate", "0", "9"}},
    {{2, 19}, {"Gene Type: visual neurons", "axon type", "Enter the axon type...", "0< reserved", "9< restore tendency"}},
    {{2, 20}, {"Gene Type: visual neurons", "axon recipient", "Enter a 3 digit number that will determine the neuron to which", "0", "9"}},
    {{2, 23}, {"Gene Type: visual neurons", "axon effect", "Enter a 2 digit number that will determine the effect", "0", "9"}},
    {{2, 26}, {"Gene Type: visual neurons", "dendrite type", "Enter the dendrite type...", "0< reserved", "9< reserved"}},
    {{2, 27}, {"Gene Type: visual neurons", "dendrite monitored", "Enter a 3 digit number that will determine which neuron this dendrite will monitor.", "0", "9"}},
    {{2, 30}, {"Gene Type: visual neurons", "dendrite response", "Enter a 2 digit number that will determine the responsiveness", "0", "9"}},
    {{7, 1}, {"Gene Type: general neurons", "threshold", "Enter a 2 digit value for the threshold.", "0", "9"}},
    {{7, 2}, {"Gene Type: general neurons", "drift", "Enter a single digit number (n)", "0", "9"}},
    {{7, 3}, {"Gene Type: general neurons", "post-fire change", "Enter a 2 digit value for the post-fire-change.", "0", "9"}},
    {{7, 4}, {"Gene Type: general neurons", "sensitivity", "Enter a 2 digit value for the sensitivity.", "0", "9"}},
    {{7, 5}, {"Gene Type: general neurons", "neuron number", "Specify the current neuron by entering a 3-digit number", "0", "9"}},
    {{7, 6}, {"Gene Type: general neurons", "axon number", "The full specification of an axon takes 7 digits.", "0", "9"}},
    {{7, 7}, {"Gene Type: general neurons", "flux", "Enter a 2 digit value for flux.", "0", "9"}},
    {{7, 8}, {"Gene Type: general neurons", "dendrite number", "The full specification of a dendrite takes 7 digits.", "0", "9"}},
    {{7, 10}, {"Gene Type: general neurons", "restore tendency", "Enter a 2 digit value that will determine the rate", "0", "9"}},
    {{7, 19}, {"Gene Type: general neurons", "axon type", "Enter the axon type...", "0< reserved", "9< restore tendency"}},
    {{7, 20}, {"Gene Type: general neurons", "axon recipient", "Enter a 3 digit number that will determine the axon recipient.", "0", "9"}},
    {{7, 23}, {"Gene Type: general neurons", "axon effect", "Enter a 2 digit value for the axon effect.", "0", "9"}},
    {{7, 26}, {"Gene Type: general neurons", "dendrite type", "Enter the dendrite type...", "0< reserved", "9< reserved"}},
    {{7, 27}, {"Gene Type: general neurons", "dendrite monitored", "Enter a 3 digit number that will determine which neuron this dendrite will be monitoring.", "0", "9"}},
    {{7, 30}, {"Gene Type: general neurons", "dendrite response", "Enter a 2 digit number that will determine the responsivenessof", "0", "9"}},
    {{4, 6}, {"Gene Type: current", "copy neighbour", "Choose a copying method involving the current neuron", "0< current to right", "9< generic to current"}},
    {{5, 1}, {"Gene Type: multi-connect", "start", "Enter a 3 digit number to specify the first neuron to be affected", "0", "9"}},
    {{5, 12}, {"Gene Type: multi-connect", "end", "Enter a 3 digit number to specify the last neuron to be affected", "0", "9"}},
    {{5, 2}, {"Gene Type: multi-connect", "segments", "Choose the segments to be effected by the connection pattern.", "0< all", "9< all"}},
    {{5, 3}, {"Gene Type: multi-connect", "rule", "For each neuron in the chosen range,", "0< forwards", "9< equivalent neuron"}},
    {{5, 4}, {"Gene Type: multi-connect", "recipient/interval", "Enter a 3 digit number to specify the specific recipient", "0", "9"}},
    {{5, 5}, {"Gene Type: multi-connect", "axon number", "Enter the axon number to be used for making the connections.", "0", "9"}},
    {{5, 6}, {"Gene Type: multi-connect", "axon type", "Enter the axon type to be used for making the connections.", "0< reserved", "9< restore tendency"}},
    {{5, 7}, {"Gene Type: multi-connect", "effect", "Enter a 2 digit number to specify the strength", "0", "9"}},
    {{8, 3}, {"Gene Type: neurocopy", "source", "Enter a 3 digit number to specify which neuron you want copied", "0", "9"}},
    {{8, 4}, {"Gene Type: neurocopy", "target", "Enter a 3 digit number to specify the neuron you want modified", "0", "9"}},
    {{8, 5}, {"Gene Type: neurocopy", "start", "Enter a 3 digit number to specify the first neuron in the range.", "0", "9"}},
    {{8, 16}, {"Gene Type: neurocopy", "end", "Enter a 3 digit number to specify the last neuron in the range.", "0", "9"}},
};

// Writes a state as mode/sub-mode, such as 3/11, so that a failure inside the loops tells which
// state it belongs to.
std::string Shown(TState s) { return std::to_string(s.first) + "/" + std::to_string(s.second); }

// Goes through the reachable states rather than through the table, so a state that gains texts
// without an entry in GUIDED fails here, just as an entry whose texts have changed does. The
// closing loop covers the other direction, entries for states the decoder cannot reach.
TEST(LabTextsTest, EveryReachableStateShowsItsTexts) {
  const std::set<TState> reachable = ReachableStates();
  for (const TState& s : reachable) {
    const TLabTexts texts = LabTextsFor(static_cast<unsigned char>(s.first), static_cast<unsigned char>(s.second));
    // An ASSERT and not an EXPECT, because labels is dereferenced further down and a null pointer
    // must end the test first.
    ASSERT_NE(texts.labels, nullptr) << Shown(s);
    const auto guided = GUIDED.find(s);
    if (guided == GUIDED.end()) {
      EXPECT_EQ(texts.geneType, "") << Shown(s);
      EXPECT_EQ(texts.subtype, "") << Shown(s);
      EXPECT_EQ(texts.hint, "") << Shown(s);
      // Compares addresses, not contents: a state without guidance has to point to the one shared
      // table of plain digits, and a separate table with equal strings would fail.
      EXPECT_EQ(texts.labels, &DigitLabels()) << Shown(s);
      // There is no table entry to compare with, and guided equals end(), so it must not be
      // dereferenced below.
      continue;
    }
    const TExpected& e = guided->second;
    EXPECT_EQ(texts.geneType, e.geneType) << Shown(s);
    EXPECT_EQ(texts.subtype, e.subtype) << Shown(s);
    // True when the hint begins with the expected words, since rfind from position 0 can find a
    // match nowhere else. The full hint is printed on failure to show what stands there instead.
    EXPECT_EQ(texts.hint.rfind(e.hintOpening, 0), 0u) << Shown(s) << ": " << texts.hint;
    // An empty opening is a prefix of every string, so the check above would pass for any hint.
    // States listed with an empty opening therefore need this exact comparison.
    if (!*e.hintOpening) {
      EXPECT_EQ(texts.hint, "") << Shown(s);
    }
    // The labels are C strings, so STREQ is used to compare their characters; EXPECT_EQ would
    // compare the pointers.
    EXPECT_STREQ((*texts.labels)[0], e.label0) << Shown(s);
    EXPECT_STREQ((*texts.labels)[9], e.label9) << Shown(s);
  }
  // Each guided state can be reached: a mistyped state would never show.
  for (const auto& [s, e] : GUIDED) EXPECT_TRUE(reachable.count(s)) << Shown(s);
}

// Covers all ten labels of each reachable state, guided or not, where the table above pins just
// the first and the last. It guards against labels that are swapped or shifted by one within a
// set.
TEST(LabTextsTest, EveryLabelNamesItsOwnDigit) {
  for (const TState& s : ReachableStates()) {
    // The TLabTexts returned here is gone at the end of this statement, but labels is a pointer,
    // so the reference stays valid as long as the table it points to outlives the call. Tables
    // built anew for each call would break this.
    const TLabels& labels = *LabTextsFor(static_cast<unsigned char>(s.first), static_cast<unsigned char>(s.second)).labels;
    // The first character has to be the digit itself, whatever follows it: "0> skeletal type", "0:
    // junk" and a bare "0" all pass for digit 0.
    for (int d = 0; d < 10; ++d) EXPECT_EQ(labels[d][0], '0' + d) << Shown(s) << " label " << d;
  }
}

// Modes 2 and 7 have the same sub-mode numbers for the same subjects, such as 2 for drift and 19
// for the axon type, so some of their texts can be held in common.
TEST(LabTextsTest, GeneralNeuronsShareTheVisualGuidanceWhereTheyReadAlike) {
  EXPECT_EQ(LabTextsFor(7, 2).hint, LabTextsFor(2, 2).hint);
  // Compares the pointers, so both modes have to use one and the same label table; an edit to
  // those labels then shows up in visual and general genes alike.
  EXPECT_EQ(LabTextsFor(7, 0).labels, LabTextsFor(2, 0).labels);
  // The opening hints must stay apart despite the shared labels: mode 7 begins by pointing to 5
  // for setting an individual neuron, mode 2 by choosing a gene subtype.
  EXPECT_NE(LabTextsFor(7, 0).hint, LabTextsFor(2, 0).hint);
}

// Mode 10 is not among the states the decoder reaches, since those must all have labels. Here
// labels is null instead of the plain digit table, so code that takes a mode from elsewhere has to
// check the pointer before using it, and the hint is the sign that the mode was not known.
TEST(LabTextsTest, AStateNoGeneHasKeepsTheLabels) {
  const TLabTexts start = LabTextsFor(10, 0);
  EXPECT_EQ(start.geneType, "");
  EXPECT_EQ(start.hint, "Unrecognised gene mode");
  EXPECT_EQ(start.labels, nullptr);
}

}  // namespace
