#pragma once
// A body plan laid on a small grid of its own, cell by cell with the shapes of its segments, for
// drawing it with the close-up's pictures.
#include <vector>

#include "body/skeleton.h"

/// One drawn cell: its place relative to the body's bounding box (0, 0 at the top-left), its
/// cell code and its shape variant (PLAIN_VARIANT for a lone segment).
struct TBodyCell {
  int x = 0;
  int y = 0;
  signed char code = 0;
  unsigned char variant = 0;
};

/// The cells `plan` covers when fully grown with its head facing north, as the world draws them;
/// where the body crosses itself the later segment shows. `plan` is only read.
std::vector<TBodyCell> LayOutBody(const TSkeleton& plan);
