#pragma once
// A coarse bucket grid of organism heads, so that searches between organisms look only
// at the organisms near a point instead of walking the whole list.
#include <cstdint>
#include <vector>

class TOrganism;
class TSpatialIndex;
class TWorld;

/// An organism's place in its world's index. The organism holds it; when the organism is
/// destroyed (the list's cull, the list's destruction) the ticket takes it out of the index.
class TSpatialTicket {
 public:
  TSpatialTicket() = default;
  ~TSpatialTicket();
  TSpatialTicket(const TSpatialTicket&) = delete;
  TSpatialTicket& operator=(const TSpatialTicket&) = delete;

 private:
  friend class TSpatialIndex;
  TSpatialIndex* index = nullptr;  // null while not registered
  TOrganism* owner = nullptr;
  uint32_t serial = 0;             // grows with list order
  int32_t bucket = -1;
  int32_t rosterSlot = -1;
};

/// Heads of a world's organisms, bucketed by cell, each with a serial number that grows in
/// list order, so that a search can settle "the oldest wins" without walking the list.
///
/// Inside a moment the index is kept current by the world's own operations: new organisms
/// (TWorld::MakeNewOrg), placement of spores and every move of a head (TOrganism::Move), and
/// destruction of organisms (through their ticket). Outside a moment, and at the first search
/// of each moment, it rebuilds itself from the list, so organisms placed or moved by other
/// means (files, the shell, hand-built scenes) are always found. Dead organisms stay listed
/// until they are destroyed; every visit skips them.
class TSpatialIndex {
 public:
  /// An index of `world`'s organisms; `world` must outlive it.
  explicit TSpatialIndex(TWorld& world);
  /// Detaches the tickets of the organisms still listed.
  ~TSpatialIndex();
  TSpatialIndex(const TSpatialIndex&) = delete;
  TSpatialIndex& operator=(const TSpatialIndex&) = delete;

  /// Registers `org`, just appended at the end of the list, at its head.
  void Add(TOrganism& org);
  /// `org`'s head has moved (the index still holds where it was); nothing for an organism that
  /// is not registered.
  void Moved(TOrganism& org);
  /// Takes `org` out of the index; nothing when it is not registered.
  void Remove(TOrganism& org);
  /// Forgets everything and registers every living organism of the list, in list order.
  void Rebuild();
  /// The next search rebuilds: a moment starts with it, since whatever ran before the moment
  /// may have placed organisms by other means after the last search.
  void Invalidate() { built = false; }

  /// A registered head and its organism.
  struct THead {
    TOrganism* org;
    int16_t x;
    int16_t y;
  };

  /// Every organism not dead whose head lies within `reach` cells of (x, y) in both
  /// coordinates, in no particular order. Valid until the next search or change of the index.
  const std::vector<TOrganism*>& Near(int x, int y, int reach);
  /// The same, in list order (oldest first).
  const std::vector<TOrganism*>& NearInListOrder(int x, int y, int reach);
  /// Every registered organism with its head, dead ones included, in no particular order.
  /// Valid until the next search or change of the index.
  const std::vector<THead>& Heads();

  /// List-order rank of a registered organism: a smaller serial is older.
  static uint32_t Serial(const TOrganism& org);

 private:
  void EnsureCurrent();
  void Clear();
  void Register(TOrganism& org, uint32_t serial);
  void Place(TOrganism& org, int x, int y);
  void Unplace(TOrganism& org);
  int BucketColumn(int x) const;
  int BucketRow(int y) const;
  static bool IsListed(const TOrganism& org);
  static bool WithinReach(const THead& h, int x, int y, int reach);

  TWorld& world;
  std::vector<std::vector<THead>> buckets;  // row by row
  std::vector<THead> roster;                      // every registered organism, unordered
  int columns = 1;
  int rows = 1;
  int16_t gridWidth = 0;
  int16_t gridHeight = 0;
  uint32_t nextSerial = 1;
  uint32_t builtMoment = 0;
  bool built = false;
  std::vector<TOrganism*> scratch;
};
