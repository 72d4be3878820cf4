#pragma once
// A walk over a world's organisms in list order that asks for each organism's memory a few turns
// before its turn: the records, skeletons and grid rows of a big world lie far apart, and a walk
// that waits for each in turn spends most of its time waiting.
#include <cstddef>

#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/world.h"

namespace orgwalk {

// The helpers must be inlined: the compiler counts a function that only prefetches as one without
// effects and drops calls to it.
#define ORVEL_FETCH_HELPER [[gnu::always_inline]] inline

constexpr std::size_t CACHE_LINE = 64;
// Each stage reads what the one before brought in: the record names the skeleton, the skeleton the cells.
constexpr std::size_t RECORD_AHEAD = 8;
constexpr std::size_t SKELETON_AHEAD = 4;
constexpr std::size_t CELLS_AHEAD = 2;

ORVEL_FETCH_HELPER void FetchBlock(const void* start, std::size_t size) {
  const char* p = static_cast<const char*>(start);
  for (std::size_t line = 0; line < size; line += CACHE_LINE) __builtin_prefetch(p + line);
  __builtin_prefetch(p + size - 1);
}

// The rows around the head and the tail: most bodies lie within them.
ORVEL_FETCH_HELPER void FetchRowsAround(const TWorldArray& grid, const TSkelSegment& s) {
  for (int y = s.y - 1; y <= s.y + 1; ++y)
    if (grid.Contains(s.x, y)) __builtin_prefetch(grid.Cells() + static_cast<std::ptrdiff_t>(y) * grid.width + s.x);
}

ORVEL_FETCH_HELPER void FetchCellsAround(const TOrganism& org) {
  const TWorldArray* grid = org.pWorld->pArray.get();
  const TSkeleton* skeleton = org.pSkeleton.get();
  if (!grid || !skeleton) return;
  const TSkelSegment* segs = skeleton->Grown();
  FetchRowsAround(*grid, segs[0]);
  if (skeleton->current_length > 1) FetchRowsAround(*grid, segs[skeleton->current_length - 1]);
}

ORVEL_FETCH_HELPER void FetchAhead(const TOrgList& list, std::size_t i) {
  const std::size_t count = list.Count();
  if (i + RECORD_AHEAD < count) FetchBlock(list.At(i + RECORD_AHEAD), sizeof(TOrganism));
  if (i + SKELETON_AHEAD < count) {
    if (const TSkeleton* skeleton = list.At(i + SKELETON_AHEAD)->pSkeleton.get()) FetchBlock(skeleton, sizeof(TSkeleton));
  }
  if (i + CELLS_AHEAD < count) FetchCellsAround(*list.At(i + CELLS_AHEAD));
}

#undef ORVEL_FETCH_HELPER

}  // namespace orgwalk

/// Calls f(org) for every organism of `list` in list order, the ones appended meanwhile included.
template <typename F>
void ForEachOrgAhead(const TOrgList& list, F&& f) {
  for (std::size_t i = 0; i < list.Count(); ++i) {
    orgwalk::FetchAhead(list, i);
    f(list.At(i));
  }
}
