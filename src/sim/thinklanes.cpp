#include "sim/thinklanes.h"

#include <cstring>

#include "sim/random.h"
#include "sim/senses.h"

void TNeuronLanes::ClearTail() {
  for (int i = count; i < Blocks() * BLOCK; ++i) {
    excitation[i] = input[i] = sensitivity[i] = drift[i] = flux[i] = 0;
    threshold[i] = postFireChange[i] = baseSensitivity[i] = restoreTendency[i] = 0;
  }
}

void UpdateLanesNarrow(TNeuronLanes& lanes, const int16_t* draws) {
  const int lanesInUse = lanes.Blocks() * TNeuronLanes::BLOCK;
  for (int i = 0; i < lanesInUse; ++i) {
    int e = lanes.excitation[i] + lanes.sensitivity[i] * lanes.input[i] / 100;
    lanes.input[i] = 0;
    e += lanes.drift[i];
    const int flux = lanes.flux[i];
    e += TRandom::Scale(draws[DRAWS_PER_UPDATE * i], flux / 2) - flux / 4;
    lanes.excitation[i] = e < MIN_EXCITATION ? MIN_EXCITATION : e > MAX_EXCITATION ? MAX_EXCITATION : e;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

using TInts = int32_t __attribute__((vector_size(4 * TNeuronLanes::BLOCK)));

bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("avx2"))) TInts Load(const int32_t* at) {
  TInts v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

__attribute__((target("avx2"))) void Store(int32_t* at, TInts v) { std::memcpy(at, &v, sizeof v); }

// Vector division truncates toward zero as the scalar one does, lane by lane.
__attribute__((target("avx2"))) void UpdateWide(TNeuronLanes& lanes, const int16_t* draws) {
  const int blocks = lanes.Blocks();
  for (int b = 0; b < blocks; ++b) {
    const int k = b * TNeuronLanes::BLOCK;
    // The draws come in pairs, noise in the low half (the pair read as one little-endian word).
    TInts pairs;
    std::memcpy(&pairs, draws + DRAWS_PER_UPDATE * k, sizeof pairs);
    const TInts noise = pairs & 0xffff;
    const TInts flux = Load(lanes.flux + k);
    TInts e = Load(lanes.excitation + k) + Load(lanes.sensitivity + k) * Load(lanes.input + k) / 100;
    e += Load(lanes.drift + k);
    e += noise * (flux / 2) / TRandom::RAND_LIMIT - flux / 4;
    e = e < MIN_EXCITATION ? TInts{} + MIN_EXCITATION : e;
    e = e > MAX_EXCITATION ? TInts{} + MAX_EXCITATION : e;
    Store(lanes.excitation + k, e);
    Store(lanes.input + k, TInts{});
  }
}

}  // namespace

bool UpdateLanesWide(TNeuronLanes& lanes, const int16_t* draws) {
  if (!HasWideVectors()) return false;
  UpdateWide(lanes, draws);
  return true;
}

#else

bool UpdateLanesWide(TNeuronLanes&, const int16_t*) { return false; }

#endif

void UpdateLanes(TNeuronLanes& lanes, const int16_t* draws) {
  if (!UpdateLanesWide(lanes, draws)) UpdateLanesNarrow(lanes, draws);
}
