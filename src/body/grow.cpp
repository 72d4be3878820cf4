// Hatching a spore, the driver of growth, the skeletal, metabolic and naming genes,
// and the finishing steps that prune the brain.
#include "body/grow.h"

#include <cstdio>
#include <new>

#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/world.h"

namespace {

bool HoldsPlaceholder(const TSkeleton& skeleton) {
  const TSkelSegment* first = skeleton.GetSegment(0);
  return first && first->type == SEG_SPORE;
}

/// A parameter read from the genome for the first time is taken as it is; later ones are averaged in.
template <typename T>
void SetOrAverage(T& field, int v) {
  // Zero doubles as "not read yet", so a first value of 0 leaves the field open for a later gene
  // or for FillInDefaults.
  field = static_cast<T>(field == 0 ? v : Average(field, v));
}

template <typename T>
void DefaultIfZero(T& field, int fixed, int randomRange, TWorld& world) {
  if (field == 0) field = static_cast<T>(world.useDefaults ? fixed : world.R(randomRange));
}

}  // namespace

// Each call on a spore is one step of incubation; with a period of 10 and stage at 0, the first
// nine calls return early and the tenth hatches it. The brain must exist before the first digit,
// because the neuron genes write straight into it.
void TOrganism::Grow() {
  if (!IsSpore()) return;
  ++stage;
  if (stage < incubationPeriod) return;

  ClearName();
  ORVEL_ASSERT_TEXT(pNeuron == nullptr, "pNeuron==NULL");
  try {
    pNeuron = std::make_unique<TBrain>();
  } catch (const std::bad_alloc&) {
    // The exception leaves before hasBrain is set, so a failed allocation never reaches the
    // genome.
    pNeuron.reset();
    Die(CAUSE_INSUFFICIENT_RAM);
    throw TTextError("failure of new pNeuron");
  }
  hasBrain = 1;

  TGrowth growth(*this);
  // Without a genome no digit is read, but Finish still runs and supplies the skin segment and the
  // default parameters.
  if (pGenome) {
    for (char c : pGenome->Text()) growth.Digit(static_cast<unsigned char>(TGenome::chartoi(c)));
  }
  growth.Finish();
}

void TGrowth::Digit(unsigned char d) {
  // The handler acts on the state before this digit; the decoder then takes the same digit, so the
  // two states are comparable only after both steps.
  Handle(d);
  decoder.ChangeGeneMode(d);
  CheckDecoder();
}

void TGrowth::CheckDecoder() {
  char text[64];
  // A mismatch is only logged: growth carries on with its own state in ctx.
  if (decoder.GeneMode != ctx.geneMode) {
    std::snprintf(text, sizeof text, "decoder.GeneMode %i, GeneMode %i", decoder.GeneMode, ctx.geneMode);
    org.pWorld->Log(text, 1);
  }
  if (decoder.SubGeneMode != ctx.subGeneMode) {
    std::snprintf(text, sizeof text, "decoder.SubGeneMode %i, SubGeneMode %i", decoder.SubGeneMode,
                  ctx.subGeneMode);
    org.pWorld->Log(text, 1);
  }
}

void TGrowth::Handle(unsigned char d) {
  switch (ctx.geneMode) {
    case 0:
      // Between genes, digits other than the start marker are skipped.
      if (d == GENE_START) ctx.geneMode = GENE_START;
      break;
    case GENE_START:
      // 0 leaves the gene unopened, 9 repeats the marker, 1..8 open a gene of that type.
      ctx.geneMode = d;
      // A gene handler expects sub-mode 0 on its first digit, where it chooses its sub-gene.
      ctx.subGeneMode = 0;
      break;
    case GENE_SKELETAL: SkeletalGene(d); break;
    case GENE_VISUAL: VisualNeuronGene(d); break;
    case GENE_METABOLIC: MetabolicGene(d); break;
    case GENE_CURRENT_NEURON: CurrentNeuronGene(d); break;
    case GENE_MULTI_CONNECT: MultiConnectGene(d); break;
    case GENE_ALPHABETICAL: AlphabeticalGene(d); break;
    case GENE_GENERAL: GeneralNeuronGene(d); break;
    case GENE_NEUROCOPY: NeurocopyGene(d); break;
    default: break;
  }
}

// --- skeletal genes ---

void TGrowth::SkeletalGene(unsigned char d) {
  // Only the start of the gene carries meaning. Digits 3, 4, 9 grow a type 3 segment, skip the 4
  // and close; digits 0, 7, 9 set skeleton type 7 % 5 = 2 and close.
  switch (ctx.subGeneMode) {
    case 0:
      if (d == 0) {
        ctx.subGeneMode = 2;
      } else {
        ctx.subGeneMode = 1;
        GrowSegment(d);
      }
      break;
    case 2:
      org.skeletonType = static_cast<int16_t>(d % SKELETON_TYPES);
      ctx.subGeneMode = 1;
      break;
    case 1:
      if (d == GENE_END) EndGene();
      break;
    default:
      org.pWorld->Log("ERROR in skeletal switch", 0);
      break;
  }
}

