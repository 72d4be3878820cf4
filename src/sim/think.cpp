// Thinking and firing: the brain turns inputs into excitation, and firing motor neurons set the
// urges and drives the rest of the moment acts on. This is the hot path of a moment.
#include <algorithm>
#include <iterator>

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

void MotorEffect(TOrganism& org, int n, int excitation) {
  if (n > LAST_JOINT_NEURON || n == NEURON_TASTE) return;
  if (n <= NEURON_NORTH) {
    int16_t& drive = org.motorDrive[n];
    if (drive >= 0) drive = static_cast<int16_t>(drive + excitation);
  } else if (n <= NEURON_LAST_DROP) {
    SwitchEffect(org, n);
  } else if (n <= NEURON_LAST_SIGNAL_DOWN) {
    SignalEffect(org, n);
  } else if (n >= FIRST_JOINT_NEURON) {
    FlexJoint(org, n);
  }
}

// --- the brain laid out for thinking ---

template <typename Field>
Field Scaled(Field value, int factor) { return static_cast<Field>(value * factor); }

template <typename Field>
Field TowardBase(Field value, int base) { return static_cast<Field>(value > base ? value - 1 : value + 1); }

// A brain as thinking reads and writes it: the present neurons of slots 1..400, in number order,
// each field in an array of its own. Gathered from the neurons before thinking and put back
// after, so that the neurons stay the brain for everyone else; in between, the five steps work
// on a few kilobytes instead of a cache line per neuron, and the update runs over plain arrays.
//
// A neuron's axons are looked at only when it first fires: then the ones that can act (to a
// present neuron, of a type with an effect) are taken. Until then, and for the others after,
// nothing reads their effects, so the neuron only notes whether it restored them (which comes
// first, in step 1) and the product of the factors they were scaled by (in 8 bits, as each
// product is kept), and they take both when the brain is put back.
class TThinkingBrain {
 public:
  explicit TThinkingBrain(TOrganism& org) : org(org) { Gather(); }

  int Count() const { return count; }
  int IndexOf(int n) const { return n >= 1 && n <= MAX_NEURON ? indexOf[n] : -1; }

  // Every present neuron's update, with the two values it draws: noise, then the restoring chance.
  void Update(const int16_t* draws, bool restore) {
    for (int i = 0; i < count; ++i) {
      int e = excitation[i] + sensitivity[i] * input[i] / 100;
      e += drift[i];
      const int f = flux[i];
      e += draws[2 * i] * (f / 2) / TRandom::RAND_LIMIT - f / 4;
      excitation[i] = static_cast<int16_t>(e < MIN_EXCITATION ? MIN_EXCITATION : e > MAX_EXCITATION ? MAX_EXCITATION : e);
      input[i] = 0;
    }
    // An update reads only its own neuron, so the restoring may follow the whole pass.
    if (!restore) return;
    for (int i = 0; i < count; ++i) {
      // Current values creep back toward the genetic ones (an equal value still moves up); about
      // half the neurons do, at random, so it is worked out without a branch.
      const bool due = restoreTendency[i] > draws[2 * i + 1] * 100 / TRandom::RAND_LIMIT;
      restored[i] = due;
      const int s = sensitivity[i];
      sensitivity[i] = static_cast<int16_t>(due ? (s > baseSensitivity[i] ? s - 1 : s + 1) : s);
      const int d = drift[i];
      drift[i] = static_cast<signed char>(due ? Clamp(d, -MAX_DRIFT, MAX_DRIFT) : d);
    }
  }

  void FeedDendrites() {
    for (int k = 0; k < readerCount; ++k) {
      const int i = reader[k];
      for (int d = firstDendrite[k]; d < firstDendrite[k + 1]; ++d) {
        const int v = dendriteResponse[d] * (excitation[dendriteFrom[d]] + 1) / 100;
        if (dendriteType[d] == CONN_DIRECT_EXCITATORY || dendriteType[d] == CONN_DIRECT_INHIBITORY) {
          input[i] = SaturatedInput(input[i] + v);
        } else {
          sensitivity[i] = static_cast<int16_t>(
              Clamp(sensitivity[i] + v * sensitivity[i] / 100, MIN_SENSITIVITY, MAX_SENSITIVITY));
        }
      }
    }
  }

  // In number order, so a firing can change neurons later in the same pass.
  void FireAll() {
    for (int i = 0; i < count; ++i) {
      if (excitation[i] > threshold[i]) Fire(i);
    }
  }

