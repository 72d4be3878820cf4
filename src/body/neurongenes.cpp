// Genes that shape single neurons: general-neuron, visual-neuron and current-neuron genes.
#include <algorithm>

#include "body/grow.h"
#include "sim/org.h"
#include "sim/world.h"

namespace {

/// What a digit of a visual- or general-neuron gene completes.
enum class TItem {
  // NONE means the digit only moved the state on. RECIPIENT_BEGUN comes at the first of the three
  // recipient digits, RECIPIENT at the last.
  NONE, RESTORE, THRESHOLD, DRIFT, POST_FIRE, SENSITIVITY, FLUX, NUMBER,
  AXON_NUMBER, AXON_TYPE, RECIPIENT_BEGUN, RECIPIENT, EFFECT,
  DENDRITE_NUMBER, DENDRITE_TYPE, MONITORED, RESPONSE, END
};

// Dendrite types by type digit 0..9; the two gene types read 0 and 9 differently.
constexpr unsigned char GENERAL_DENDRITE_TYPE[10] = {1, 1, 2, 3, 4, 1, 2, 3, 4, 4};
// Digits 5..8 repeat types 1..4 in both tables; here 0 gives 4 and 9 gives 1, the reverse of the
// general table.
constexpr unsigned char VISUAL_DENDRITE_TYPE[10] = {4, 1, 2, 3, 4, 1, 2, 3, 4, 1};

/// Steps the grammar shared by visual- and general-neuron genes. The neuron number sub-gene
/// has 2 digits in visual genes and 3 in general ones (`longNumber`).
TItem StepNeuronGene(unsigned char& sub, int& value, unsigned char d, bool longNumber) {
  // `begin` starts a number with its first digit and `more` appends one, reporting `done`. The
  // caller must use `value` as soon as an item is returned, because the next number overwrites it.
  auto begin = [&](unsigned char next) { value = d; sub = next; return TItem::NONE; };
  auto more = [&](unsigned char next, TItem done) { value = value * 10 + d; sub = next; return done; };
  switch (sub) {
    case 0:
      if (d == GENE_END) return TItem::END;
      // Sub-gene 0 moves to state 10, since state 0 already means "between sub-genes".
      sub = d == 0 ? 10 : d;
      return TItem::NONE;
    case 10: return begin(11);
    case 11: return more(0, TItem::RESTORE);
    case 1: return begin(12);
    case 12: return more(0, TItem::THRESHOLD);
    // One digit maps to the odd numbers -9..9: 0 gives -9, 4 gives -1, 9 gives 9. A drift of 0
    // cannot be written directly.
    case 2: value = 2 * d - 9; sub = 0; return TItem::DRIFT;
    case 3: return begin(14);
    // Negated only once both digits are in, so 5, 0 gives -50.
    case 14: more(0, TItem::NONE); value = -value; return TItem::POST_FIRE;
    case 4: return begin(15);
    case 15: return more(0, TItem::SENSITIVITY);
    // In a general gene 5, 1, 5, 0 selects neuron 150; in a visual gene 5, 0, 7 selects template 7
    // and the next digit opens a new sub-gene.
    case 5: return begin(longNumber ? 17 : 16);
    case 16: return more(0, TItem::NUMBER);
    case 17: return more(18, TItem::NONE);
    case 18: return more(0, TItem::NUMBER);
    // An axon reads as number, type, three recipient digits and two effect digits. For 6 1 1 002
    // 99 the items are axon 1, type 1, recipient begun, recipient 2 and effect 99, after which the
    // state is 0 again.
    case 6: begin(19); return TItem::AXON_NUMBER;
    case 19: begin(20); return TItem::AXON_TYPE;
    case 20: begin(21); return TItem::RECIPIENT_BEGUN;
    case 21: return more(22, TItem::NONE);
    case 22: return more(23, TItem::RECIPIENT);
    case 23: return begin(24);
    case 24: return more(0, TItem::EFFECT);
    case 7: return begin(25);
    case 25: return more(0, TItem::FLUX);
    // Dendrites have the same layout as axons, but report nothing at the first digit of the
    // monitored neuron.
    case 8: begin(26); return TItem::DENDRITE_NUMBER;
    case 26: begin(27); return TItem::DENDRITE_TYPE;
    case 27: return begin(28);
    case 28: return more(29, TItem::NONE);
    case 29: return more(30, TItem::MONITORED);
    case 30: return begin(31);
    case 31: return more(0, TItem::RESPONSE);
    default: return TItem::NONE;
  }
}

/// Averages a soma value into its field; false when `item` is not a soma value.
bool AverageSomaValue(TNeuron& n, TItem item, int v) {
  // The values have at most two digits, so they fit the one-byte fields. Sensitivity goes to the
  // base value, which is the one neuron assignment copies from.
  switch (item) {
    case TItem::RESTORE: n.restoreTendency = static_cast<unsigned char>(Average(n.restoreTendency, v)); return true;
    case TItem::THRESHOLD: n.threshold = static_cast<signed char>(Average(n.threshold, v)); return true;
    case TItem::DRIFT: n.drift = static_cast<signed char>(Average(n.drift, v)); return true;
    case TItem::POST_FIRE: n.postFireChange = static_cast<signed char>(Average(n.postFireChange, v)); return true;
    case TItem::SENSITIVITY: n.baseSensitivity = static_cast<unsigned char>(Average(n.baseSensitivity, v)); return true;
    case TItem::FLUX: n.flux = static_cast<signed char>(Average(n.flux, v)); return true;
    default: return false;
  }
}

// Blends the six genetic soma values and leaves connections and current activity alone.
void AverageSoma(TNeuron& to, const TNeuron& from) {
  to.threshold = static_cast<signed char>(Average(to.threshold, from.threshold));
  to.baseSensitivity = static_cast<unsigned char>(Average(to.baseSensitivity, from.baseSensitivity));
  to.flux = static_cast<signed char>(Average(to.flux, from.flux));
  to.postFireChange = static_cast<signed char>(Average(to.postFireChange, from.postFireChange));
  to.drift = static_cast<signed char>(Average(to.drift, from.drift));
  to.restoreTendency = static_cast<unsigned char>(Average(to.restoreTendency, from.restoreTendency));
}

void AssignSoma(TNeuron& to, const TNeuron& from) {
  to.threshold = from.threshold;
  to.baseSensitivity = from.baseSensitivity;
  to.flux = from.flux;
  to.postFireChange = from.postFireChange;
  to.drift = from.drift;
  to.restoreTendency = from.restoreTendency;
}

unsigned char AxonType(int digit) { return static_cast<unsigned char>(digit == 0 ? 1 : digit); }

bool IsInhibitory(unsigned char type) { return type == 3 || type == 4; }

// The sign comes from the type, so the type must be set before the strength; the grammar delivers
// them in that order. A strength of 40 becomes -40 for type 3 or 4.
signed char Strength(int v, unsigned char type) { return static_cast<signed char>(IsInhibitory(type) ? -v : v); }

}  // namespace

