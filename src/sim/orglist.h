#pragma once
// The world's singly linked list of organisms, in order of insertion.
#include <cstddef>
#include <memory>
#include <vector>

#include "sim/org.h"

class TWorld;

/// One list entry; holds its organism, in the same block, so that reaching the organism from
/// its entry costs no second fetch.
class TOrgListItem {
 public:
  explicit TOrgListItem(TWorld* pW);
  TOrgListItem(const TOrgListItem&) = delete;
  TOrgListItem& operator=(const TOrgListItem&) = delete;

  TOrgListItem* pNextOLI = nullptr;
  TOrganism* const pOrg;

 private:
  friend class TOrgList;
  static TWorld* Checked(TWorld* pW);
  TOrganism organism;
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

  /// The organisms in list order, kept beside the links so that a walk reads one array instead of
  /// chasing each item. A walk by index that asks Count() at every step also meets the organisms
  /// appended during it, as a cursor walk does; only Cull removes entries.
  std::size_t Count() const { return entries.size(); }
  // The organism's address follows from the item's without reading the item.
  TOrganism* At(std::size_t i) const { return &entries[i]->organism; }

  TOrgListItem* pFirstOLI = nullptr;
  TWorld* pWorld;

 private:
  TOrgListItem* pEndOLI = nullptr;      // kept so append costs no walk
  std::vector<TOrgListItem*> entries;  // every item, in list order
};
