#include "genetics/decoder.h"

#include <array>

#include "sim/errors.h"

namespace {

constexpr int SUB_MODES = 32;
constexpr int GENE_MODES = 10;
/// Sub-gene choice that closes the gene.
constexpr unsigned char END_GENE = 255;

using TChain = std::array<unsigned char, SUB_MODES>;
using TChoice = std::array<unsigned char, 10>;

/// Each value state moves to the next on any digit: {from, to} pairs, 0 back at sub-gene choice.
struct TStep { unsigned char from, to; };

constexpr TChain MakeChain(std::initializer_list<TStep> steps) {
  TChain chain{};
  for (const TStep& s : steps) chain[s.from] = s.to;
  return chain;
}

// Value chains of the neuron genes; visual and general differ only in the neuron-number length.
constexpr TStep NEURON_SOMA[] = {{10, 11}, {11, 0}, {1, 12}, {12, 0}, {2, 0}, {3, 14}, {14, 0}, {4, 15}, {15, 0},
                                 {6, 19}, {19, 20}, {20, 21}, {21, 22}, {22, 23}, {23, 24}, {24, 0},
                                 {7, 25}, {25, 0},
                                 {8, 26}, {26, 27}, {27, 28}, {28, 29}, {29, 30}, {30, 31}, {31, 0}};

constexpr TChain MakeNeuronChain(std::initializer_list<TStep> number) {
  TChain chain{};
  for (const TStep& s : NEURON_SOMA) chain[s.from] = s.to;
  for (const TStep& s : number) chain[s.from] = s.to;
  return chain;
}

constexpr std::array<TChain, GENE_MODES> VALUE_CHAINS = {
    TChain{},
    MakeChain({{2, SKELETAL_TAIL}}),
    MakeNeuronChain({{5, 16}, {16, 0}}),
    MakeChain({{1, 10}, {10, 11}, {11, 0}, {2, 12}, {12, 13}, {13, 0}, {3, 14}, {14, 0}, {4, 15}, {15, 0},
               {5, 16}, {16, 0}, {6, 17}, {17, 0}, {7, 18}, {18, 0}, {8, 19}, {19, 0}}),
    MakeChain({{6, 0}}),
    MakeChain({{1, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 0}, {2, 0}, {3, 0},
               {4, 15}, {15, 16}, {16, 0}, {5, 0}, {6, 0}, {7, 17}, {17, 0}}),
    MakeChain({{1, 0}, {2, 0}, {3, 0}}),
    MakeNeuronChain({{5, 17}, {17, 18}, {18, 0}}),
    MakeChain({{3, 10}, {10, 11}, {11, 0}, {4, 12}, {12, 13}, {13, 0},
               {5, 14}, {14, 15}, {15, 16}, {16, 17}, {17, 18}, {18, 0}}),
    TChain{},
};

constexpr unsigned char E = END_GENE;

// What a digit read at sub-gene choice (sub-mode 0) selects, per gene type.
constexpr std::array<TChoice, GENE_MODES> CHOICES = {{
    {},
    {2, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // skeletal: 0 announces a skeleton type; 9 grows nothing
    {10, 1, 2, 3, 4, 5, 6, 7, 8, E},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, E},  // metabolic: 0 is not in use
    {0, 0, 0, 0, 0, 0, 6, 0, 0, E},  // current neuron: only 6 takes a value
    {0, 1, 2, 3, 4, 5, 6, 7, 0, E},  // multi-connect: 0 and 8 act at once
    {1, 2, 3, 0, 0, 0, 0, 0, 0, E},  // alphabetical: letter groups 0..2
    {10, 1, 2, 3, 4, 5, 6, 7, 8, E},
    {0, 0, 0, 3, 4, 5, 0, 0, 0, E},  // neurocopy: 3..5 select a setting, the rest act at once
    {},
}};

}  // namespace

void TDecoder::ChangeGeneMode(unsigned char digit) {
  ORVEL_ASSERT(digit <= 9);
  if (GeneMode == 0) {
    if (digit == GENE_START) GeneMode = GENE_START;
    SubGeneMode = 0;
    return;
  }
  if (GeneMode == GENE_START) {
    // 0 leaves, 9 stays at the start, 1..8 open the gene of that type.
    GeneMode = digit;
    SubGeneMode = 0;
    return;
  }
  if (GeneMode >= GENE_MODES || SubGeneMode >= SUB_MODES) {
    GeneMode = 0;
    SubGeneMode = 0;
    return;
  }
  unsigned char next;
  if (SubGeneMode == 0) {
    next = CHOICES[GeneMode][digit];
  } else if (GeneMode == GENE_SKELETAL && SubGeneMode == SKELETAL_TAIL) {
    next = digit == GENE_START ? END_GENE : SKELETAL_TAIL;
  } else {
    next = VALUE_CHAINS[GeneMode][SubGeneMode];
  }
  if (next == END_GENE) {
    GeneMode = 0;
    next = 0;
  }
  SubGeneMode = next;
}

const char* GeneTypeLabel(unsigned char geneType) {
  static constexpr const char* LABELS[] = {"",
                                           "skeletal",
                                           "visual neurons",
                                           "metabolism",
                                           "change current neuron",
                                           "multi-connect",
                                           "alphabetical",
                                           "general neurons",
                                           "neurocopy"};
  return geneType <= GENE_NEUROCOPY ? LABELS[geneType] : "";
}
