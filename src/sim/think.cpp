// Thinking and firing: the brain turns inputs into excitation, and firing motor neurons set the
// urges and drives the rest of the moment acts on. This is the hot path of a moment.
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/senses.h"
#include "sim/world.h"

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

bool IsNeuronNumber(int n) { return n >= 1 && n <= MAX_NEURON; }

void AssertSkeleton(const TOrganism& org) {
  ORVEL_ASSERT_TEXT((org.stage == DEAD) || org.pSkeleton, "(stage==DEAD)||pSkeleton");
}

// --- without a brain ---

template <typename Rng>
bool Urge(Rng& rng) { return rng.R(URGE_DRAW) < URGE_CHANCE; }

// Draws exactly RANDOM_URGE_DRAWS values.
template <typename Rng>
void RandomUrges(TOrganism& org, Rng& rng) {
  org.sporeUrge = Urge(rng);
  org.extendUrge = Urge(rng);
  const int r = rng.R(100);
  if (r < 50 && org.friendliness < MAX_FRIENDLINESS) {
    ++org.friendliness;
  } else if (org.friendliness > MIN_FRIENDLINESS) {
    --org.friendliness;
  }
  if (Urge(rng)) org.mateUrge = 1;
}

// --- motor effects ---

// Urges live one moment; blocked (negative) drives persist.
void ClearUrges(TOrganism& org) {
  AssertSkeleton(org);
  org.sporeUrge = 0;
  org.extendUrge = 0;
  org.sprintMode = 0;
  org.pSkeleton->pushing = 0;
  org.dropDigit = -1;
  for (int d = NEURON_STILL; d <= NEURON_NORTH; ++d) {
    if (org.motorDrive[d] > 0) org.motorDrive[d] = 0;
  }
}

void FlexJoint(TOrganism& org, int n) {
  const int jointIndex = (n - FIRST_JOINT_NEURON) / 2;
  ORVEL_ASSERT_TEXT((n - FIRST_JOINT_NEURON) / 2 >= 0, "(n-FIRST_JOINT_NEURON)/2>=0");
  ORVEL_ASSERT_TEXT(jointIndex < MAX_JOINTS, "jointIndex<MAX_JOINTS");
  AssertSkeleton(org);
  // Odd neurons pull headwards (tension down), even ones tailwards.
  org.pSkeleton->AdjustTension(static_cast<unsigned char>(jointIndex), n % 2);
}

void SignalEffect(TOrganism& org, int n) {
  if (n < NEURON_FIRST_SIGNAL_DOWN) {
    unsigned char& level = org.signal[n - NEURON_FIRST_SIGNAL_UP];
    if (level < MAX_SIGNAL) ++level;
  } else {
    unsigned char& level = org.signal[n - NEURON_FIRST_SIGNAL_DOWN];
    if (level > MIN_SIGNAL) --level;
  }
}

void SwitchEffect(TOrganism& org, int n) {
  switch (n) {
    case NEURON_EXTEND: org.extendUrge = 1; break;
    case NEURON_PUSH: AssertSkeleton(org); org.pSkeleton->pushing = 1; break;
    case NEURON_SPORE: org.sporeUrge = 1; break;
    case NEURON_MATE: org.mateUrge = 1; break;
    case NEURON_ANTI_MATE: org.mateUrge = 0; break;
    case NEURON_FRIENDLY: if (org.friendliness < MAX_FRIENDLINESS) ++org.friendliness; break;
    case NEURON_UNFRIENDLY: if (org.friendliness > MIN_FRIENDLINESS) --org.friendliness; break;
    case NEURON_ERASE: org.dropDigit = 0; break;
    default: org.dropDigit = static_cast<signed char>(n - NEURON_ERASE); break;  // 14..19
  }
}

void MotorEffect(TOrganism& org, int n, const TNeuron& neuron) {
  if (n > LAST_JOINT_NEURON || n == NEURON_TASTE) return;
  if (n <= NEURON_NORTH) {
    int16_t& drive = org.motorDrive[n];
    if (drive >= 0) drive = static_cast<int16_t>(drive + neuron.excitation);
  } else if (n <= NEURON_LAST_DROP) {
    SwitchEffect(org, n);
  } else if (n <= NEURON_LAST_SIGNAL_DOWN) {
    SignalEffect(org, n);
  } else if (n >= FIRST_JOINT_NEURON) {
    FlexJoint(org, n);
  }
}

