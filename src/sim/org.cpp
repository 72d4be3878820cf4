#include "sim/org.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "sim/errors.h"
#include "sim/orgconst.h"
#include "sim/world.h"

// A living organism always has a skeleton; only death frees it.
#define ORVEL_ASSERT_SKELETON() ORVEL_ASSERT_TEXT((stage == DEAD) || pSkeleton, "(stage==DEAD)||pSkeleton")
#define ORVEL_ASSERT_HEAD() ORVEL_ASSERT_TEXT(pSkeleton->GetSegment(0), "pSkeleton->GetSegment(0)")

namespace {

// Shape of a segment with one neighbour n: the side n lies on.
unsigned char ShapeToward(const TSkelSegment& s, const TSkelSegment& n) {
  if (n.x == s.x + 1) return SHAPE_EAST;
  if (s.x == n.x + 1) return SHAPE_WEST;
  if (n.y == s.y + 1) return SHAPE_SOUTH;
  if (s.y == n.y + 1) return SHAPE_NORTH;
  return PLAIN_VARIANT;
}

// Shape of a middle segment between p and n (on different cells).
unsigned char ShapeBetween(const TSkelSegment& s, const TSkelSegment& p, const TSkelSegment& n) {
  if (n.x == p.x) return SHAPE_VERTICAL;
  if (n.y == p.y) return SHAPE_HORIZONTAL;
  const bool nEast = n.x == s.x + 1, pEast = p.x == s.x + 1;
  const bool nWest = s.x == n.x + 1, pWest = s.x == p.x + 1;
  const bool nSouth = n.y == s.y + 1, pSouth = p.y == s.y + 1;
  const bool nNorth = s.y == n.y + 1, pNorth = s.y == p.y + 1;
  if ((nEast && pSouth) || (pEast && nSouth)) return SHAPE_EAST_SOUTH;
  if ((nWest && pSouth) || (pWest && nSouth)) return SHAPE_WEST_SOUTH;
  if ((nWest && pNorth) || (pWest && nNorth)) return SHAPE_WEST_NORTH;
  if ((nEast && pNorth) || (pEast && nNorth)) return SHAPE_EAST_NORTH;
  return PLAIN_VARIANT;
}

// The tail point lies beyond the tail, away from the segment it joins.
void PlaceTailPoint(const TSkelSegment& tail, unsigned char shape, int16_t& tailX, int16_t& tailY) {
  switch (shape) {
    case SHAPE_EAST: tailX = static_cast<int16_t>(tail.x - TAIL_GAP); tailY = tail.y; break;
    case SHAPE_WEST: tailX = static_cast<int16_t>(tail.x + TAIL_GAP); tailY = tail.y; break;
    case SHAPE_SOUTH: tailX = tail.x; tailY = static_cast<int16_t>(tail.y - TAIL_GAP); break;
    case SHAPE_NORTH: tailX = tail.x; tailY = static_cast<int16_t>(tail.y + TAIL_GAP); break;
    default: break;
  }
}

// Shape of drawn segment s between its drawn neighbours (null at the ends); a lone or tail
// segment also moves the tail point.
unsigned char ShapeOf(const TSkelSegment& s, const TSkelSegment* prev, const TSkelSegment* next,
                      int16_t& tailX, int16_t& tailY) {
  if (!prev && !next) {
    tailX = s.x;
    tailY = static_cast<int16_t>(s.y + TAIL_GAP);
    return PLAIN_VARIANT;
  }
  if (!prev) return ShapeToward(s, *next);
  if (!next) {
    const unsigned char shape = ShapeToward(s, *prev);
    PlaceTailPoint(s, shape, tailX, tailY);
    return shape;
  }
  if (prev->x == next->x && prev->y == next->y) return ShapeToward(s, *prev);
  return ShapeBetween(s, *prev, *next);
}

}  // namespace

TOrganism::TOrganism(TWorld* world) : pWorld(world) {
  try {
    pSkeleton = std::make_unique<TSkeleton>(world);
  } catch (const std::bad_alloc&) {
    throw TTextError("failure of new TSkeleton in TOrganism constructor");
  }
  try {
    pGenome = std::make_unique<TGenome>();
  } catch (const std::bad_alloc&) {
    pSkeleton.reset();
    throw TTextError("failure of new TGenome in TOrganism constructor");
  }
  ClearName();
  SetName("Spore");
}

TOrganism::~TOrganism() {
  if (pWorld && pWorld->pWatchedOrg == this) pWorld->pWatchedOrg = nullptr;
}

int TOrganism::IsSpore() const {
  if (IsDead() || !pSkeleton) return 0;
  const TSkelSegment* head = pSkeleton->GetSegment(0);
  return head && head->type == SEG_SPORE;
}

int TOrganism::IsAdult() const {
  ORVEL_ASSERT_SKELETON();
  return pSkeleton && pSkeleton->current_length == pSkeleton->length;
}

int TOrganism::IsJuvenile() const {
  ORVEL_ASSERT_SKELETON();
  return pSkeleton && pSkeleton->current_length != pSkeleton->length;
}

TSkelSegment* TOrganism::IsAtXY(int x, int y) const {
  if (IsDead()) return nullptr;
  ORVEL_ASSERT_SKELETON();
  ORVEL_ASSERT_HEAD();
  TSkelSegment* segs = pSkeleton->Grown();
  const int grown = pSkeleton->current_length;
  // Quick bounding test around the head before walking the body.
  const int reach = grown + 1;
  if (std::abs(segs[0].x - x) > reach || std::abs(segs[0].y - y) > reach) return nullptr;
  for (int i = 0; i < grown; ++i) {
    if (segs[i].x == x && segs[i].y == y) return &segs[i];
  }
  return nullptr;
}

