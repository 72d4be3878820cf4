/*
 * Advances the excitation, sensitivity and drift of many neurons by one step, finds those above
 * their threshold, and pulls axon effects toward their bases. Each job has a scalar loop and a
 * form that works on 32-byte vectors. The entry points at the end try the vector form, which
 * returns false before touching any data when AVX2 is not available, and then fall back to the
 * scalar one. The lanes an update puts in `restoring` are the input for RestoreAxons. Updates run
 * over whole blocks, so ClearTail has to zero the unused lanes first.
 */
#include "sim/thinklanes.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "body/neuron.h"
#include "sim/random.h"
#include "sim/senses.h"

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// A value never settles on its base: with base 10, 12 goes to 11, 10, 11, 10 and so on.
template <typename Field>
Field TowardBase(Field value, int base) { return static_cast<Field>(value > base ? value - 1 : value + 1); }

// Rounded up to whole blocks: a count of 13 gives 2 blocks, so 16 lanes.
int LanesInUse(const TNeuronLanes& lanes) { return lanes.Blocks() * TNeuronLanes::BLOCK; }

void Clear(TLaneSet& set) {
  for (uint64_t& w : set.word) w = 0;
}

// Only ever sets bits, so the set must be cleared before the first call. Lane 70 lands in word 1,
// bit 6.
void Add(TLaneSet& set, int i, bool in) { set.word[i / 64] |= static_cast<uint64_t>(in) << (i % 64); }

}  // namespace

// A zeroed lane compares 0 > 0 and so gets no firing bit, which lets the wide code test whole
// blocks where FindFiringNarrow stops at `count`.
void TNeuronLanes::ClearTail() {
  for (int i = count; i < LanesInUse(*this); ++i) {
    excitation[i] = input[i] = sensitivity[i] = drift[i] = flux[i] = 0;
    threshold[i] = postFireChange[i] = baseSensitivity[i] = restoreTendency[i] = 0;
  }
}

void UpdateLanesNarrow(TNeuronLanes& lanes, const int16_t* draws, TLaneSet* restoring, TLaneSet& firing) {
  if (restoring) Clear(*restoring);
  Clear(firing);
  for (int i = 0; i < LanesInUse(lanes); ++i) {
    // Sensitivity is a percentage: excitation 20, sensitivity 150 and input 30 give 20 + 4500 /
    // 100 = 65. The division comes last, so small products are not lost early.
    int e = lanes.excitation[i] + lanes.sensitivity[i] * lanes.input[i] / 100;
    lanes.input[i] = 0;
    e += lanes.drift[i];
    const int flux = lanes.flux[i];
    e += TRandom::Scale(draws[DRAWS_PER_UPDATE * i], flux / 2) - flux / 4;
    lanes.excitation[i] = Clamp(e, MIN_EXCITATION, MAX_EXCITATION);
    // Compares the clamped excitation, the value just stored, so a later FindFiring on unchanged
    // lanes agrees.
    Add(firing, i, lanes.excitation[i] > lanes.threshold[i]);
    // The second draw of each pair then goes unread, but the stride through `draws` stays the
    // same.
    if (!restoring) continue;
    // Current values creep back toward the genetic ones (an equal value still moves up).
    const bool due = lanes.restoreTendency[i] > TRandom::Scale(draws[DRAWS_PER_UPDATE * i + 1], 100);
    if (!due) continue;
    lanes.sensitivity[i] = TowardBase(static_cast<int16_t>(lanes.sensitivity[i]), lanes.baseSensitivity[i]);
    // The excitation above has already used the unclamped drift, so the clamp takes effect from
    // the next update.
    lanes.drift[i] = Clamp(lanes.drift[i], -MAX_DRIFT, MAX_DRIFT);
    Add(*restoring, i, true);
  }
}

