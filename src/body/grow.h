#pragma once
// Growth of a hatching spore: the digit-by-digit reading of its genome into body, brain,
// parameters and name. Grow() builds a TGrowth, feeds it every digit and finishes it.
#include <array>
#include <cstdint>

#include "body/neuron.h"
#include "genetics/decoder.h"
#include "sim/types.h"

class TOrganism;

// --- growth constants ---

constexpr int SPORE_ENERGY_COST = 40;  ///< the first body segment costs this much energy, plus its type
/// Metab paid for each grown segment, by type 1..8 (skin .. left turn).
constexpr std::array<int, 9> SEGMENT_METAB_COST = {0, 11, 102, 103, 104, 105, 106, 5, 5};
constexpr unsigned char GENE_END = 9;  ///< closes a gene at its sub-gene digit
constexpr int SKELETON_TYPES = 5;      ///< 0 mobile .. 4 rubbery

constexpr int NAME_LETTERS = 20;       ///< positions a naming gene can write
/// Letters by code: 1..26 a..z, 27 blank, 28 hyphen; 0 never appears in a name.
constexpr const char NAME_ALPHABET[] = "*abcdefghijklmnopqrstuvwxyz -";
constexpr int LAST_LETTER_CODE = 28;

constexpr int FIRST_EYE_NEURON = LAST_NONVISUAL_NEURON + 1;  ///< eye 1 facing East, v 1
constexpr int VISUAL_TEMPLATES = 26;   ///< templates 0..25
constexpr int LAST_VISUAL_TEMPLATE = 25;
constexpr int MAX_AXON_EFFECT = 99;    ///< strongest axon effect either way

// Connection rules of a multi-connect pattern.
constexpr unsigned char RULE_FORWARDS = 1;
constexpr unsigned char RULE_BACKWARDS = 2;
constexpr unsigned char RULE_SPECIFIC = 3;
constexpr unsigned char RULE_EQUIVALENT = 4;

// Range copies of a neurocopy gene.
constexpr int COPY_TO_TARGET = 6;
constexpr int COPY_TO_RANGE = 7;
constexpr int COPY_IN_SEGMENTS = 8;

// Parameters the genome left at 0: fixed values with useDefaults on, else r(range).
constexpr int DEFAULT_METAB_SHARE = 5000;   ///< metabDiv and metabChild
constexpr int RANDOM_METAB_SHARE = 20000;
constexpr int DEFAULT_SUBSTITUTION = 20;
constexpr int DEFAULT_DELETION = 10;
constexpr int DEFAULT_INSERTION = 10;
constexpr int DEFAULT_JUMP = 5;
constexpr int DEFAULT_CROSSOVER = 10;
constexpr int DEFAULT_INCUBATION = 10;
constexpr int RANDOM_GENETIC_PARAMETER = 100;

/// Motor neurons: their firing always matters, so pruning keeps them.
constexpr bool IsMotorNeuron(int n) {
  return (n >= 1 && n <= 19) || (n >= 21 && n <= 40) || (n >= FIRST_JOINT_NEURON && n <= 80);
}

/// State shared by the gene handlers during one call of Grow().
struct TGrowthContext {
  unsigned char geneMode = 0;     ///< our own copy of the decoder state
  unsigned char subGeneMode = 0;
  int value = 0;                  ///< the multi-digit value being read

  int16_t currentNeuron = 0;
  unsigned char visualNeuron = 0;
  unsigned char eyeCount = 0;
  unsigned char axonNumber = 0;
  unsigned char dendriteNumber = 0;
  std::array<TNeuron, VISUAL_TEMPLATES> templates{};

  int16_t rangeStart = FIRST_EYE_NEURON;  ///< shared by multi-connect and neurocopy genes
  int16_t rangeEnd = MAX_NEURON;
  unsigned char segmentChoice = 0;
  int16_t recipient = 25;
  unsigned char connectionAxon = 1;
  unsigned char axonType = 1;
  int16_t connectionEffect = 10;
  unsigned char connectionRule = RULE_EQUIVALENT;

  int16_t sourceNeuron = 1;
  int16_t targetNeuron = 1;
  bool somaCopying = true;
  bool axDendCopying = true;
  bool literalCopying = true;

  unsigned char letterCode = 0;
  unsigned char namePosition = 0;
};

/// Reads one organism's genome. The organism must already have its brain; TGrowth only
/// looks at it and must not outlive it.
class TGrowth {
 public:
  explicit TGrowth(TOrganism& org) : org(org) {}

  /// Runs the handler of the current gene state for digit value d (0..9), then advances
  /// the decoder and logs any disagreement with our own state.
  void Digit(unsigned char d);
  /// Loops back axon 0 and dendrite 0, prunes and frees the brain, completes the body,
  /// lays it out and fills in the parameters the genome left at 0.
  void Finish();

  /// The state shared by the gene handlers, as the digits so far have left it.
  const TGrowthContext& Context() const { return ctx; }

 private:
  void Handle(unsigned char d);
  void CheckDecoder();
  void EndGene() { ctx.geneMode = 0; ctx.subGeneMode = 0; }
  void BeginValue(unsigned char d, unsigned char next) { ctx.value = d; ctx.subGeneMode = next; }
  void MoreValue(unsigned char d, unsigned char next) { ctx.value = ctx.value * 10 + d; ctx.subGeneMode = next; }

  // grow.cpp
  void SkeletalGene(unsigned char d);
  void GrowSegment(unsigned char t);
  void MetabolicGene(unsigned char d);
  void ApplyMetabolic(unsigned char subGene);
  void AlphabeticalGene(unsigned char d);
  void WriteLetter();
  void LoopBackAxonsAndDendrites();
  void MarkMotorNeurons();
  bool PruneOnce();
  void FreeIdleNeurons();
  void FillInDefaults();

  // wiring.cpp
  void MultiConnectGene(unsigned char d);
  void NeurocopyGene(unsigned char d);

  // neurongenes.cpp
  void GeneralNeuronGene(unsigned char d);
  void SpreadGenericSoma();
  void VisualNeuronGene(unsigned char d);
  void StampTemplates();
  void StampTemplate(int v, int n);
  void AverageTemplateZeroIntoVisuals();
  void CurrentNeuronGene(unsigned char d);
  void CopyNeighbour(unsigned char how);
  TNeuron* Current();
  int LimitNeuron(int n);

  TOrganism& org;
  TDecoder decoder;
  TGrowthContext ctx;
};