// --- axons ---

template <typename Field>
Field Scaled(Field value, int factor) { return static_cast<Field>(value * factor); }

void Transmit(const TNeuron& from, const TAxon& axon, TNeuron& to) {
  switch (axon.type) {
    case CONN_DIRECT_EXCITATORY:
    case CONN_DIRECT_INHIBITORY:
      to.input = SaturatedInput(to.input + axon.effect);
      break;
    case CONN_MODULATING_EXCITATORY:
    case CONN_MODULATING_INHIBITORY:
      to.sensitivity = static_cast<int16_t>(
          Clamp(to.sensitivity + (axon.effect / 10) * from.sensitivity / 100, MIN_SENSITIVITY, MAX_SENSITIVITY));
      break;
    case AXON_EFFECT: {
      // The factor is taken once, so an axon looping back to its own neuron scales every axon alike.
      const int factor = axon.effect / EFFECT_UNIT;
      for (TAxon& a : to.axon) a.effect = Scaled(a.effect, factor);
      break;
    }
    case AXON_DRIFT: to.drift = Scaled(to.drift, axon.effect / EFFECT_UNIT); break;
    case AXON_FLUX: to.flux = Scaled(to.flux, axon.effect / EFFECT_UNIT); break;
    case AXON_RESTORE: to.restoreTendency = Scaled(to.restoreTendency, axon.effect / EFFECT_UNIT); break;
    default: break;  // threshold axons change nothing
  }
}

// Fires neuron n, which exists in a thinking organism.
void FireNeuron(TOrganism& org, TNeuron* const* slots, int n, TNeuron& neuron) {
  MotorEffect(org, n, neuron);
  neuron.excitation = static_cast<int16_t>(
      Clamp(neuron.excitation + neuron.postFireChange, MIN_EXCITATION, MAX_EXCITATION));
  for (const TAxon& axon : neuron.axon) {
    const int r = axon.recipient;
    if (!IsNeuronNumber(r)) continue;
    if (TNeuron* to = slots[r]) Transmit(neuron, axon, *to);
  }
}

// --- one thinking step ---

template <typename Field>
Field TowardBase(Field value, int base) { return static_cast<Field>(value > base ? value - 1 : value + 1); }

// Current values creep back toward the genetic ones (an equal value still moves up).
void RestoreTendencies(TNeuron& neuron) {
  neuron.sensitivity = TowardBase(neuron.sensitivity, neuron.baseSensitivity);
  neuron.drift = static_cast<signed char>(Clamp(neuron.drift, -MAX_DRIFT, MAX_DRIFT));
  for (TAxon& a : neuron.axon) {
    a.effect = static_cast<signed char>(Clamp(a.effect, -MAX_EFFECT, MAX_EFFECT));
    a.effect = TowardBase(a.effect, a.baseEffect);
  }
}

// The neurons present in slots 1..400, in number order, from the list the brain keeps of them.
// Pruning happens only at growth, so the list holds for a whole Think and spares every pass the
// null slots.
struct TPresent {
  explicit TPresent(TBrain& brain) {
    TNeuron* const* slots = brain.Slots();
    for (int16_t n : brain.Kept()) {
      TNeuron* neuron = slots[n];
      number[count] = n;
      present[count++] = neuron;
      if (neuron->hasDendrites) withDendrites[dendriteCount++] = neuron;
    }
  }

  TNeuron* present[MAX_NEURON];
  int16_t number[MAX_NEURON];
  TNeuron* withDendrites[MAX_NEURON];
  int count = 0;
  int dendriteCount = 0;
};

void UpdateNeuron(TNeuron& neuron, int noise) {
  int e = neuron.excitation + neuron.sensitivity * neuron.input / 100;
  neuron.input = 0;
  e += neuron.drift;
  const int flux = neuron.flux;
  e += TRandom::Scale(noise, flux / 2) - flux / 4;
  neuron.excitation = static_cast<int16_t>(Clamp(e, MIN_EXCITATION, MAX_EXCITATION));
}

