#include "sim/random.h"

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

constexpr int LANES = 8;

// The step taken LANES at a time: x -> a^8 x + c (a^7 + ... + 1).
constexpr uint32_t LaneMultiplier() {
  uint32_t m = 1;
  for (int i = 0; i < LANES; ++i) m *= TRandomStep::MULTIPLIER;
  return m;
}
constexpr uint32_t LaneIncrement() {
  uint32_t c = 0;
  for (int i = 0; i < LANES; ++i) c = c * TRandomStep::MULTIPLIER + TRandomStep::INCREMENT;
  return c;
}

int16_t Value(uint32_t s) { return static_cast<int16_t>((s >> 16) & 0x7fff); }

}  // namespace

void TRandomStep::Fill(uint32_t& s, int16_t* out, int n) {
  int k = 0;
  if (n >= 2 * LANES) {
    // lane[j] holds the state after k + j + 1 steps, whose value is draw k + j.
    uint32_t lane[LANES];
    uint32_t t = s;
    for (uint32_t& l : lane) l = t = t * MULTIPLIER + INCREMENT;
    for (; k + LANES <= n; k += LANES) {
      for (int j = 0; j < LANES; ++j) out[k + j] = Value(lane[j]);
      s = lane[LANES - 1];
      for (uint32_t& l : lane) l = l * LaneMultiplier() + LaneIncrement();
    }
  }
  for (; k < n; ++k) out[k] = static_cast<int16_t>(Advance(s));
}