void TGrowth::GrowSegment(unsigned char t) {
  TSkeleton& skeleton = *org.pSkeleton;
  // Tested before append, which may replace the placeholder. A first segment of type 2 costs 40 +
  // 2 = 42 energy.
  if (t <= SEG_ARMOUR && HoldsPlaceholder(skeleton)) org.energy -= SPORE_ENERGY_COST + t;
  if (!skeleton.append(t)) return;
  org.metab -= SEGMENT_METAB_COST[t];
  if (t == SEG_EYE) {
    org.hasEyes = 1;
    // StampTemplates reads this count when a visual gene ends, so that gene reaches only the eyes
    // grown before it.
    ++ctx.eyeCount;
  }
}

// --- metabolic genes ---

void TGrowth::MetabolicGene(unsigned char d) {
  // Each sub-gene's value digits pass through its own chain of sub-modes.
  switch (ctx.subGeneMode) {
    case 0:
      if (d == GENE_END) EndGene();
      else ctx.subGeneMode = d;
      break;
    case 1: BeginValue(d, 10); break;
    case 10: MoreValue(d, 11); break;
    // The value must be complete before it is applied. Digits 1, 2, 5, 0 build 2, 25 and 250, and
    // ApplyMetabolic then takes 10 * 250 = 2500 for metabDiv.
    case 11: MoreValue(d, 0); ApplyMetabolic(1); break;
    case 2: BeginValue(d, 12); break;
    case 12: MoreValue(d, 13); break;
    case 13: MoreValue(d, 0); ApplyMetabolic(2); break;
    // These sub-genes hold two digits and wait for the second in mode 14..19: sub-gene 4 waits in
    // 15, and 15 - 11 gives 4 back.
    case 3: case 4: case 5: case 6: case 7: case 8:
      BeginValue(d, static_cast<unsigned char>(ctx.subGeneMode + 11));
      break;
    case 14: case 15: case 16: case 17: case 18: case 19: {
      // Taken before MoreValue, which resets the sub-mode to 0.
      unsigned char subGene = static_cast<unsigned char>(ctx.subGeneMode - 11);
      MoreValue(d, 0);
      ApplyMetabolic(subGene);
      break;
    }
    default: break;
  }
}

void TGrowth::ApplyMetabolic(unsigned char subGene) {
  const int v = ctx.value;
  switch (subGene) {
    case 1: SetOrAverage(org.metabDiv, 10 * v); break;
    case 2: SetOrAverage(org.metabChild, 10 * v); break;
    case 3: SetOrAverage(org.substitutionFreq, v); break;
    case 4: SetOrAverage(org.insertionFreq, v); break;
    case 5: SetOrAverage(org.deletionFreq, v); break;
    case 6: SetOrAverage(org.crossoverFreq, v); break;
    case 7: SetOrAverage(org.jumpFreq, v); break;
    case 8: SetOrAverage(org.incubationPeriod, v); break;
    default: break;
  }
}

// --- alphabetical genes ---

void TGrowth::AlphabeticalGene(unsigned char d) {
  // A letter is two digits, tens first: 1 then 4 gives code 14, an 'n'. A 9 closes the gene only
  // in the tens place; as second digit it counts, so 1 then 9 is 's'. Tens digits 3..8 are
  // skipped.
  if (ctx.subGeneMode == 0) {
    if (d <= 2) {
      ctx.letterCode = static_cast<unsigned char>(10 * d);
      ctx.subGeneMode = static_cast<unsigned char>(d + 1);
    } else if (d == GENE_END) {
      EndGene();
    }
    return;
  }
  ctx.letterCode = static_cast<unsigned char>(ctx.letterCode + d);
  WriteLetter();
  ctx.subGeneMode = 0;
}

void TGrowth::WriteLetter() {
  // After 20 letters writing wraps round and overwrites the start. The position outlives the gene,
  // so a second naming gene continues where the last one stopped.
  if (ctx.namePosition >= NAME_LETTERS) ctx.namePosition = 0;
  if (ctx.letterCode >= 1 && ctx.letterCode <= LAST_LETTER_CODE) {
    org.name[ctx.namePosition++] = NAME_ALPHABET[ctx.letterCode];
  } else {
    // Code 0 starts a name and 29 ends it; either way the next letter goes first.
    ctx.namePosition = 0;
  }
}