  void Fire(int i) {
    MotorEffect(org, number[i], excitation[i]);
    excitation[i] = static_cast<int16_t>(Clamp(excitation[i] + postFireChange[i], MIN_EXCITATION, MAX_EXCITATION));
    if (firstAxon[i] < 0) TakeAxons(i);
    for (int c = firstAxon[i]; c < firstAxon[i] + axonCount[i]; ++c) Transmit(i, c);
  }

  // Puts every field thinking may change back into the neurons.
  void Scatter() const {
    TNeuron* const* slots = org.pNeuron->Slots();
    for (int i = 0; i < count; ++i) {
      TNeuron& n = *slots[number[i]];
      n.excitation = excitation[i];
      n.input = input[i];
      n.sensitivity = sensitivity[i];
      n.drift = drift[i];
      n.flux = flux[i];
      n.restoreTendency = restoreTendency[i];
      if (restored[i] || scale[i] != 1) ApplyToIdleAxons(i, n);
      for (int c = firstAxon[i]; c < firstAxon[i] + axonCount[i]; ++c) n.axon[axonSlot[c]].effect = axonEffect[c];
    }
  }

  // Takes the neurons as they are now, after someone else may have changed them.
  void Gather() {
    const std::vector<int16_t>& kept = org.pNeuron->Kept();
    TNeuron* const* slots = org.pNeuron->Slots();
    std::fill(std::begin(indexOf), std::end(indexOf), int16_t{-1});
    count = static_cast<int>(kept.size());
    for (int i = 0; i < count; ++i) indexOf[kept[static_cast<std::size_t>(i)]] = static_cast<int16_t>(i);
    axons = 0;
    int dendrites = 0;
    readerCount = 0;
    for (int i = 0; i < count; ++i) {
      number[i] = kept[static_cast<std::size_t>(i)];
      const TNeuron& n = *slots[number[i]];
      TakeFields(i, n);
      if (n.hasDendrites) TakeDendrites(i, n, dendrites);
    }
    firstDendrite[readerCount] = static_cast<int16_t>(dendrites);
  }

 private:
  static bool ActsWhenFired(unsigned char type) {
    return type >= CONN_DIRECT_EXCITATORY && type <= AXON_RESTORE && type != AXON_THRESHOLD;
  }
  static bool ActsWhenRead(unsigned char type) {
    return type >= CONN_DIRECT_EXCITATORY && type <= CONN_MODULATING_INHIBITORY;
  }
  static signed char RestoredEffect(signed char effect, signed char base) {
    return TowardBase(static_cast<signed char>(Clamp(effect, -MAX_EFFECT, MAX_EFFECT)), base);
  }

  void TakeFields(int i, const TNeuron& n) {
    excitation[i] = n.excitation;
    input[i] = n.input;
    sensitivity[i] = n.sensitivity;
    drift[i] = n.drift;
    flux[i] = n.flux;
    threshold[i] = n.threshold;
    postFireChange[i] = n.postFireChange;
    baseSensitivity[i] = n.baseSensitivity;
    restoreTendency[i] = n.restoreTendency;
    restored[i] = false;
    scale[i] = 1;
    firstAxon[i] = -1;
    axonCount[i] = 0;
  }

  // The axons of neuron i that can act, with the restoring and scaling they are due so far.
  void TakeAxons(int i) {
    const TNeuron& n = *org.pNeuron->Slots()[number[i]];
    firstAxon[i] = static_cast<int16_t>(axons);
    for (int a = 0; a < NUM_AXONS; ++a) {
      const TAxon& axon = n.axon[a];
      const int to = IndexOf(axon.recipient);
      if (to < 0 || !ActsWhenFired(axon.type)) continue;
      axonSlot[axons] = static_cast<unsigned char>(a);
      axonType[axons] = axon.type;
      axonEffect[axons] = Scaled(restored[i] ? RestoredEffect(axon.effect, axon.baseEffect) : axon.effect, scale[i]);
      axonTo[axons++] = static_cast<int16_t>(to);
    }
    axonCount[i] = static_cast<int16_t>(axons - firstAxon[i]);
  }

  void TakeDendrites(int i, const TNeuron& n, int& dendrites) {
    firstDendrite[readerCount] = static_cast<int16_t>(dendrites);
    reader[readerCount++] = static_cast<int16_t>(i);
    for (const TDendrite& d : n.dendrite) {
      const int from = IndexOf(d.monitored);
      if (from < 0 || !ActsWhenRead(d.type)) continue;
      dendriteType[dendrites] = d.type;
      dendriteResponse[dendrites] = d.response;
      dendriteFrom[dendrites++] = static_cast<int16_t>(from);
    }
  }

  // The axons not taken get the restoring and the scaling they were due (those taken are
  // written over from the taken ones afterwards).
  void ApplyToIdleAxons(int i, TNeuron& n) const {
    for (TAxon& axon : n.axon) {
      if (restored[i]) axon.effect = RestoredEffect(axon.effect, axon.baseEffect);
      axon.effect = Scaled(axon.effect, scale[i]);
    }
  }

