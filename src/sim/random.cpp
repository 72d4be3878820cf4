#include "sim/random.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

uint32_t TRandomStep::Jump(uint32_t s, uint64_t n) {
  // Compose the affine step x -> a x + c with itself by repeated squaring.
  uint32_t stepMul = MULTIPLIER, stepAdd = INCREMENT;
  uint32_t totalMul = 1, totalAdd = 0;
  while (n) {
    if (n & 1) {
      totalMul *= stepMul;
      totalAdd = totalAdd * stepMul + stepAdd;
    }
    stepAdd = (stepMul + 1) * stepAdd;
    stepMul *= stepMul;
    n >>= 1;
  }
  return totalMul * s + totalAdd;
}

namespace {

// Draws come in blocks of LANES values, one lane of the sequence each; the lanes step side by
// side, in four independent vectors of eight, so that no multiply waits for the one before.
constexpr int LANES = 32;

// The affine steps x -> a^(j+1) x + c_(j+1) that take a state to lane j, and the step by LANES.
struct TLaneSteps {
  std::array<uint32_t, LANES> multiplier{};
  std::array<uint32_t, LANES> increment{};
  uint32_t blockMultiplier = 1;
  uint32_t blockIncrement = 0;
};

constexpr TLaneSteps MakeLaneSteps() {
  TLaneSteps steps;
  uint32_t m = 1, c = 0;
  for (int j = 0; j < LANES; ++j) {
    m *= TRandomStep::MULTIPLIER;
    c = c * TRandomStep::MULTIPLIER + TRandomStep::INCREMENT;
    steps.multiplier[j] = m;
    steps.increment[j] = c;
  }
  steps.blockMultiplier = m;
  steps.blockIncrement = c;
  return steps;
}

constexpr TLaneSteps LANE_STEPS = MakeLaneSteps();

constexpr int VECTOR_LANES = 8;
constexpr int VECTORS = LANES / VECTOR_LANES;
using TLanes = uint32_t __attribute__((vector_size(4 * VECTOR_LANES)));
using TLaneValues = int16_t __attribute__((vector_size(2 * VECTOR_LANES)));

#if defined(__x86_64__) && defined(__GNUC__)
#define ORVEL_WIDE_LANES 1
#endif

#ifdef ORVEL_WIDE_LANES
// On a machine with 256-bit integer multiplies eight lanes step in one instruction.
bool HasWideLanes() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("avx2"))) void FillWide(uint32_t& s, int16_t* out, int n) {
  // lane[v][j] holds the state after k + 8v + j + 1 steps, whose value is draw k + 8v + j.
  TLanes lane[VECTORS];
  for (int v = 0; v < VECTORS; ++v) {
    TLanes multiplier, increment;
    std::memcpy(&multiplier, &LANE_STEPS.multiplier[VECTOR_LANES * v], sizeof multiplier);
    std::memcpy(&increment, &LANE_STEPS.increment[VECTOR_LANES * v], sizeof increment);
    lane[v] = multiplier * s + increment;
  }
  const TLanes blockMultiplier = TLanes{} + LANE_STEPS.blockMultiplier;
  const TLanes blockIncrement = TLanes{} + LANE_STEPS.blockIncrement;
  int k = 0;
  for (; k + LANES <= n; k += LANES) {
    for (int v = 0; v < VECTORS; ++v) {
      const TLaneValues values = __builtin_convertvector((lane[v] >> 16) & 0x7fff, TLaneValues);
      std::memcpy(out + k + VECTOR_LANES * v, &values, sizeof values);
    }
    s = lane[VECTORS - 1][VECTOR_LANES - 1];
    for (TLanes& l : lane) l = l * blockMultiplier + blockIncrement;
  }
  // The last block is cut short: whole vectors first, then what is left of the next one.
  for (int v = 0; k < n; ++v) {
    const TLaneValues values = __builtin_convertvector((lane[v] >> 16) & 0x7fff, TLaneValues);
    const int taken = std::min(n - k, VECTOR_LANES);
    if (taken == VECTOR_LANES) {
      std::memcpy(out + k, &values, sizeof values);
    } else {
      for (int j = 0; j < taken; ++j) out[k + j] = values[j];
    }
    s = lane[v][taken - 1];
    k += taken;
  }
}

#endif


}  // namespace

void TRandomStep::Fill(uint32_t& s, int16_t* out, int n) {
#ifdef ORVEL_WIDE_LANES
  if (n >= LANES / 2 && HasWideLanes()) {
    FillWide(s, out, n);
    return;
  }
#endif
  FillNarrow(s, out, n);
}

void TRandomStep::FillNarrow(uint32_t& s, int16_t* out, int n) {
  constexpr int NARROW = 8;
  int k = 0;
  // A few values come as fast without lanes.
  if (n >= 2 * NARROW) {
    const uint32_t multiplier = LANE_STEPS.multiplier[NARROW - 1], increment = LANE_STEPS.increment[NARROW - 1];
    // lane[j] holds the state after k + j + 1 steps, whose value is draw k + j.
    uint32_t lane[NARROW];
    uint32_t t = s;
    for (uint32_t& l : lane) l = t = t * TRandomStep::MULTIPLIER + TRandomStep::INCREMENT;
    for (; k + NARROW <= n; k += NARROW) {
      for (int j = 0; j < NARROW; ++j) out[k + j] = static_cast<int16_t>((lane[j] >> 16) & 0x7fff);
      s = lane[NARROW - 1];
      for (uint32_t& l : lane) l = l * multiplier + increment;
    }
  }
  for (; k < n; ++k) out[k] = static_cast<int16_t>(Advance(s));
}