TNeuron* TGrowth::Current() { return org.NeuronAt(ctx.currentNeuron); }

// Three digits can say up to 999, but the brain ends at 400; a larger number is replaced by a
// random draw, not cut to 400.
int TGrowth::LimitNeuron(int n) { return n > MAX_NEURON ? org.pWorld->R(MAX_NEURON) : n; }

// --- general-neuron genes ---

void TGrowth::GeneralNeuronGene(unsigned char d) {
  // Current-neuron genes move this number by steps and can leave it above 400, so it is brought
  // into range before use.
  if (ctx.currentNeuron < 0) ctx.currentNeuron = 0;
  if (ctx.currentNeuron > MAX_NEURON) ctx.currentNeuron = static_cast<int16_t>(org.pWorld->R(MAX_NEURON));

  const TItem item = StepNeuronGene(ctx.subGeneMode, ctx.value, d, true);
  if (item == TItem::END) {
    EndGene();
    if (ctx.currentNeuron == 0) SpreadGenericSoma();
    return;
  }
  // Handled before the lookup below, so the values that follow go to the newly chosen neuron.
  if (item == TItem::NUMBER) {
    ctx.currentNeuron = static_cast<int16_t>(LimitNeuron(ctx.value));
    return;
  }
  TNeuron* n = Current();
  // A freed slot ignores the value, but the grammar has already consumed the digit, so reading
  // stays in step.
  if (!n || AverageSomaValue(*n, item, ctx.value)) return;

  TAxon& axon = n->axon[ctx.axonNumber];
  TDendrite& dendrite = n->dendrite[ctx.dendriteNumber];
  switch (item) {
    case TItem::AXON_NUMBER: ctx.axonNumber = static_cast<unsigned char>(ctx.value); break;
    case TItem::AXON_TYPE: axon.type = AxonType(ctx.value); break;
    case TItem::RECIPIENT: {
      // A recipient of 0 keeps whatever the axon was wired to before.
      const int r = LimitNeuron(ctx.value);
      if (r > 0) {
        axon.recipient = static_cast<int16_t>(r);
        // Axon 0 does not count as output, since Finish turns it back on its own neuron.
        if (ctx.axonNumber >= 1) n->hasOutput = 1;
      }
      break;
    }
    case TItem::EFFECT: axon.effect = axon.baseEffect = Strength(ctx.value, axon.type); break;
    case TItem::DENDRITE_NUMBER: ctx.dendriteNumber = static_cast<unsigned char>(ctx.value); break;
    case TItem::DENDRITE_TYPE: dendrite.type = GENERAL_DENDRITE_TYPE[ctx.value]; break;
    case TItem::MONITORED: {
      const int m = LimitNeuron(ctx.value);
      dendrite.monitored = static_cast<int16_t>(m);
      // The mark is set on the watched neuron because pruning looks there, not at the watcher,
      // when it decides what to keep.
      if (TNeuron* watched = org.NeuronAt(m)) watched->isMonitored = 1;
      break;
    }
    case TItem::RESPONSE:
      dendrite.response = Strength(ctx.value, dendrite.type);
      n->hasDendrites = 1;
      break;
    default: break;
  }
}

