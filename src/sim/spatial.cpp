// Searches of the world for organisms near a point, and the pushing of atoms.
#include <cstdlib>

#include "sim/errors.h"
#include "sim/nearestpoints.h"
#include "sim/org.h"
#include "sim/soundmap.h"
#include "sim/spaceconst.h"
#include "sim/world.h"

namespace {

const TSkelSegment& HeadOf(const TOrganism* org) {
  ORVEL_ASSERT_TEXT(org && org->Head(), "org->Head()");
  return *org->Head();
}

// The quick test before a body is walked: the head within its length + 1 of the point.
bool HeadWithinReach(const TOrganism& org, int x, int y) {
  const TSkelSegment& head = *org.Head();
  const int reach = org.CurrentLength() + 1;
  return std::abs(head.x - x) <= reach && std::abs(head.y - y) <= reach;
}

// Contact of one organism's body with (x, y): the first body segment beside the cell, else
// the last one diagonal to it.
struct TContact {
  TSkelSegment* beside = nullptr;
  TSkelSegment* diagonal = nullptr;
};

TContact ContactOf(TOrganism& org, int x, int y) {
  TContact contact;
  TSkelSegment* segs = org.pSkeleton->Grown();
  for (int i = 0; i < org.pSkeleton->current_length; ++i) {
    if (IsBend(segs[i].type)) continue;
    const int dx = std::abs(segs[i].x - x), dy = std::abs(segs[i].y - y);
    if (dx + dy == 1) {
      contact.beside = &segs[i];
      return contact;
    }
    if (dx == 1 && dy == 1) contact.diagonal = &segs[i];
  }
  return contact;
}

TSkelSegment* BodySegmentOn(TOrganism& org, int x, int y) {
  TSkelSegment* segs = org.pSkeleton->Grown();
  for (int i = 0; i < org.pSkeleton->current_length; ++i) {
    if (!IsBend(segs[i].type) && segs[i].x == x && segs[i].y == y) return &segs[i];
  }
  return nullptr;
}

// Keeps the oldest (or the youngest) organism offered, with its segment.
struct TPick {
  TOrganism* org = nullptr;
  TSkelSegment* seg = nullptr;
  void Offer(TOrganism* o, TSkelSegment* s, bool youngest) {
    if (!org || (youngest ? TSpatialIndex::Serial(*o) > TSpatialIndex::Serial(*org)
                          : TSpatialIndex::Serial(*o) < TSpatialIndex::Serial(*org))) {
      org = o;
      seg = s;
    }
  }
};

int Answer(const TPick& pick, TOrganism*& org, TSkelSegment*& seg) {
  org = pick.org;
  seg = pick.seg;
  return org ? 1 : 0;
}

}  // namespace

int32_t TWorld::GetSquaredDistFrom(int x, int y, const TOrganism* org) const {
  const TSkelSegment& head = HeadOf(org);
  const int32_t dx = head.x - x, dy = head.y - y;
  return dx * dx + dy * dy;
}

unsigned char TWorld::GetDirectionFrom(int x, int y, const TOrganism* org) const {
  const TSkelSegment& head = HeadOf(org);
  return DirectionSector(head.x - x, head.y - y);
}

TOrganism* TWorld::FindOrgAtPoint(const TPoint& p) {
  TPick oldest;
  for (TOrganism* org : spatialIndex.Near(p.x, p.y, BODY_REACH)) {
    if (TSkelSegment* seg = org->IsAtXY(p.x, p.y)) oldest.Offer(org, seg, false);
  }
  return oldest.org;
}

int TWorld::FindOrgAtPoint(const TPoint& p, TOrganism*& org, TSkelSegment*& seg, TOrganism* exclude) {
  TPick onPoint, touching;
  for (TOrganism* other : spatialIndex.Near(p.x, p.y, BODY_REACH)) {
    if (other == exclude) continue;
    if (TSkelSegment* s = other->IsAtXY(p.x, p.y)) {
      onPoint.Offer(other, s, false);
    } else if (TSkelSegment* t = other->TouchesXY(p.x, p.y)) {
      touching.Offer(other, t, true);
    }
  }
  const TPick& found = onPoint.org ? onPoint : touching;
  if (found.org) ORVEL_ASSERT_TEXT(found.seg, "pNearSeg");
  else ORVEL_ASSERT_TEXT(!found.seg, "!pNearSeg");
  return Answer(found, org, seg);
}