TSkelSegment* TOrganism::TouchesXY(int x, int y) const {
  if (IsDead()) return nullptr;
  ORVEL_ASSERT_SKELETON();
  ORVEL_ASSERT_HEAD();
  TSkelSegment* segs = pSkeleton->Grown();
  const int grown = pSkeleton->current_length;
  TSkelSegment* nearest = nullptr;
  int nearestScore = 3;  // above any score within one cell
  for (int i = 0; i < grown; ++i) {
    if (!IsBodySegment(segs[i].type)) continue;
    const int dx = std::abs(segs[i].x - x);
    const int dy = std::abs(segs[i].y - y);
    if (dx > 1 || dy > 1) continue;
    const int score = dx + dy;
    if (score == 0) return &segs[i];
    if (score < nearestScore) {
      nearest = &segs[i];
      nearestScore = score;
    }
  }
  return nearest;
}

int TOrganism::IsClear() {
  if (IsDead()) return 0;
  ORVEL_ASSERT_SKELETON();
  ORVEL_ASSERT_HEAD();
  // Lift ourselves off the grid so that our own cells never count.
  Disappear(0);
  const TSkelSegment* segs = pSkeleton->Grown();
  const int grown = pSkeleton->current_length;
  int clear = 1;
  for (int i = 0; i < grown && clear; ++i) {
    for (int dy = -1; dy <= 1 && clear; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const signed char code = pWorld->GetFromXY(segs[i].x + dx, segs[i].y + dy);
        if (code < CELL_GRASS || code > CELL_EMPTY) {
          clear = 0;
          break;
        }
      }
    }
  }
  Appear(0);
  return clear;
}

void TOrganism::Disappear(int show) {
  if (IsDead()) return;
  ORVEL_ASSERT_SKELETON();
  ORVEL_ASSERT_HEAD();
  // Bends are cleared too: after a wriggle swaps types, a bend may still hold a drawn cell.
  const TSkelSegment* segs = pSkeleton->Grown();
  const int grown = pSkeleton->current_length;
  for (int i = 0; i < grown; ++i) pWorld->PutAtXY(segs[i].x, segs[i].y, CELL_EMPTY, show, PLAIN_VARIANT);
}

namespace {

// Each cell that drawing the organism writes, in drawing's order: put(segment, code, shape).
// Drawing also moves the tail point, and so does this.
template <typename Put>
void DrawEachCell(TOrganism& org, Put&& put) {
  const TSkelSegment* segs = org.pSkeleton->Grown();
  const int grown = org.pSkeleton->current_length;
  // Bends occupy no cell: only the others are drawn, each shaped by its drawn neighbours.
  const TSkelSegment* drawn[MAX_SEGMENTS];
  int count = 0;
  for (int i = 0; i < grown; ++i) {
    if (!IsBend(segs[i].type)) drawn[count++] = &segs[i];
  }
  const bool sprinting = org.sprintMode == SPRINTING;
  int signalShown = 0;
  for (int k = 0; k < count; ++k) {
    const TSkelSegment& s = *drawn[k];
    const TSkelSegment* prev = k > 0 ? drawn[k - 1] : nullptr;
    const TSkelSegment* next = k + 1 < count ? drawn[k + 1] : nullptr;
    unsigned char shape = ShapeOf(s, prev, next, org.tailX, org.tailY);
    if (sprinting) shape = PLAIN_VARIANT;
    put(s, static_cast<signed char>(s.type), shape);
    if (s.type == SEG_SIGNAL) {
      if (signalShown < MAX_SIGNAL_SHOWN) ++signalShown;
      put(s, static_cast<signed char>(org.signal[signalShown]), shape);
    }
  }
}

}  // namespace

void TOrganism::Appear(int show) {
  if (IsDead()) return;
  ORVEL_ASSERT_SKELETON();
  ORVEL_ASSERT_HEAD();
  DrawEachCell(*this, [&](const TSkelSegment& s, signed char code, unsigned char shape) {
    pWorld->PutAtXY(s.x, s.y, code, show, shape);
  });
}

int TOrganism::RehearseLift() {
  if (IsDead() || !hasBrain || !pNeuron) return 0;
  ORVEL_ASSERT_SKELETON();
  ORVEL_ASSERT_HEAD();
  // The codes drawing back writes, in order; the grid takes no bend code.
  TCellOverride written[2 * MAX_SEGMENTS];
  int count = 0;
  DrawEachCell(*this, [&](const TSkelSegment& s, signed char code, unsigned char) {
    if (!IsBend(static_cast<unsigned char>(code))) written[count++] = {s.x, s.y, code};
  });
  // Lifting empties every grown cell; each then holds the last code drawn on it, if any.
  const TSkelSegment* segs = pSkeleton->Grown();
  for (int i = 0; i < pSkeleton->current_length; ++i) {
    const int x = segs[i].x, y = segs[i].y;
    if (!pWorld->pArray || !pWorld->pArray->Contains(x, y)) continue;
    signed char last = CELL_EMPTY;
    for (int k = count - 1; k >= 0; --k) {
      if (written[k].x == x && written[k].y == y) {
        last = written[k].code;
        break;
      }
    }
    if (pWorld->GetFromXY(x, y) != last) return 0;
  }
  return 1;
}

void TOrganism::GetName(char* out) const {
  std::strcpy(out, name[0] ? name : "Unnamed");
}

void TOrganism::SetName(const char* text) {
  ClearName();
  if (text) std::strncpy(name, text, NAME_SIZE - 1);
}

void TOrganism::ClearName() { std::memset(name, 0, sizeof name); }
