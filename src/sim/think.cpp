// Thinking and firing: the brain turns inputs into excitation, and firing motor neurons set the
// urges and drives the rest of the moment acts on. This is the hot path of a moment.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "sim/errors.h"
#include "sim/org.h"
#include "sim/senses.h"
#include "sim/thinklanes.h"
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

// --- the brain as one Think works on it ---

template <typename Field>
Field Scaled(Field value, int factor) { return static_cast<Field>(value * factor); }

// The present neurons of slots 1..400 in number order, their changing fields taken into arrays
// once at the start and put back once at the end, so that the neurons stay the brain for
// everyone else between thinkings. Connections stay in the neurons: an axon or dendrite finds
// its partner's fields through a map from numbers to positions. Every write keeps the type of
// the neuron field it stands for, so the values are those working on the neurons would leave.
class TThinkingBrain {
 public:
  explicit TThinkingBrain(TBrain& brain) : brain(brain) { Take(); }

  int Count() const { return lanes.count; }
  // Room for two draws per lane of every block; the lanes past the neurons draw zeros.
  int16_t* Draws() { return draws; }

  // Which neurons will fire is settled here: neither the dendrites nor a firing change any
  // excitation or threshold but the firing neuron's own.
  void Update(bool restore) {
    if (!restore) {
      UpdateLanes(lanes, draws, nullptr, firing);
      return;
    }
    // An update reads only its own neuron, so its axons can be restored after the whole pass.
    TLaneSet restoring;
    UpdateLanes(lanes, draws, &restoring, firing);
    RestoreAxons(restoring, neuron);
  }

  void FeedDendrites() {
    for (int k = 0; k < readerCount; ++k) ReadDendrites(k);
  }

  // In number order, so a firing can change neurons later in the same pass.
  void FireAll(TOrganism& org) {
    firing.ForEach([&](int i) { Fire(org, i); });
  }

  void Fire(TOrganism& org, int i) {
    MotorEffect(org, number[i], lanes.excitation[i]);
    lanes.excitation[i] = Clamp(lanes.excitation[i] + lanes.postFireChange[i], MIN_EXCITATION, MAX_EXCITATION);
    for (const TAxon& axon : neuron[i]->axon) {
      const int to = IndexOf(axon.recipient);
      if (to >= 0) Transmit(i, axon, to);
    }
  }

  int IndexOf(int n) const { return static_cast<unsigned>(n) < BRAIN_SLOTS ? indexOf[n] : -1; }

  // Puts back every field thinking changes.
  void PutBack() const {
    for (int i = 0; i < lanes.count; ++i) {
      TNeuron& n = *neuron[i];
      n.excitation = static_cast<int16_t>(lanes.excitation[i]);
      n.input = static_cast<int16_t>(lanes.input[i]);
      n.sensitivity = static_cast<int16_t>(lanes.sensitivity[i]);
      n.drift = static_cast<signed char>(lanes.drift[i]);
      n.flux = static_cast<signed char>(lanes.flux[i]);
      n.restoreTendency = static_cast<unsigned char>(lanes.restoreTendency[i]);
    }
  }

  // After someone else may have changed the neurons, which may fire then too.
  void TakeAgain() {
    Take();
    FindFiring(lanes, firing);
  }

  // Takes the neurons as they stand.
  void Take() {
    const std::vector<int16_t>& kept = brain.Kept();
    TNeuron* const* slots = brain.Slots();
    std::fill(std::begin(indexOf), std::end(indexOf), int16_t{-1});
    lanes.count = static_cast<int>(kept.size());
    readerCount = 0;
    // A compact brain is read in one run, without the slot table.
    TNeuron* block = brain.KeptBlock();
    if (block) Prefetch(block, block + lanes.count);
    for (int i = 0; i < lanes.count; ++i) {
      const int n = kept[static_cast<std::size_t>(i)];
      TNeuron& nr = block ? block[i] : *slots[n];
      number[i] = static_cast<int16_t>(n);
      neuron[i] = &nr;
      indexOf[n] = static_cast<int16_t>(i);
      lanes.excitation[i] = nr.excitation;
      lanes.input[i] = nr.input;
      lanes.sensitivity[i] = nr.sensitivity;
      lanes.drift[i] = nr.drift;
      lanes.flux[i] = nr.flux;
      lanes.threshold[i] = nr.threshold;
      lanes.postFireChange[i] = nr.postFireChange;
      lanes.baseSensitivity[i] = nr.baseSensitivity;
      lanes.restoreTendency[i] = nr.restoreTendency;
      if (nr.hasDendrites) reader[readerCount++] = static_cast<int16_t>(i);
    }
    readingCount = 0;
    for (int k = 0; k < readerCount; ++k) ListReadings(k);
    lanes.ClearTail();
    const int used = DRAWS_PER_UPDATE * lanes.count;
    std::fill(draws + used, draws + DRAWS_PER_UPDATE * lanes.Blocks() * TNeuronLanes::BLOCK, int16_t{0});
  }

