// The world's services for the shell: organisms in a rectangle, crowding, the watched
// organism's status, the population, and killing organisms.
#include <cstdlib>

#include "files/extworld.h"
#include "files/filebusy.h"
#include "sim/deathcause.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/spaceconst.h"

namespace {

// All four edges count as inside, so a rectangle whose left equals its right still covers one
// column.
bool HeadInRect(const TSkelSegment& head, const TRect& r) {
  return r.left <= head.x && head.x <= r.right && r.top <= head.y && head.y <= r.bottom;
}

}  // namespace

TOrganism* TExtWorld::FindOrgInRect(const TRect& r, TOrganism* exclude) {
  // Null is also the answer when no head lies in the rectangle, so a caller cannot tell a busy
  // world from an empty one.
  if (busy) return nullptr;
  TFileBusyGuard guard(*this);
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = pOrgList->FirstOrg(cursor); org; org = pOrgList->NextOrg(cursor)) {
    if (org != exclude && org->Head() && HeadInRect(*org->Head(), r)) return org;
  }
  return nullptr;
}

// Tests the square centred on the cell, the cell itself included: a radius of 2 would mean 5 by 5,
// or 25 cells.
int TExtWorld::IsCrowdedAtXY(int x, int y) const {
  for (int i = x - CROWD_TEST_RADIUS; i <= x + CROWD_TEST_RADIUS; ++i) {
    for (int j = y - CROWD_TEST_RADIUS; j <= y + CROWD_TEST_RADIUS; ++j) {
      const signed char code = GetFromXY(i, j);
      // Codes from CELL_GRASS to CELL_EMPTY leave room; the first one outside that range settles
      // the answer and ends the scan.
      if (code < CELL_GRASS || code > CELL_EMPTY) return 1;
    }
  }
  return 0;
}

void TExtWorld::ShowOrgsWithin(TRect r) {
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = pOrgList->FirstOrg(cursor); org; org = pOrgList->NextOrg(cursor)) {
    const TSkelSegment* head = org->Head();
    // The comparisons are strict, unlike those of HeadInRect: a head exactly SHOW_MARGIN beyond an
    // edge is not shown.
    if (head && r.left - SHOW_MARGIN < head->x && head->x < r.right + SHOW_MARGIN && r.top - SHOW_MARGIN < head->y &&
        head->y < r.bottom + SHOW_MARGIN) {
      org->Appear(1);
    }
  }
}

TPoint TExtWorld::GetHeadPoint(TOrganism* org) {
  TFileBusyGuard guard(*this);
  const TSkelSegment* head = org ? org->Head() : nullptr;
  // A null organism and one without a head both give a default TPoint, so the result alone does
  // not prove that there was a head.
  return head ? TPoint(head->x, head->y) : TPoint();
}

void TExtWorld::KillAll() {
  if (busy) return;
  TFileBusyGuard guard(*this);
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = pOrgList->FirstOrg(cursor); org; org = pOrgList->NextOrg(cursor)) org->Die(CAUSE_RESET);
  // Culling waits until the walk is over, so the cursor never steps through a list that Cull is
  // changing.
  pOrgList->Cull();
}

void TExtWorld::KillOrg(TOrganism* org) {
  if (busy || !org) return;
  TFileBusyGuard guard(*this);
  org->Die(CAUSE_KILLED_BY_USER);
  pOrgList->Cull();
}

int16_t TExtWorld::GetPopulation() {
  // -1 says that the count could not be taken now, as distinct from 0 for a world with no living
  // organism.
  if (busy) return -1;
  TFileBusyGuard guard(*this);
  int16_t count = 0;
  TOrgListItem* cursor = nullptr;
  for (TOrganism* org = pOrgList->FirstOrg(cursor); org; org = pOrgList->NextOrg(cursor)) {
    // Organisms that have died can still be on the list, so its length is not the population.
    if (!org->IsDead()) ++count;
  }
  return count;
}

// Writes the outputs only when an organism is watched; on 0 they keep what the caller had in them,
// so test the result before using them. The pointers are not checked and must all be valid.
int TExtWorld::GetStatus(long* metab, long* energy, signed char* friendliness, int* rest, unsigned long* metabDiv,
                         unsigned long* metabChild, unsigned char* insertion, unsigned char* deletion,
                         unsigned char* substitution, unsigned char* crossover, long* generation, char* origin,
                         char* text, unsigned char max) {
  const TOrganism* org = pWatchedOrg;
  if (!org) return 0;
  *metab = org->metab;
  *energy = org->energy;
  *friendliness = org->friendliness;
  *rest = org->rest;
  *metabDiv = static_cast<unsigned long>(org->metabDiv);
  *metabChild = static_cast<unsigned long>(org->metabChild);
  *insertion = org->insertionFreq;
  *deletion = org->deletionFreq;
  *substitution = org->substitutionFreq;
  *crossover = org->crossoverFreq;
  *generation = org->generation;
  *origin = static_cast<char>(org->origin);
  // `text` must have room for `max` characters. Without a skeleton it becomes an empty string,
  // except that a `max` of 0 leaves no room even for the terminator and nothing is written.
  if (org->pSkeleton) org->pSkeleton->GetAsString(text, max);
  else if (max > 0) text[0] = '\0';
  return 1;
}