int TWorld::FindOrgOccupyingPoint(int x, int y, TOrganism*& org, TSkelSegment*& seg, TOrganism* exclude) {
  TPick oldest;
  for (TOrganism* other : spatialIndex.Near(x, y, BODY_REACH)) {
    if (other == exclude || !HeadWithinReach(*other, x, y)) continue;
    if (TSkelSegment* s = BodySegmentOn(*other, x, y)) oldest.Offer(other, s, false);
  }
  return Answer(oldest, org, seg);
}

int TWorld::FindOrgTouchingPoint(int x, int y, TOrganism*& org, TSkelSegment*& seg, TOrganism* exclude) {
  // Beside beats diagonal; among beside the oldest wins, among diagonal the youngest.
  TPick beside, diagonal;
  for (TOrganism* other : spatialIndex.Near(x, y, BODY_REACH)) {
    if (other == exclude || !HeadWithinReach(*other, x, y)) continue;
    const TContact contact = ContactOf(*other, x, y);
    if (contact.beside) beside.Offer(other, contact.beside, false);
    else if (contact.diagonal) diagonal.Offer(other, contact.diagonal, true);
  }
  return Answer(beside.org ? beside : diagonal, org, seg);
}

uint16_t TWorld::DistToNearestNeighbour(const TPoint& p, TOrganism* from) {
  ORVEL_ASSERT_TEXT(from != nullptr, "pFromOrg!=NULL");
  if (batchingMeasurements) return MeasureNearestAndDefer(p, from);
  // Every other organism's estimate is refreshed, however far, so this visits them all;
  // the cached heads keep the visit to one look at each organism.
  int nearest = Height();
  for (const TSpatialIndex::THead& h : spatialIndex.Heads()) {
    TOrganism* other = h.org;
    if (other == from || other->IsDead()) continue;
    const int d = std::abs(p.x - h.x) + std::abs(p.y - h.y);
    if (d < nearest) nearest = d;
    if (d < other->neighbourDistance) other->neighbourDistance = static_cast<uint16_t>(d);
  }
  return static_cast<uint16_t>(nearest);
}

uint16_t TWorld::MeasureNearestAndDefer(const TPoint& p, TOrganism* from) {
  // The answer never exceeds the grid's height, so the search square grows until it holds a
  // head nearer than its own reach, or reaches that height.
  int nearest = Height();
  for (int reach = NEAREST_FIRST_REACH;; reach *= 2) {
    for (TOrganism* other : spatialIndex.Near(p.x, p.y, reach)) {
      if (other == from) continue;
      const TSkelSegment& h = *other->Head();
      const int d = std::abs(p.x - h.x) + std::abs(p.y - h.y);
      if (d < nearest) nearest = d;
    }
    if (nearest <= reach || reach >= Height()) break;
  }
  measuredHeads.push_back(p);
  from->measuredInRound = measurementRound;
  return static_cast<uint16_t>(nearest);
}

void TWorld::BeginNeighbourMeasurements() {
  batchingMeasurements = true;
  ++measurementRound;
  measuredHeads.clear();
}

void TWorld::FlushNeighbourMeasurements() {
  batchingMeasurements = false;
  if (measuredHeads.empty()) return;
  TNearestPoints measurers;
  measurers.Build(measuredHeads);
  measuredHeads.clear();
  for (const TSpatialIndex::THead& h : spatialIndex.Heads()) {
    TOrganism* other = h.org;
    // One who measured set its own estimate last; a later measurement could not lower it.
    if (other->IsDead() || other->measuredInRound == measurementRound) continue;
    const int d = measurers.Nearest(h.x, h.y, other->neighbourDistance);
    if (d < other->neighbourDistance) other->neighbourDistance = static_cast<uint16_t>(d);
  }
}

void TWorld::RestartNeighbourMeasurements() {
  FlushNeighbourMeasurements();
  BeginNeighbourMeasurements();
}

void TWorld::ShoveAway(int x, int y, signed char code) {
  if (!pArray || !pArray->Contains(x, y)) return;
  for (const signed char kind : {CELL_EMPTY, CELL_GRASS}) {
    for (int j = x - 1; j <= x + 1; ++j) {
      for (int k = y - 1; k <= y + 1; ++k) {
        if (!pArray->Contains(j, k) || GetFromXY(j, k) != kind || pArray->LivingAround(j, k)) continue;
        PutAtXY(x, y, CELL_EMPTY, 1, PLAIN_VARIANT);
        PutAtXY(j, k, code, 1, PLAIN_VARIANT);
        return;
      }
    }
  }
  // Nowhere to go: the atom is crushed.
  PutAtXY(x, y, CELL_EMPTY, 1, PLAIN_VARIANT);
}
