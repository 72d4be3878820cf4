// The making of new organisms: every organism enters the world as a spore made here.
#include "sim/orglist.h"
#include "sim/org.h"
#include "sim/origin.h"
#include "sim/spaceconst.h"
#include "sim/world.h"

namespace {

// Puts the new spore's single cell at (x, y) in the index; the grid gets it last.
void PlaceSpore(TWorld& world, TOrganism& spore, int x, int y) {
  TSkelSegment* head = spore.Head();
  head->x = static_cast<int16_t>(x);
  head->y = static_cast<int16_t>(y);
  world.SpatialIndex().Moved(spore);
}

void InheritFrom(TWorld& world, TOrganism& spore, const TOrganism& parent) {
  spore.metab = parent.metabChild * SPORE_METAB_NUMERATOR / SPORE_METAB_DENOMINATOR;
  world.Replicate(spore.pGenome.get(), parent.pGenome.get(), 1, parent.deletionFreq, parent.substitutionFreq,
                  parent.insertionFreq, parent.jumpFreq);
  spore.SetName(parent.name);
  spore.origin = ORIGIN_LOCAL_ASEXUAL;
  spore.generation = parent.generation + 1;
  ++world.counters.asexualBirths;
}

// Without a parent: the world's default genome copied as it is, else the standard genome
// with mutation.
void BeOrphan(TWorld& world, TOrganism& spore) {
  if (world.pDefaultGenome) {
    world.Replicate(spore.pGenome.get(), world.pDefaultGenome.get(), 0, ORPHAN_DELETION_FREQ,
                    ORPHAN_SUBSTITUTION_FREQ, ORPHAN_INSERTION_FREQ, ORPHAN_JUMP_FREQ);
    spore.SetName("Spore from default genome");
  } else {
    std::unique_ptr<TGenome> standard = world.MakeStandardGenome();
    world.Replicate(spore.pGenome.get(), standard.get(), 1, ORPHAN_DELETION_FREQ, ORPHAN_SUBSTITUTION_FREQ,
                    ORPHAN_INSERTION_FREQ, ORPHAN_JUMP_FREQ);
    standard->clean();
    spore.SetName("Spore from standard genome");
  }
  spore.origin = ORIGIN_LOCAL_ORPHAN;
  spore.generation = 1;
}

}  // namespace

TOrganism* TWorld::MakeNewOrg() {
  // Measurements made before it existed must not reach it, and it may measure itself later.
  SettleNeighbourMeasurements();
  TOrganism* org = pOrgList->append();
  if (org) spatialIndex.Add(*org);
  return org;
}

TOrganism* TWorld::MakeNewSporeFromParent(TOrganism* parent, int x, int y) {
  TOrganism* spore = MakeNewOrg();
  if (!spore) return nullptr;
  spore->moveDirection = DOWN;
  PlaceSpore(*this, *spore, x, y);
  if (parent) InheritFrom(*this, *spore, *parent);
  else BeOrphan(*this, *spore);
  PutAtXY(x, y, CELL_SPORE, 1, PLAIN_VARIANT);
  return spore;
}

TOrganism* TWorld::MakeNewSporeFromGenome(const TGenome* genome, TPoint p) {
  if (!genome) return nullptr;
  TOrganism* spore = MakeNewOrg();
  if (!spore) return nullptr;
  PlaceSpore(*this, *spore, p.x, p.y);
  Replicate(spore->pGenome.get(), genome, 1, ORPHAN_DELETION_FREQ, ORPHAN_SUBSTITUTION_FREQ, ORPHAN_INSERTION_FREQ,
            ORPHAN_JUMP_FREQ);
  spore->SetName("Orphan Spore");
  spore->origin = ORIGIN_LOCAL_ORPHAN;
  spore->generation = 1;
  PutAtXY(p.x, p.y, CELL_SPORE, 1, PLAIN_VARIANT);
  return spore;
}
