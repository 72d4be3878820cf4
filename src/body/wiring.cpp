// Wiring many neurons at once: the neural analogy, neuron copies, connection patterns,
// and the multi-connect and neurocopy genes that drive them.
#include <algorithm>
#include <cstdlib>

#include "body/grow.h"
#include "sim/errors.h"
#include "sim/org.h"

namespace {

// The movement neurons carry the same numbers as the headings, which lets the analogy rotate them
// as directions.
bool IsMovementNeuron(int n) { return n >= RIGHT && n <= UP; }

/// Wraps a computed heading back into East..North.
int WrapDirection(int d) {
  // With both directions and the heading in 2..5, sums run from -1 to 8, so one correction by 4 is
  // enough: 8 becomes 4 and -1 becomes 3.
  if (d > UP) d -= 4;
  if (d < RIGHT) d += 4;
  return d;
}

/// Whether position p (1..100 within a block of four 25-neuron segments) passes the segment choice.
bool SegmentAccepts(unsigned char segments, int p) {
  // Positions 1..25 give quarter 1, 26..50 quarter 2, and so on. Choices 5 and 6 take the first
  // and last halves, 7 and 8 the odd and even quarters.
  const int quarter = (p - 1) / NEURONS_PER_SEGMENT + 1;
  switch (segments) {
    case 0: case 9: return true;
    case 1: case 2: case 3: case 4: return quarter == segments;
    case 5: return quarter <= 2;
    case 6: return quarter >= 3;
    case 7: return quarter % 2 == 1;
    case 8: return quarter % 2 == 0;
    default: return false;
  }
}

// The meaning of recipient depends on the rule: a distance for forwards and backwards, a neuron
// number for the other two. The result may fall outside the brain, and an unknown rule gives 0;
// ApplyConnections drops both.
int RuleRecipient(TOrganism& org, unsigned char rule, int start, int n, int recipient) {
  switch (rule) {
    case RULE_FORWARDS: return n + recipient;
    case RULE_BACKWARDS: return n - recipient;
    case RULE_SPECIFIC: return recipient;
    case RULE_EQUIVALENT: return org.WhateverIsToCAsBIsToA(start, recipient, n);
    default: return 0;
  }
}

bool InBrain(int n) { return n >= 0 && n <= MAX_NEURON; }

template <typename T>
T Averaged(T to, T from) { return static_cast<T>(Average(to, from)); }

void CopySoma(TNeuron& to, const TNeuron& from, bool literal) {
  if (literal) {
    to.excitation = from.excitation;
    to.baseSensitivity = from.baseSensitivity;
    to.drift = from.drift;
    to.threshold = from.threshold;
    to.postFireChange = from.postFireChange;
    to.flux = from.flux;
    to.restoreTendency = from.restoreTendency;
  } else {
    to.excitation = Averaged(to.excitation, from.excitation);
    to.baseSensitivity = Averaged(to.baseSensitivity, from.baseSensitivity);
    to.drift = Averaged(to.drift, from.drift);
    to.threshold = Averaged(to.threshold, from.threshold);
    to.postFireChange = Averaged(to.postFireChange, from.postFireChange);
    to.flux = Averaged(to.flux, from.flux);
    to.restoreTendency = Averaged(to.restoreTendency, from.restoreTendency);
  }
  // Working sensitivity restarts from the base in both modes, so the source's momentary value is
  // not carried over.
  to.sensitivity = to.baseSensitivity;
}

}  // namespace

void TOrganism::EstablishNeuralContext(int n, unsigned char& eye, unsigned char& direction, int& v) const {
  NeuralContextOf(n, eye, direction, v);
}

int TOrganism::WhateverIsToCAsBIsToA(int a, int b, int c) const {
  // Zero marks an unused connection and must stay zero, or the copy would gain a link its source
  // lacks.
  if (b == 0) return 0;
  if (a == c) return b;
  unsigned char eyeA = 0, eyeB = 0, eyeC = 0, dirA = 0, dirB = 0, dirC = 0;
  int vA = 0, vB = 0, vC = 0;
  EstablishNeuralContext(a, eyeA, dirA, vA);
  EstablishNeuralContext(b, eyeB, dirB, vB);
  EstablishNeuralContext(c, eyeC, dirC, vC);

  // Moving East for an East-facing neuron is moving South for a South-facing one.
  if (IsMovementNeuron(b)) return dirA && dirC ? WrapDirection(b - dirA + dirC) : b;
  // All three neurons must belong to an eye. The eye and direction shifts from a to c are applied
  // to b, while the place within the segment comes from b alone. Eyes 1, 2 and 3 for a, b and c
  // give eye 4, which can lie past the last neuron, hence the clamp.
  if (eyeA >= 1 && eyeB >= 1 && eyeC >= 1) {
    const int eye = eyeB - eyeA + eyeC;
    const int direction = WrapDirection(dirB - dirA + dirC);
    // Directions start at 2, so two segments are subtracted to make the first direction add
    // nothing.
    const int n = NEURONS_PER_EYE * eye + NEURONS_PER_SEGMENT * direction + vB - 2 * NEURONS_PER_SEGMENT;
    return std::clamp(n, 1, MAX_NEURON);
  }
  // Other motor and sensory neurons belong to the whole body, not to one eye or direction.
  return b;
}

