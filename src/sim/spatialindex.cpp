/*
 * Keeps each registered head twice, in an unordered roster and in the bucket of its cell, while
 * the organism's ticket records both places. Searches first make sure the index is current, then
 * read whole buckets and filter them by exact distance. Every change must keep roster, bucket and
 * ticket in step, because removals and moves find their entries through the ticket alone.
 */
#include "sim/spatialindex.h"

#include <algorithm>
#include <cstdlib>

#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/orgwalk.h"
#include "sim/spaceconst.h"
#include "sim/world.h"

// Runs while the organism is being destroyed, so Remove may rely only on its address and this
// ticket, not on its head.
TSpatialTicket::~TSpatialTicket() {
  if (index) index->Remove(*owner);
}

TSpatialIndex::TSpatialIndex(TWorld& w) : world(w) {}

// Organisms may outlive the index; clearing their tickets keeps them from calling back into it.
TSpatialIndex::~TSpatialIndex() { Clear(); }

uint32_t TSpatialIndex::Serial(const TOrganism& org) { return org.spatialTicket.serial; }

bool TSpatialIndex::IsListed(const TOrganism& org) { return !org.IsDead() && org.Head(); }

// Tests the cached coordinates first, so that organisms out of reach are never dereferenced.
bool TSpatialIndex::WithinReach(const THead& h, int x, int y, int reach) {
  return std::abs(h.x - x) <= reach && std::abs(h.y - y) <= reach && !h.org->IsDead();
}

// Heads and search limits are clamped alike, so a head off the grid is still found in a border
// bucket.
int TSpatialIndex::BucketColumn(int x) const {
  return std::clamp(x, 0, std::max<int>(gridWidth, 1) - 1) / HEAD_BUCKET_SIZE;
}

int TSpatialIndex::BucketRow(int y) const {
  return std::clamp(y, 0, std::max<int>(gridHeight, 1) - 1) / HEAD_BUCKET_SIZE;
}

void TSpatialIndex::Clear() {
  // The roster lies in no order: each ticket is asked for a few entries ahead.
  for (std::size_t i = 0; i < roster.size(); ++i) {
    if (i + orgwalk::RECORD_AHEAD < roster.size()) __builtin_prefetch(&roster[i + orgwalk::RECORD_AHEAD].org->spatialTicket);
    roster[i].org->spatialTicket.index = nullptr;
  }
  roster.clear();
  // Emptied, not freed: the next moment fills them again.
  for (auto& bucket : buckets) bucket.clear();
}

// The grid size must be stored before the bucket counts are worked out, since BucketColumn and
// BucketRow read it.
void TSpatialIndex::Rebuild() {
  Clear();
  gridWidth = static_cast<int16_t>(world.Width());
  gridHeight = static_cast<int16_t>(world.Height());
  columns = BucketColumn(gridWidth - 1) + 1;
  rows = BucketRow(gridHeight - 1) + 1;
  buckets.resize(static_cast<std::size_t>(columns) * rows);
  uint32_t serial = 1;
  ForEachOrgAhead(*world.pOrgList, [&](TOrganism* org) {
    if (IsListed(*org)) Register(*org, serial);
    // Unlisted organisms use up a number too. With the third of five dead, the serials are 1, 2,
    // 4, 5 and nextSerial becomes 6; only their order matters.
    ++serial;
  });
  nextSerial = serial;
  builtMoment = world.moment;
  built = true;
}

// Between moments anything may have placed or moved organisms, and inside a moment only the
// world's own operations do, so the index is rebuilt outside moments and once per moment.
void TSpatialIndex::EnsureCurrent() {
  // A changed grid size forces a rebuild even within a moment, because bucket numbers depend on
  // the number of columns.
  const bool trusted = built && world.busy && world.moment == builtMoment &&
                       world.Width() == gridWidth && world.Height() == gridHeight;
  if (!trusted) Rebuild();
}

