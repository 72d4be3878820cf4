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
