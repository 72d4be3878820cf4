#include "sim/orglist.h"

#include <new>

#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/org.h"

TOrgListItem::TOrgListItem(TWorld* pW) : pOrg(nullptr) {
  ORVEL_ASSERT_TEXT(pW, "pW");
  pOrg = new TOrganism(pW);
}

TOrgListItem::~TOrgListItem() { delete pOrg; }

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
  cursor = cursor->pNextOLI;
  return cursor ? cursor->pOrg : nullptr;
}

TOrgListItem* TOrgList::pLastOLI() const { return pEndOLI; }

TOrganism* TOrgList::append() {
  TOrgListItem* item = new (std::nothrow) TOrgListItem(pWorld);
  if (!item) return nullptr;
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
  TOrgListItem* cursor;
  for (TOrganism* org = FirstOrg(cursor); org; org = NextOrg(cursor))
    if (org->IsStarving()) org->Die(CAUSE_STARVED);

  while (pFirstOLI && pFirstOLI->pOrg->IsDead()) {
    TOrgListItem* next = pFirstOLI->pNextOLI;
    delete pFirstOLI;
    pFirstOLI = next;
  }
  pEndOLI = pFirstOLI;
  if (!pFirstOLI) return;

  TOrgListItem* pPrevOLI = pFirstOLI;
  ORVEL_ASSERT_TEXT(!pPrevOLI->pOrg->IsDead(), "!(pPrevOLI->pOrg->IsDead())");
  while (TOrgListItem* item = pPrevOLI->pNextOLI) {
    if (item->pOrg->IsDead()) {
      pPrevOLI->pNextOLI = item->pNextOLI;
      delete item;
    } else {
      pPrevOLI = item;
    }
  }
  pEndOLI = pPrevOLI;
}
