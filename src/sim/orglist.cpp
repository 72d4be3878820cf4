/*
 * Keeps the organisms in insertion order twice over, as links that cursor walks follow and as an
 * array of item pointers read by index, and both must change together. Appending fills the array
 * first, then the links. Death only marks an organism; its item is freed in Cull, which brings
 * both forms up to date in one pass.
 */
#include "sim/orglist.h"

#include <new>

#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/orgwalk.h"

// The world is checked before the organism is made on it.
TWorld* TOrgListItem::Checked(TWorld* pW) {
  ORVEL_ASSERT_TEXT(pW, "pW");
  return pW;
}

TOrgListItem::TOrgListItem(TWorld* pW) : pOrg(&organism), organism(Checked(pW)) {}

TOrgList::TOrgList(TWorld* pW) : pWorld(pW) { ORVEL_ASSERT_TEXT(pW, "pW"); }

TOrgList::~TOrgList() {
  TOrgListItem* cursor;
  for (TOrganism* org = FirstOrg(cursor); org; org = NextOrg(cursor)) org->Die(CAUSE_LIST_DELETED);
  Cull();
}

TOrganism* TOrgList::FirstOrg(TOrgListItem*& cursor) const {
  cursor = pFirstOLI;
  return cursor ? cursor->pOrg : nullptr;
}

TOrganism* TOrgList::NextOrg(TOrgListItem*& cursor) const {
  // The cursor must be non-null here, so a walk has to stop at the first null organism.
  cursor = cursor->pNextOLI;
  return cursor ? cursor->pOrg : nullptr;
}

TOrgListItem* TOrgList::pLastOLI() const { return pEndOLI; }

TOrganism* TOrgList::append() {
  TOrgListItem* item = new (std::nothrow) TOrgListItem(pWorld);
  if (!item) return nullptr;
  try {
    // Done before linking because it can throw: on failure the item is in neither form and the
    // list is as before.
    entries.push_back(item);
  } catch (const std::bad_alloc&) {
    delete item;
    return nullptr;
  }
  if (pEndOLI) {
    ORVEL_ASSERT_TEXT(pEndOLI->pNextOLI == nullptr, "pEndOLI->pNextOLI == NULL");
    pEndOLI->pNextOLI = item;
  } else {
    pFirstOLI = item;
  }
  pEndOLI = item;
  return item->pOrg;
}

void TOrgList::Cull() {
  ForEachOrgAhead(*this, [](TOrganism* org) {
    if (org->IsStarving()) org->Die(CAUSE_STARVED);
  });

  // The dead are freed in list order; a survivor is relinked only where the dead left a gap.
  std::size_t kept = 0;
  // Last survivor so far. With A, B, C, D and B, C dead, D is linked after A and entries shrinks
  // to A, D.
  TOrgListItem* previous = nullptr;
  bool gap = false;
  for (TOrgListItem* item : entries) {
    if (item->pOrg->IsDead()) {
      delete item;
      gap = true;
      continue;
    }
    if (gap) {
      (previous ? previous->pNextOLI : pFirstOLI) = item;
      gap = false;
    }
    entries[kept++] = item;
    previous = item;
  }
  if (gap) (previous ? previous->pNextOLI : pFirstOLI) = nullptr;
  entries.resize(kept);
  pEndOLI = previous;
}