void TOrganism::NeuroCopy(int from, int to, int soma, int axdend, int literal) {
  if (!hasBrain || !pNeuron) throw TTextError("NeuroCopy called without a brain... ");
  if (!InBrain(from) || !InBrain(to)) return;
  TNeuron* source = NeuronAt(from);
  TNeuron* target = NeuronAt(to);
  if (!source || !target) return;

  if (soma) CopySoma(*target, *source, literal);
  if (!axdend) return;
  for (int i = 0; i < NUM_AXONS; ++i) {
    const TAxon& ax = source->axon[i];
    // A non-literal copy keeps the relation rather than the number: the new recipient is to the
    // target what the old one was to the source.
    const int r = literal ? ax.recipient : WhateverIsToCAsBIsToA(from, ax.recipient, to);
    TAxon& copy = target->axon[i];
    copy.recipient = static_cast<int16_t>(r);
    copy.type = ax.type;
    // Both effects start from the source's base, so a change in its current effect is not
    // inherited.
    copy.effect = copy.baseEffect = ax.baseEffect;
    // The flag is only ever raised here; copying empty axons does not clear it.
    if (r != 0) target->hasOutput = 1;
  }
  for (int j = 0; j < NUM_DENDRITES; ++j) {
    const TDendrite& den = source->dendrite[j];
    const int m = literal ? den.monitored : WhateverIsToCAsBIsToA(from, den.monitored, to);
    TDendrite& copy = target->dendrite[j];
    copy.monitored = static_cast<int16_t>(m);
    copy.type = den.type;
    copy.response = den.response;
    if (m != 0) target->hasDendrites = 1;
  }
}

void TOrganism::NeuroCopy(int from, int to, int soma, int axdend, int literal, int start, int end, int how) {
  switch (how) {
    case COPY_TO_TARGET:
      NeuroCopy(from, to, soma, axdend, literal);
      break;
    case COPY_TO_RANGE:
      // Targets outside the brain are skipped one by one in the single copy, and a start above end
      // copies nothing.
      for (int t = start; t <= end; ++t) NeuroCopy(from, t, soma, axdend, literal);
      break;
    case COPY_IN_SEGMENTS:
      // Source and target advance together and both must stay in range. From 101 to 201 with range
      // 101..300, four copies are made before the target reaches 301.
      for (int s = from, t = to; s >= start && s <= end && t >= start && t <= end;
           s += NEURONS_PER_SEGMENT, t += NEURONS_PER_SEGMENT) {
        NeuroCopy(s, t, soma, axdend, literal);
      }
      break;
    default:
      break;
  }
}

void TOrganism::ApplyConnections(int start, int end, unsigned char segments, int recipient, unsigned char axon,
                                 unsigned char type, int effect, unsigned char rule) {
  if (start > end) std::swap(start, end);
  start = std::max(start, 1);
  end = std::min(end, MAX_NEURON);
  // Axon 0 loops back to its own neuron after growth, so patterns never use it.
  const int a = axon == 0 || axon >= NUM_AXONS ? 1 : axon;
  const int strength = std::min(std::abs(effect), MAX_AXON_EFFECT);
  // The axon type alone decides the sign: effect -5 becomes 5 for type 1 and -5 for type 3.
  const signed char e = static_cast<signed char>(type == 3 || type == 4 ? -strength : strength);

  // The stride visits the same place in successive segments: a start of 101 leads to 126, 151 and
  // 176.
  for (int n = start; n <= end; n += NEURONS_PER_SEGMENT) {
    int p = n % 100;
    // Neuron 200 is the last of its block; left at 0 it would count as part of the first quarter
    // instead of the fourth.
    if (p == 0) p = 100;
    if (!SegmentAccepts(segments, p)) continue;
    const int h = RuleRecipient(*this, rule, start, n, recipient);
    if (h < 1 || h > MAX_NEURON) continue;
    TNeuron* neuron = NeuronAt(n);
    if (!neuron) continue;
    TAxon& ax = neuron->axon[a];
    ax.type = type;
    ax.effect = ax.baseEffect = e;
    ax.recipient = static_cast<int16_t>(h);
    neuron->hasOutput = 1;
  }
}

