#include "sim/wrldarry.h"

#include <algorithm>

namespace {
// A negative size would make the unsigned bounds test admit every point; it holds no cells instead.
int16_t ValidSize(int n) { return static_cast<int16_t>(std::clamp(n, 0, INT16_MAX)); }
}  // namespace

TWorldArray::TWorldArray(int w, int h)
    : width(ValidSize(w)), height(ValidSize(h)),
      cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}