// `neuron` is indexed by lane, so it must list the neurons in the order of the lanes and hold a
// valid pointer for every set bit.
void RestoreAxonsNarrow(const TLaneSet& restoring, TNeuron* const* neuron) {
  restoring.ForEach([neuron](int i) {
    for (TAxon& a : neuron[i]->axon) {
      a.effect = static_cast<signed char>(Clamp(a.effect, -MAX_EFFECT, MAX_EFFECT));
      // Moving after the clamp means an effect at MAX_EFFECT whose base is not lower ends at
      // MAX_EFFECT + 1; the next call clamps it again before moving it.
      a.effect = TowardBase(a.effect, a.baseEffect);
    }
  });
}

void FindFiringNarrow(const TNeuronLanes& lanes, TLaneSet& firing) {
  Clear(firing);
  for (int i = 0; i < lanes.count; ++i) Add(firing, i, lanes.excitation[i] > lanes.threshold[i]);
}

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

using TInts = int32_t __attribute__((vector_size(4 * TNeuronLanes::BLOCK)));
using TFloats = float __attribute__((vector_size(4 * TNeuronLanes::BLOCK)));
constexpr int AXON_BYTES = static_cast<int>(sizeof(TAxon)) * NUM_AXONS;
constexpr int BYTE_LANES = 32;
using TBytes = signed char __attribute__((vector_size(BYTE_LANES)));

// Must be asked before any function built for AVX2 is called, since those instructions fault on a
// processor without them. The answer is kept after the first call.
bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

template <typename Vector, typename Element>
__attribute__((target("avx2"))) Vector Load(const Element* at) {
  Vector v;
  // Copying the bytes needs no alignment, which `draws` and the axon bytes do not promise, and
  // lets pairs of 16-bit draws be read as 32-bit lanes.
  std::memcpy(&v, at, sizeof v);
  return v;
}

template <typename Vector, typename Element>
__attribute__((target("avx2"))) void Store(Element* at, Vector v) { std::memcpy(at, &v, sizeof v); }

// One bit per lane whose mask is set, lane 0 lowest.
__attribute__((target("avx2"))) uint64_t Bits(TInts mask) {
  // The instruction collects the sign bit of each lane; a vector comparison yields -1 for true and
  // 0 for false, so the sign alone tells them apart.
  return static_cast<uint64_t>(__builtin_ia32_movmskps256(reinterpret_cast<TFloats>(mask)));
}

// Gathers the bits of successive blocks, a word at a time, into a set.
class TBlockBits {
 public:
  // A null set is accepted for an update without restoring, provided Put and Finish are then not
  // called.
  explicit TBlockBits(TLaneSet* set) : set(set) {
    if (set) Clear(*set);
  }
  // Blocks must arrive in rising order from 0 without gaps, because a word is stored only when its
  // eighth block comes in. Block 9 goes to bits 8 to 15 of word 1.
  void Put(int block, uint64_t bits) {
    word |= bits << (TNeuronLanes::BLOCK * (block % BLOCKS_PER_WORD));
    if (block % BLOCKS_PER_WORD != BLOCKS_PER_WORD - 1) return;
    set->word[block / BLOCKS_PER_WORD] = word;
    word = 0;
  }
  // After the last of `blocks`: the word being filled.
  void Finish(int blocks) {
    // With 20 blocks, blocks 16 to 19 are still pending and go to word 2. With 16, both words are
    // already stored, and writing another could run past the array.
    if (blocks % BLOCKS_PER_WORD != 0) set->word[blocks / BLOCKS_PER_WORD] = word;
  }

 private:
  static constexpr int BLOCKS_PER_WORD = 64 / TNeuronLanes::BLOCK;
  TLaneSet* set;
  uint64_t word = 0;
};