// --- finishing ---

void TGrowth::Finish() {
  // The order matters: motor neurons are marked before idle ones are freed, pruning settles before
  // anything is freed, and the body is complete before it is laid out.
  ORVEL_ASSERT_TEXT(org.pSkeleton != nullptr, "pSkeleton!=NULL");
  LoopBackAxonsAndDendrites();
  MarkMotorNeurons();
  // This ends because a pass that reports a change has cleared at least one hasOutput, and no pass
  // sets one.
  while (PruneOnce()) {
  }
  FreeIdleNeurons();
  if (HoldsPlaceholder(*org.pSkeleton)) org.pSkeleton->append(SEG_SKIN);
  org.pSkeleton->AppearRealligned();
  FillInDefaults();
}

void TGrowth::LoopBackAxonsAndDendrites() {
  for (int n = 1; n <= MAX_NEURON; ++n) {
    TNeuron* neuron = org.NeuronAt(n);
    if (!neuron) continue;
    // A nonzero number just means "connected" here; it is replaced by the neuron's own, while 0
    // stays unconnected.
    if (neuron->axon[0].recipient != 0) neuron->axon[0].recipient = static_cast<int16_t>(n);
    if (neuron->dendrite[0].monitored != 0) neuron->dendrite[0].monitored = static_cast<int16_t>(n);
  }
}

void TGrowth::MarkMotorNeurons() {
  for (int n = 1; n <= LAST_NONVISUAL_NEURON; ++n) {
    TNeuron* neuron = org.NeuronAt(n);
    if (neuron && IsMotorNeuron(n)) neuron->hasOutput = 1;
  }
}

/// One pruning pass over the visual neurons; true when some neuron lost its output, so that
/// the neurons feeding it must be looked at again.
bool TGrowth::PruneOnce() {
  bool changed = false;
  for (int n = FIRST_EYE_NEURON; n <= MAX_NEURON; ++n) {
    TNeuron* neuron = org.NeuronAt(n);
    if (!neuron || !neuron->hasOutput || neuron->isMonitored) continue;
    bool feedsSomething = false;
    // Axon 0 is left out because it loops back to its own neuron, which would then keep itself
    // alive.
    for (int i = 1; i < NUM_AXONS && !feedsSomething; ++i) {
      const int r = neuron->axon[i].recipient;
      const TNeuron* target = r >= 1 && r <= MAX_NEURON ? org.NeuronAt(r) : nullptr;
      // If 130 feeds 150 and 150 feeds nothing, the first pass still sees 150 with output and
      // keeps 130, then clears 150; the second pass clears 130.
      feedsSomething = target && (r <= LAST_NONVISUAL_NEURON || target->hasOutput || target->isMonitored);
    }
    if (!feedsSomething) {
      neuron->hasOutput = 0;
      changed = true;
    }
  }
  return changed;
}

void TGrowth::FreeIdleNeurons() {
  // Neurons 0..19 stay: the generic neuron and the motor neurons every body has.
  for (int n = 20; n <= MAX_NEURON; ++n) {
    const TNeuron* neuron = org.NeuronAt(n);
    // Being monitored is enough to stay, even if the neuron that watches is itself freed.
    if (neuron && !neuron->hasOutput && !neuron->isMonitored) org.pNeuron->Free(n);
  }
  // A grown brain keeps a few dozen neurons of 401: hold just those.
  org.pNeuron->Compact();
}

void TGrowth::FillInDefaults() {
  TWorld& world = *org.pWorld;
  // Defaults come after the whole genome, since SetOrAverage would otherwise blend genome values
  // into them.
  DefaultIfZero(org.metabDiv, DEFAULT_METAB_SHARE, RANDOM_METAB_SHARE, world);
  DefaultIfZero(org.metabChild, DEFAULT_METAB_SHARE, RANDOM_METAB_SHARE, world);
  DefaultIfZero(org.substitutionFreq, DEFAULT_SUBSTITUTION, RANDOM_GENETIC_PARAMETER, world);
  DefaultIfZero(org.deletionFreq, DEFAULT_DELETION, RANDOM_GENETIC_PARAMETER, world);
  DefaultIfZero(org.insertionFreq, DEFAULT_INSERTION, RANDOM_GENETIC_PARAMETER, world);
  DefaultIfZero(org.jumpFreq, DEFAULT_JUMP, RANDOM_GENETIC_PARAMETER, world);
  DefaultIfZero(org.crossoverFreq, DEFAULT_CROSSOVER, RANDOM_GENETIC_PARAMETER, world);
  DefaultIfZero(org.incubationPeriod, DEFAULT_INCUBATION, RANDOM_GENETIC_PARAMETER, world);
}