// The organism must have a head and not be registered already, or a second entry would remain that
// its ticket cannot find.
void TSpatialIndex::Register(TOrganism& org, uint32_t serial) {
  TSpatialTicket& ticket = org.spatialTicket;
  ticket.index = this;
  ticket.owner = &org;
  ticket.serial = serial;
  ticket.rosterSlot = static_cast<int32_t>(roster.size());
  const TSkelSegment* head = org.Head();
  roster.push_back({&org, head->x, head->y});
  // On a grid 100 wide there are 4 columns, so a head at (70, 40) goes to bucket 1 * 4 + 2 = 6.
  ticket.bucket = BucketRow(head->y) * columns + BucketColumn(head->x);
  buckets[ticket.bucket].push_back(roster.back());
}

void TSpatialIndex::Add(TOrganism& org) {
  // Before the first build, or after Invalidate, nothing need be done: the next search rebuilds
  // from the list.
  if (!built || !IsListed(org)) return;
  Register(org, nextSerial++);
}

// Needs the ticket's bucket to be the one that still holds the entry, as the search result is used
// unchecked. The roster is left alone, so Place or the rest of Remove must follow.
void TSpatialIndex::Unplace(TOrganism& org) {
  auto& bucket = buckets[org.spatialTicket.bucket];
  auto it = std::find_if(bucket.begin(), bucket.end(), [&](const THead& h) { return h.org == &org; });
  *it = bucket.back();
  bucket.pop_back();
}

// Updates the roster entry before copying it into the new bucket, so both agree. Serial and roster
// slot stay, so moving does not change an organism's age rank.
void TSpatialIndex::Place(TOrganism& org, int x, int y) {
  TSpatialTicket& ticket = org.spatialTicket;
  THead& entry = roster[ticket.rosterSlot];
  entry.x = static_cast<int16_t>(x);
  entry.y = static_cast<int16_t>(y);
  ticket.bucket = BucketRow(y) * columns + BucketColumn(x);
  buckets[ticket.bucket].push_back(entry);
}

void TSpatialIndex::Moved(TOrganism& org) {
  if (org.spatialTicket.index != this || !org.Head()) return;
  // Measurements pending in a space pass were made while the head stood where the index has it.
  world.SettleNeighbourMeasurements();
  Unplace(org);
  Place(org, org.Head()->x, org.Head()->y);
}

void TSpatialIndex::Remove(TOrganism& org) {
  TSpatialTicket& ticket = org.spatialTicket;
  if (ticket.index != this) return;
  Unplace(org);
  // The last roster entry fills the gap.
  roster[ticket.rosterSlot] = roster.back();
  // The entry moved into the gap needs its own ticket corrected, or its later removal would hit
  // the wrong slot. When `org` was itself last, this rewrites its own slot harmlessly.
  roster[ticket.rosterSlot].org->spatialTicket.rosterSlot = ticket.rosterSlot;
  roster.pop_back();
  ticket.index = nullptr;
}

const std::vector<TOrganism*>& TSpatialIndex::Near(int x, int y, int reach) {
  EnsureCurrent();
  scratch.clear();
  // Buckets only narrow the search: x = 40 with reach 21 spans 19 to 61, so columns 0 and 1 are
  // read whole and WithinReach decides.
  const int c0 = BucketColumn(x - reach), c1 = BucketColumn(x + reach);
  const int r0 = BucketRow(y - reach), r1 = BucketRow(y + reach);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      for (const THead& h : buckets[static_cast<std::size_t>(r) * columns + c]) {
        if (WithinReach(h, x, y, reach)) scratch.push_back(h.org);
      }
    }
  }
  return scratch;
}

// Sorts the shared scratch list in place, so this result and that of Near overwrite each other.
const std::vector<TOrganism*>& TSpatialIndex::NearInListOrder(int x, int y, int reach) {
  Near(x, y, reach);
  std::sort(scratch.begin(), scratch.end(),
            [](const TOrganism* a, const TOrganism* b) { return Serial(*a) < Serial(*b); });
  return scratch;
}

// Hands out the roster itself, not a copy, so removing an organism during a walk would move the
// last entry into its place.
const std::vector<TSpatialIndex::THead>& TSpatialIndex::Heads() {
  EnsureCurrent();
  return roster;
}
