#include "sim/wrldarry.h"

#include <algorithm>

namespace {
// A negative size would make the unsigned bounds test admit every point; it holds no cells instead.
int16_t ValidSize(int n) { return static_cast<int16_t>(std::clamp(n, 0, INT16_MAX)); }
}  // namespace

TWorldArray::TWorldArray(int w, int h)
    : width(ValidSize(w)), height(ValidSize(h)),
      cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

bool TWorldArray::LivingInBox(int x0, int y0, int x1, int y1) const {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width - 1);
  y1 = std::min(y1, height - 1);
  for (int y = y0; y <= y1; ++y) {
    const signed char* row = cells.data() + Index(0, y);
    // No early exit inside a row, so that the row is read in wide steps.
    bool living = false;
    for (int x = x0; x <= x1; ++x) living |= row[x] > 0;
    if (living) return true;
  }
  return false;
}