// Vector division truncates toward zero as the scalar one does, lane by lane.
template <bool RESTORE>
__attribute__((target("avx2"))) void UpdateWide(TNeuronLanes& lanes, const int16_t* draws, TLaneSet* restoring,
                                                TLaneSet& firing) {
  const int blocks = lanes.Blocks();
  TBlockBits fires(&firing), restores(restoring);
  for (int b = 0; b < blocks; ++b) {
    const int k = b * TNeuronLanes::BLOCK;
    // The draws come in pairs, noise in the low half (the pair read as one little-endian word).
    const TInts pairs = Load<TInts>(draws + DRAWS_PER_UPDATE * k);
    // The mask drops the second draw from the upper half. It also reads the noise as unsigned, so
    // matching the scalar path takes non-negative draws.
    const TInts noise = pairs & 0xffff;
    const TInts flux = Load<TInts>(lanes.flux + k);
    TInts sensitivity = Load<TInts>(lanes.sensitivity + k);
    TInts drift = Load<TInts>(lanes.drift + k);
    TInts e = Load<TInts>(lanes.excitation + k) + sensitivity * Load<TInts>(lanes.input + k) / 100;
    e += drift;
    // Subtracting a quarter of the flux centres the noise: with flux 40, a draw of half RAND_LIMIT
    // gives 10 - 10 = 0.
    e += noise * (flux / 2) / TRandom::RAND_LIMIT - flux / 4;
    // Adding a constant to a zero vector copies it into every lane, and the conditional then picks
    // lane by lane.
    e = e < MIN_EXCITATION ? TInts{} + MIN_EXCITATION : e;
    e = e > MAX_EXCITATION ? TInts{} + MAX_EXCITATION : e;
    Store(lanes.excitation + k, e);
    Store(lanes.input + k, TInts{});
    fires.Put(b, Bits(e > Load<TInts>(lanes.threshold + k)));
    if (!RESTORE) continue;
    // Sensitivity moves within 0..255 and drift is clamped, so no lane leaves its field's range.
    const TInts chance = (pairs >> 16) * 100 / TRandom::RAND_LIMIT;
    const TInts due = Load<TInts>(lanes.restoreTendency + k) > chance;
    const TInts base = Load<TInts>(lanes.baseSensitivity + k);
    // Both directions are computed for every lane and `due` selects afterwards, so lanes that are
    // not due write back their old value.
    sensitivity = due ? (sensitivity > base ? sensitivity - 1 : sensitivity + 1) : sensitivity;
    TInts clamped = drift < -MAX_DRIFT ? TInts{} - MAX_DRIFT : drift;
    clamped = clamped > MAX_DRIFT ? TInts{} + MAX_DRIFT : clamped;
    drift = due ? clamped : drift;
    Store(lanes.sensitivity + k, sensitivity);
    Store(lanes.drift + k, drift);
    restores.Put(b, Bits(due));
  }
  fires.Finish(blocks);
  if (RESTORE) restores.Finish(blocks);
}

// The second run ends exactly at the last axon byte. Two runs of 32 that overlap by four cover 60
// bytes, so it starts at 28 and shares bytes 28 to 31 with the first.
constexpr int SECOND_RUN = AXON_BYTES - BYTE_LANES;

// Which bytes of a run of BYTE_LANES over the axons, starting at `first`, are effects.
struct TByteMask {
  signed char byte[BYTE_LANES];
};

constexpr TByteMask EffectBytesFrom(int first) {
  TByteMask mask{};
  for (int p = 0; p < BYTE_LANES; ++p) {
    const int at = first + p;
    // The position counts from the start of the axon array, not of the run: in the second run p =
    // 2 is byte 30, where the sixth axon begins.
    const bool isEffect = at < AXON_BYTES && at % static_cast<int>(sizeof(TAxon)) == static_cast<int>(offsetof(TAxon, effect));
    mask.byte[p] = isEffect ? -1 : 0;
  }
  return mask;
}

constexpr TByteMask EFFECTS_OF_RUN[2] = {EffectBytesFrom(0), EffectBytesFrom(SECOND_RUN)};