 private:
  // In a big world a brain is seldom still in the cache when its turn comes; asking for all of
  // its lines at once lets them arrive side by side instead of one at a time as the walk needs them.
  // Four lines a turn; the last turn may ask for up to three lines past the block, which costs nothing.
  static void Prefetch(const TNeuron* first, const TNeuron* end) {
    constexpr std::uintptr_t LINE = 64;
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end);
    for (std::uintptr_t p = reinterpret_cast<std::uintptr_t>(first); p < to; p += 4 * LINE) {
      for (std::uintptr_t line = 0; line < 4 * LINE; line += LINE) __builtin_prefetch(reinterpret_cast<const void*>(p + line));
    }
  }

  // What reader k's dendrites read, in dendrite order, those that can act only: a Think changes
  // no dendrite, so this holds for all its steps.
  void ListReadings(int k) {
    firstReading[k] = static_cast<int16_t>(readingCount);
    for (const TDendrite& d : neuron[reader[k]]->dendrite) {
      const int from = IndexOf(d.monitored);
      if (from < 0) continue;
      const bool direct = d.type == CONN_DIRECT_EXCITATORY || d.type == CONN_DIRECT_INHIBITORY;
      if (!direct && d.type != CONN_MODULATING_EXCITATORY && d.type != CONN_MODULATING_INHIBITORY) continue;
      reading[readingCount++] = TReading{static_cast<int16_t>(from), d.response, direct};
    }
    firstReading[k + 1] = static_cast<int16_t>(readingCount);
  }

  void ReadDendrites(int k) {
    const int i = reader[k];
    for (int r = firstReading[k]; r < firstReading[k + 1]; ++r) {
      const TReading& d = reading[r];
      const int v = d.response * (lanes.excitation[d.from] + 1) / 100;
      if (d.direct) {
        lanes.input[i] = SaturatedInput(lanes.input[i] + v);
      } else {
        const int s = lanes.sensitivity[i];
        lanes.sensitivity[i] = Clamp(s + v * s / 100, MIN_SENSITIVITY, MAX_SENSITIVITY);
      }
    }
  }

  void Transmit(int from, const TAxon& axon, int to) {
    switch (axon.type) {
      case CONN_DIRECT_EXCITATORY:
      case CONN_DIRECT_INHIBITORY:
        lanes.input[to] = SaturatedInput(lanes.input[to] + axon.effect);
        break;
      case CONN_MODULATING_EXCITATORY:
      case CONN_MODULATING_INHIBITORY:
        lanes.sensitivity[to] = Clamp(lanes.sensitivity[to] + (axon.effect / 10) * lanes.sensitivity[from] / 100,
                                      MIN_SENSITIVITY, MAX_SENSITIVITY);
        break;
      case AXON_EFFECT: {
        // The factor is taken once, so an axon looping back to its own neuron scales every axon alike.
        const int factor = axon.effect / EFFECT_UNIT;
        for (TAxon& a : neuron[to]->axon) a.effect = Scaled(a.effect, factor);
        break;
      }
      case AXON_DRIFT:
        lanes.drift[to] = Scaled(static_cast<signed char>(lanes.drift[to]), axon.effect / EFFECT_UNIT);
        break;
      case AXON_FLUX:
        lanes.flux[to] = Scaled(static_cast<signed char>(lanes.flux[to]), axon.effect / EFFECT_UNIT);
        break;
      case AXON_RESTORE:
        lanes.restoreTendency[to] =
            Scaled(static_cast<unsigned char>(lanes.restoreTendency[to]), axon.effect / EFFECT_UNIT);
        break;
      default: break;  // threshold axons change nothing
    }
  }

  TBrain& brain;
  TNeuronLanes lanes;
  alignas(32) int16_t draws[DRAWS_PER_UPDATE * TNeuronLanes::CAPACITY];
  TNeuron* neuron[MAX_NEURON];
  int16_t number[MAX_NEURON];
  int16_t indexOf[BRAIN_SLOTS];
  // The neurons that read dendrites, in number order.
  int16_t reader[MAX_NEURON];
  int readerCount = 0;
  // What each reader's dendrites read: the neuron's position, the response, whether it feeds input
  // (else sensitivity).
  struct TReading {
    int16_t from;
    signed char response;
    bool direct;
  };
  int16_t firstReading[MAX_NEURON + 1];
  TReading reading[MAX_NEURON * NUM_DENDRITES];
  int readingCount = 0;
  TLaneSet firing;
};

// The watched brain is shown as the neurons hold it, and whatever the display does to them counts.
void ShowIfWatched(TOrganism& org, TThinkingBrain& brain) {
  if (org.pWorld->pWatchedOrg != &org) return;
  brain.PutBack();
  org.pWorld->DisplayBrain(org.BrainSlots(), &org);
  brain.TakeAgain();
}

template <typename Rng>
void ThinkWith(TOrganism& org, Rng& rng) {
  if (org.IsDead()) return;
  if (!org.hasBrain || !org.pNeuron) {
    RandomUrges(org, rng);
    return;
  }
  ClearUrges(org);
  TThinkingBrain brain(*org.pNeuron);
  for (int step = 1; step <= THINKING_STEPS; ++step) {
    // Each step's draws come in one block: DRAWS_PER_UPDATE per neuron, whatever its state (its
    // noise, then its restoring chance, drawn every step so the sequence does not depend on it).
    rng.Fill(brain.Draws(), DRAWS_PER_UPDATE * brain.Count());
    brain.Update(step == 1);
    brain.FeedDendrites();
    ShowIfWatched(org, brain);
    brain.FireAll(org);
    ShowIfWatched(org, brain);
  }
  brain.PutBack();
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
  TThinkingBrain brain(*pNeuron);
  brain.Fire(*this, brain.IndexOf(n));
  brain.PutBack();
}