// `draws` holds DRAWS_PER_UPDATE values per neuron, whatever its state: its noise, then its
// restoring chance (drawn every step, so the sequence of draws does not depend on the step).
void UpdateNeurons(const TPresent& brain, const int16_t* draws, bool restore) {
  for (int i = 0; i < brain.count; ++i) {
    TNeuron& neuron = *brain.present[i];
    UpdateNeuron(neuron, draws[2 * i]);
    if (restore && neuron.restoreTendency > TRandom::Scale(draws[2 * i + 1], 100)) RestoreTendencies(neuron);
  }
}

void ReadDendrites(TNeuron* const* slots, TNeuron& neuron) {
  for (const TDendrite& d : neuron.dendrite) {
    const int m = d.monitored;
    if (!IsNeuronNumber(m)) continue;
    const TNeuron* watched = slots[m];
    if (!watched) continue;
    const int v = d.response * (watched->excitation + 1) / 100;
    if (d.type == CONN_DIRECT_EXCITATORY || d.type == CONN_DIRECT_INHIBITORY) {
      neuron.input = SaturatedInput(neuron.input + v);
    } else if (d.type == CONN_MODULATING_EXCITATORY || d.type == CONN_MODULATING_INHIBITORY) {
      neuron.sensitivity = static_cast<int16_t>(
          Clamp(neuron.sensitivity + v * neuron.sensitivity / 100, MIN_SENSITIVITY, MAX_SENSITIVITY));
    }
  }
}

void FeedDendrites(TNeuron* const* slots, const TPresent& brain) {
  for (int i = 0; i < brain.dendriteCount; ++i) ReadDendrites(slots, *brain.withDendrites[i]);
}

// In number order, so a firing can change neurons later in the same pass.
void FireAll(TOrganism& org, TNeuron* const* slots, const TPresent& brain) {
  for (int i = 0; i < brain.count; ++i) {
    TNeuron& neuron = *brain.present[i];
    if (neuron.excitation > neuron.threshold) FireNeuron(org, slots, brain.number[i], neuron);
  }
}

void ShowIfWatched(TOrganism& org) {
  if (org.pWorld->pWatchedOrg == &org) org.pWorld->DisplayBrain(org.BrainSlots(), &org);
}

template <typename Rng>
void ThinkWith(TOrganism& org, Rng& rng) {
  if (org.IsDead()) return;
  if (!org.hasBrain || !org.pNeuron) {
    RandomUrges(org, rng);
    return;
  }
  ClearUrges(org);
  TNeuron* const* slots = org.pNeuron->Slots();
  const TPresent brain(*org.pNeuron);
  // Each step's draws come in one block.
  int16_t draws[DRAWS_PER_UPDATE * MAX_NEURON];
  for (int step = 1; step <= THINKING_STEPS; ++step) {
    rng.Fill(draws, DRAWS_PER_UPDATE * brain.count);
    UpdateNeurons(brain, draws, step == 1);
    FeedDendrites(slots, brain);
    ShowIfWatched(org);
    FireAll(org, slots, brain);
    ShowIfWatched(org);
  }
}

}  // namespace

void TOrganism::Think() { ThinkWith(*this, pWorld->Random()); }

void TOrganism::Think(TRandomStream& rng) { ThinkWith(*this, rng); }

uint64_t TOrganism::ThinkingDraws() const {
  if (IsDead()) return 0;
  if (!hasBrain || !pNeuron) return RANDOM_URGE_DRAWS;
  return static_cast<uint64_t>(THINKING_STEPS) * DRAWS_PER_UPDATE * pNeuron->PresentNeurons();
}

void TOrganism::Fire(int n) {
  // Neuron 0 is the generic template: it never fires.
  if (IsDead() || !IsNeuronNumber(n) || !hasBrain || !pNeuron) return;
  if (TNeuron* neuron = NeuronAt(n)) FireNeuron(*this, pNeuron->Slots(), n, *neuron);
}
