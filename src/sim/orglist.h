#pragma once
// The world's singly linked list of organisms, in order of insertion.
#include <memory>

class TOrganism;
class TWorld;

/// One list entry; owns its organism.
class TOrgListItem {
 public:
  explicit TOrgListItem(TWorld* pW);
  ~TOrgListItem();
  TOrgListItem(const TOrgListItem&) = delete;
  TOrgListItem& operator=(const TOrgListItem&) = delete;

  TOrganism* pOrg;
  TOrgListItem* pNextOLI = nullptr;
};

/// Owns its items. Dead organisms stay, inert, until Cull, so a walk stays valid while they die.
/// A walk: org = FirstOrg(cursor); while (org) { ...; org = NextOrg(cursor); }
class TOrgList {
 public:
  explicit TOrgList(TWorld* pW);
  /// Kills every organism with cause 9, then culls.
  ~TOrgList();
  TOrgList(const TOrgList&) = delete;
  TOrgList& operator=(const TOrgList&) = delete;

  TOrganism* FirstOrg(TOrgListItem*& cursor) const;
  TOrganism* NextOrg(TOrgListItem*& cursor) const;
  TOrgListItem* pLastOLI() const;
  /// A fresh organism linked at the end; null when the item cannot be allocated.
  TOrganism* append();
  /// Kills the starving with cause 8 and frees every dead organism.
  void Cull();

  TOrgListItem* pFirstOLI = nullptr;
  TWorld* pWorld;

 private:
  TOrgListItem* pEndOLI = nullptr;  // kept so append costs no walk
};