// Every axon's effect, clamped and moved toward its base, in two runs of bytes over the ten axons
// that overlap by four; both are read before either is written, so the overlap gets one value.
__attribute__((target("avx2"))) void RestoreEffects(TNeuron& neuron) {
  static_assert(std::is_standard_layout_v<TAxon> && std::is_standard_layout_v<TNeuron>);
  static_assert(offsetof(TAxon, baseEffect) == offsetof(TAxon, effect) + 1, "the base follows the effect");
  static_assert(offsetof(TNeuron, axon) + AXON_BYTES + 1 <= sizeof(TNeuron), "the last base is read one byte on");
  // Going through the whole neuron's bytes keeps the one-byte-on read of the last base inside the
  // same object, as the assertion above checks.
  unsigned char* axons = reinterpret_cast<unsigned char*>(&neuron) + offsetof(TNeuron, axon);
  const TBytes effect[2] = {Load<TBytes>(axons), Load<TBytes>(axons + SECOND_RUN)};
  // Each effect's base sits one byte on.
  const TBytes base[2] = {Load<TBytes>(axons + 1), Load<TBytes>(axons + SECOND_RUN + 1)};
  TBytes restored[2];
  for (int h = 0; h < 2; ++h) {
    TBytes c = effect[h] < -MAX_EFFECT ? TBytes{} - MAX_EFFECT : effect[h];
    c = c > MAX_EFFECT ? TBytes{} + MAX_EFFECT : c;
    c = c > base[h] ? c - 1 : c + 1;
    // All other bytes, bases included, keep the value just loaded, so whole runs can be stored
    // back without disturbing the other axon fields.
    restored[h] = Load<TBytes>(EFFECTS_OF_RUN[h].byte) ? c : effect[h];
  }
  Store(axons, restored[0]);
  Store(axons + SECOND_RUN, restored[1]);
}

__attribute__((target("avx2"))) void RestoreAxonsOf(const TLaneSet& restoring, TNeuron* const* neuron) {
  restoring.ForEach([neuron](int i) { RestoreEffects(*neuron[i]); });
}

__attribute__((target("avx2"))) void FiringWide(const TNeuronLanes& lanes, TLaneSet& firing) {
  const int blocks = lanes.Blocks();
  TBlockBits fires(&firing);
  for (int b = 0; b < blocks; ++b) {
    const int k = b * TNeuronLanes::BLOCK;
    fires.Put(b, Bits(Load<TInts>(lanes.excitation + k) > Load<TInts>(lanes.threshold + k)));
  }
  fires.Finish(blocks);
}

}  // namespace

bool UpdateLanesWide(TNeuronLanes& lanes, const int16_t* draws, TLaneSet* restoring, TLaneSet& firing) {
  if (!HasWideVectors()) return false;
  // The choice is made once here, so the loop without restoring carries no test for it.
  if (restoring) {
    UpdateWide<true>(lanes, draws, restoring, firing);
  } else {
    UpdateWide<false>(lanes, draws, nullptr, firing);
  }
  return true;
}

bool RestoreAxonsWide(const TLaneSet& restoring, TNeuron* const* neuron) {
  if (!HasWideVectors()) return false;
  RestoreAxonsOf(restoring, neuron);
  return true;
}

bool FindFiringWide(const TNeuronLanes& lanes, TLaneSet& firing) {
  if (!HasWideVectors()) return false;
  FiringWide(lanes, firing);
  return true;
}

#else

// Without the vector build these report that nothing was done, which sends the callers below to
// the scalar code.
bool UpdateLanesWide(TNeuronLanes&, const int16_t*, TLaneSet*, TLaneSet&) { return false; }
bool RestoreAxonsWide(const TLaneSet&, TNeuron* const*) { return false; }
bool FindFiringWide(const TNeuronLanes&, TLaneSet&) { return false; }

#endif

void UpdateLanes(TNeuronLanes& lanes, const int16_t* draws, TLaneSet* restoring, TLaneSet& firing) {
  // Exactly one form may do the work: a second pass would add drift and noise again.
  if (!UpdateLanesWide(lanes, draws, restoring, firing)) UpdateLanesNarrow(lanes, draws, restoring, firing);
}

void RestoreAxons(const TLaneSet& restoring, TNeuron* const* neuron) {
  if (!RestoreAxonsWide(restoring, neuron)) RestoreAxonsNarrow(restoring, neuron);
}

void FindFiring(const TNeuronLanes& lanes, TLaneSet& firing) {
  if (!FindFiringWide(lanes, firing)) FindFiringNarrow(lanes, firing);
}