// --- multi-connect genes ---

void TGrowth::MultiConnectGene(unsigned char d) {
  // Works as a digit-driven state machine: mode 0 expects a command, and other modes take the
  // digits of one setting before returning to 0.
  switch (ctx.subGeneMode) {
    case 0:
      if (d == 0) {
        ctx.recipient = ctx.currentNeuron;
        ctx.connectionRule = RULE_SPECIFIC;
      } else if (d == 8) {
        // Applying does not end the gene, so later digits can alter some settings and apply again.
        org.ApplyConnections(ctx.rangeStart, ctx.rangeEnd, ctx.segmentChoice, ctx.recipient, ctx.connectionAxon,
                             ctx.axonType, ctx.connectionEffect, ctx.connectionRule);
      } else if (d == GENE_END) {
        EndGene();
      } else {
        ctx.subGeneMode = d;
      }
      break;
    // Range: start 3 digits, then end 3 digits.
    case 1: BeginValue(d, 10); break;
    case 10: MoreValue(d, 11); break;
    // The finished number is read only after MoreValue has been given its last digit; the order
    // matters.
    case 11: MoreValue(d, 12); ctx.rangeStart = static_cast<int16_t>(ctx.value); break;
    case 12: BeginValue(d, 13); break;
    case 13: MoreValue(d, 14); break;
    case 14: MoreValue(d, 0); ctx.rangeEnd = static_cast<int16_t>(ctx.value); break;
    case 2: ctx.segmentChoice = d; ctx.subGeneMode = 0; break;
    case 3:
      ctx.connectionRule = d <= 2 ? RULE_FORWARDS : d <= 5 ? RULE_BACKWARDS : d <= 8 ? RULE_SPECIFIC : RULE_EQUIVALENT;
      ctx.subGeneMode = 0;
      break;
    case 4: BeginValue(d, 15); break;
    case 15: MoreValue(d, 16); break;
    case 16: MoreValue(d, 0); ctx.recipient = static_cast<int16_t>(ctx.value); break;
    // The digit is stored unchecked, because ApplyConnections replaces 0 and too large axon
    // numbers by 1.
    case 5: ctx.connectionAxon = d; ctx.subGeneMode = 0; break;
    case 6: ctx.axonType = d; ctx.subGeneMode = 0; break;
    case 7: BeginValue(d, 17); break;
    case 17: MoreValue(d, 0); ctx.connectionEffect = static_cast<int16_t>(ctx.value); break;
    default: break;
  }
}

// --- neurocopy genes ---

void TGrowth::NeurocopyGene(unsigned char d) {
  auto copy = [&](int how) {
    org.NeuroCopy(ctx.sourceNeuron, ctx.targetNeuron, ctx.somaCopying, ctx.axDendCopying, ctx.literalCopying,
                  ctx.rangeStart, ctx.rangeEnd, how);
  };
  switch (ctx.subGeneMode) {
    case 0:
      switch (d) {
        case 0: ctx.somaCopying = !ctx.somaCopying; break;
        case 1: ctx.axDendCopying = !ctx.axDendCopying; break;
        case 2: ctx.literalCopying = !ctx.literalCopying; break;
        case 3: case 4: case 5: ctx.subGeneMode = d; break;
        // The digit itself is passed as the copy mode, and the gene stays open for further copies.
        case 6: case 7: case 8: copy(d); break;
        default:
          // Any remaining digit makes a last single copy before closing. The three switches are
          // then set back to true, so toggles made here do not leak into the next neurocopy gene.
          copy(COPY_TO_TARGET);
          ctx.somaCopying = ctx.axDendCopying = ctx.literalCopying = true;
          EndGene();
          break;
      }
      break;
    case 3: BeginValue(d, 10); break;
    case 10: MoreValue(d, 11); break;
    case 11: MoreValue(d, 0); ctx.sourceNeuron = static_cast<int16_t>(ctx.value); break;
    case 4: BeginValue(d, 12); break;
    case 12: MoreValue(d, 13); break;
    case 13: MoreValue(d, 0); ctx.targetNeuron = static_cast<int16_t>(ctx.value); break;
    // Range: start 3 digits, then end 3 digits, shared with the multi-connect genes.
    case 5: BeginValue(d, 14); break;
    case 14: MoreValue(d, 15); break;
    case 15: MoreValue(d, 16); ctx.rangeStart = static_cast<int16_t>(ctx.value); break;
    case 16: BeginValue(d, 17); break;
    case 17: MoreValue(d, 18); break;
    case 18: MoreValue(d, 0); ctx.rangeEnd = static_cast<int16_t>(ctx.value); break;
    default: break;
  }
}