/// A gene that ends on the generic neuron hands its soma values to the whole brain.
void TGrowth::SpreadGenericSoma() {
  const TNeuron* generic = org.NeuronAt(0);
  if (!generic) return;
  for (int n = 1; n <= MAX_NEURON; ++n) {
    // Averaging, not assigning, keeps part of what earlier genes gave each neuron; another gene
    // ending on neuron 0 blends again.
    if (TNeuron* neuron = org.NeuronAt(n)) AverageSoma(*neuron, *generic);
  }
}

// --- visual-neuron genes ---

void TGrowth::VisualNeuronGene(unsigned char d) {
  ctx.visualNeuron = std::min<unsigned char>(ctx.visualNeuron, LAST_VISUAL_TEMPLATE);

  const TItem item = StepNeuronGene(ctx.subGeneMode, ctx.value, d, false);
  TNeuron& t = ctx.templates[ctx.visualNeuron];
  if (item == TItem::END) {
    EndGene();
    StampTemplates();
    return;
  }
  if (AverageSomaValue(t, item, ctx.value)) return;

  TAxon& axon = t.axon[ctx.axonNumber];
  TDendrite& dendrite = t.dendrite[ctx.dendriteNumber];
  switch (item) {
    case TItem::NUMBER:
      // Two digits can say up to 99; numbers above 25 all select template 25, with no random draw
      // as for neuron numbers.
      ctx.visualNeuron = static_cast<unsigned char>(std::min(ctx.value, LAST_VISUAL_TEMPLATE));
      break;
    case TItem::AXON_NUMBER: ctx.axonNumber = static_cast<unsigned char>(ctx.value); break;
    case TItem::AXON_TYPE: axon.type = AxonType(ctx.value); break;
    case TItem::RECIPIENT_BEGUN:
      if (ctx.axonNumber >= 1) t.hasOutput = 1;
      break;
    case TItem::RECIPIENT: axon.recipient = static_cast<int16_t>(LimitNeuron(ctx.value)); break;
    case TItem::EFFECT: axon.effect = axon.baseEffect = Strength(ctx.value, axon.type); break;
    case TItem::DENDRITE_NUMBER: ctx.dendriteNumber = static_cast<unsigned char>(ctx.value); break;
    case TItem::DENDRITE_TYPE: dendrite.type = VISUAL_DENDRITE_TYPE[ctx.value]; break;
    case TItem::MONITORED: {
      const int m = LimitNeuron(ctx.value);
      dendrite.monitored = static_cast<int16_t>(m);
      if (TNeuron* watched = org.NeuronAt(m)) watched->isMonitored = 1;
      break;
    }
    case TItem::RESPONSE: dendrite.response = Strength(ctx.value, dendrite.type); break;
    default: break;
  }
}