  void Transmit(int from, int c) {
    const int to = axonTo[c];
    const int e = axonEffect[c];
    switch (axonType[c]) {
      case CONN_DIRECT_EXCITATORY:
      case CONN_DIRECT_INHIBITORY:
        input[to] = SaturatedInput(input[to] + e);
        break;
      case CONN_MODULATING_EXCITATORY:
      case CONN_MODULATING_INHIBITORY:
        sensitivity[to] = static_cast<int16_t>(
            Clamp(sensitivity[to] + (e / 10) * sensitivity[from] / 100, MIN_SENSITIVITY, MAX_SENSITIVITY));
        break;
      case AXON_EFFECT: {
        // The factor is taken once, so an axon looping back to its own neuron scales every axon alike.
        const int factor = e / EFFECT_UNIT;
        for (int k = firstAxon[to]; k < firstAxon[to] + axonCount[to]; ++k) axonEffect[k] = Scaled(axonEffect[k], factor);
        scale[to] = Scaled(scale[to], factor);
        break;
      }
      case AXON_DRIFT: drift[to] = Scaled(drift[to], e / EFFECT_UNIT); break;
      case AXON_FLUX: flux[to] = Scaled(flux[to], e / EFFECT_UNIT); break;
      default: restoreTendency[to] = Scaled(restoreTendency[to], e / EFFECT_UNIT); break;  // AXON_RESTORE
    }
  }

  TOrganism& org;
  int count = 0;
  int16_t indexOf[BRAIN_SLOTS];
  int16_t number[MAX_NEURON];
  int16_t excitation[MAX_NEURON];
  int16_t input[MAX_NEURON];
  int16_t sensitivity[MAX_NEURON];
  signed char drift[MAX_NEURON];
  signed char flux[MAX_NEURON];
  signed char threshold[MAX_NEURON];
  signed char postFireChange[MAX_NEURON];
  unsigned char baseSensitivity[MAX_NEURON];
  unsigned char restoreTendency[MAX_NEURON];
  bool restored[MAX_NEURON];       // the idle axons are due their restoring
  signed char scale[MAX_NEURON];   // and this product of scaling factors
  // The axons that act of each neuron that fired, in axon order (first -1: not taken yet).
  int axons = 0;
  int16_t firstAxon[MAX_NEURON];
  int16_t axonCount[MAX_NEURON];
  unsigned char axonSlot[MAX_NEURON * NUM_AXONS];
  unsigned char axonType[MAX_NEURON * NUM_AXONS];
  signed char axonEffect[MAX_NEURON * NUM_AXONS];
  int16_t axonTo[MAX_NEURON * NUM_AXONS];
  // The neurons that read dendrites, in number order, and what each reads.
  int readerCount = 0;
  int16_t reader[MAX_NEURON];
  int16_t firstDendrite[MAX_NEURON + 1];
  unsigned char dendriteType[MAX_NEURON * NUM_DENDRITES];
  signed char dendriteResponse[MAX_NEURON * NUM_DENDRITES];
  int16_t dendriteFrom[MAX_NEURON * NUM_DENDRITES];
};

// The watched brain is shown as the neurons hold it, and whatever the display does to them counts.
void ShowIfWatched(TOrganism& org, TThinkingBrain& brain) {
  if (org.pWorld->pWatchedOrg != &org) return;
  brain.Scatter();
  org.pWorld->DisplayBrain(org.BrainSlots(), &org);
  brain.Gather();
}

template <typename Rng>
void ThinkWith(TOrganism& org, Rng& rng) {
  if (org.IsDead()) return;
  if (!org.hasBrain || !org.pNeuron) {
    RandomUrges(org, rng);
    return;
  }
  ClearUrges(org);
  TThinkingBrain brain(org);
  // Each step's draws are taken in one block.
  int16_t draws[DRAWS_PER_UPDATE * MAX_NEURON];
  for (int step = 1; step <= THINKING_STEPS; ++step) {
    rng.Fill(draws, DRAWS_PER_UPDATE * brain.Count());
    brain.Update(draws, step == 1);
    brain.FeedDendrites();
    ShowIfWatched(org, brain);
    brain.FireAll();
    ShowIfWatched(org, brain);
  }
  brain.Scatter();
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
  if (IsDead() || !IsNeuronNumber(n) || !hasBrain || !pNeuron || !NeuronAt(n)) return;
  TThinkingBrain brain(*this);
  brain.Fire(brain.IndexOf(n));
  brain.Scatter();
}