/// Templates are written for eye 1 facing East; every eye and direction gets its turned copy.
void TGrowth::StampTemplates() {
  // Template 0 has no position in an eye, so a gene ending on it blends soma values into the
  // visual neurons and stamps nothing.
  if (ctx.visualNeuron == 0) {
    AverageTemplateZeroIntoVisuals();
    return;
  }
  // All 25 templates are stamped again, not just the one the gene changed, so soma values blended
  // in earlier from template 0 are overwritten.
  for (int v = 1; v <= LAST_VISUAL_TEMPLATE; ++v) {
    for (int e = 1; e <= ctx.eyeCount; ++e) {
      for (int dir = RIGHT; dir <= UP; ++dir) {
        // Eye 1, direction 2, v 1 gives 100 + 50 + 1 - 50 = 101, the first visual neuron; eye 2,
        // direction 3, v 7 gives 200 + 75 + 7 - 50 = 232. NeuralContextOf is the inverse.
        const int n = NEURONS_PER_EYE * e + NEURONS_PER_SEGMENT * dir + v - 2 * NEURONS_PER_SEGMENT;
        // A fourth eye would start at 401, past the last slot, so further eyes get no neurons.
        if (n > MAX_NEURON) break;
        StampTemplate(v, n);
      }
    }
  }
}

void TGrowth::StampTemplate(int v, int n) {
  TNeuron* neuron = org.NeuronAt(n);
  if (!neuron) return;
  const TNeuron& t = ctx.templates[v];
  // The neuron the template was written for: eye 1 facing East, so template 7 stands for neuron
  // 107. Its connections are turned relative to this number.
  const int model = FIRST_EYE_NEURON - 1 + v;
  AssignSoma(*neuron, t);
  for (int i = 0; i < NUM_AXONS; ++i) {
    const TAxon& from = t.axon[i];
    // An unconnected template axon leaves the neuron's own axon as it was, so wiring from other
    // genes survives.
    if (from.recipient == 0) continue;
    TAxon& to = neuron->axon[i];
    to.type = from.type;
    to.effect = to.baseEffect = from.baseEffect;
    to.recipient = static_cast<int16_t>(org.WhateverIsToCAsBIsToA(model, from.recipient, n));
    if (i >= 1) neuron->hasOutput = 1;
  }
  for (int k = 0; k < NUM_DENDRITES; ++k) {
    const TDendrite& from = t.dendrite[k];
    if (from.monitored == 0) continue;
    TDendrite& to = neuron->dendrite[k];
    neuron->hasDendrites = 1;
    to.type = from.type;
    to.response = from.response;
    to.monitored = static_cast<int16_t>(org.WhateverIsToCAsBIsToA(model, from.monitored, n));
    // Marks the turned target, which for other eyes and directions is not the number written in
    // the template.
    if (TNeuron* watched = org.NeuronAt(to.monitored)) watched->isMonitored = 1;
  }
}

void TGrowth::AverageTemplateZeroIntoVisuals() {
  // The end is exclusive: one eye gives 201, so 101..200 are blended; with no eyes it is 101 and
  // the loop does nothing. The cap keeps four or more eyes within the brain.
  const int end = std::min(NEURONS_PER_EYE * ctx.eyeCount + FIRST_EYE_NEURON, MAX_NEURON + 1);
  for (int n = FIRST_EYE_NEURON; n < end; ++n) {
    if (TNeuron* neuron = org.NeuronAt(n)) AverageSoma(*neuron, ctx.templates[0]);
  }
}

// --- current-neuron genes ---

void TGrowth::CurrentNeuronGene(unsigned char d) {
  int16_t& c = ctx.currentNeuron;
  // After a 6 the next digit picks a copy whatever its value, so a 9 here does not close the gene.
  if (ctx.subGeneMode == 6) {
    CopyNeighbour(d);
    ctx.subGeneMode = 0;
    return;
  }
  switch (d) {
    // The big steps back stop at 0, so from 30 this gives 0. Single steps back may go below 0 and
    // are corrected when the gene closes.
    case 0: c = static_cast<int16_t>(std::max(c - 100, 0)); break;
    case 1: c = static_cast<int16_t>(std::max(c - NEURONS_PER_SEGMENT, 0)); break;
    case 2: c = static_cast<int16_t>(c - 1); break;
    case 3: c = static_cast<int16_t>(c + 100); break;
    case 4: c = static_cast<int16_t>(c + NEURONS_PER_SEGMENT); break;
    case 5: c = static_cast<int16_t>(c + 1); break;
    case 6: ctx.subGeneMode = 6; break;
    // The first number is copied from and the second written to: 7 pulls the source neuron into
    // the current one, 8 pushes the current one out to the target.
    case 7: org.NeuroCopy(ctx.sourceNeuron, c, 1, 1, 0); break;
    case 8: org.NeuroCopy(c, ctx.targetNeuron, 1, 1, 0); break;
    default:
      if (c < 0) c = 0;
      EndGene();
      break;
  }
}

/// Neighbours follow the 25-wide layout of neuron numbers: right/left are +-1, down/up +-25.
void TGrowth::CopyNeighbour(unsigned char how) {
  const int c = ctx.currentNeuron;
  // Digits 0..3 copy the current neuron out to a neighbour and 4..7 copy that neighbour in: from
  // 130, a 1 writes 155 and a 5 reads 155. The current number itself does not move.
  switch (how) {
    case 0: org.NeuroCopy(c, c + 1, 1, 1, 0); break;
    case 1: org.NeuroCopy(c, c + NEURONS_PER_SEGMENT, 1, 1, 0); break;
    case 2: org.NeuroCopy(c, c - 1, 1, 1, 0); break;
    case 3: org.NeuroCopy(c, c - NEURONS_PER_SEGMENT, 1, 1, 0); break;
    case 4: org.NeuroCopy(c + 1, c, 1, 1, 0); break;
    case 5: org.NeuroCopy(c + NEURONS_PER_SEGMENT, c, 1, 1, 0); break;
    case 6: org.NeuroCopy(c - 1, c, 1, 1, 0); break;
    case 7: org.NeuroCopy(c - NEURONS_PER_SEGMENT, c, 1, 1, 0); break;
    // 8 makes the current neuron the generic one, and 9 copies the generic neuron back over the
    // current one.
    case 8: org.NeuroCopy(c, 0, 1, 1, 0); break;
    default: org.NeuroCopy(0, c, 1, 1, 0); break;
  }
}
