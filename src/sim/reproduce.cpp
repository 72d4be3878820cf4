// Mating, dropping atoms, sporulating, death and leaving the world.
#include <cstring>

#include "sim/contactconst.h"
#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/origin.h"
#include "sim/world.h"

namespace {

bool OnGrid(const TWorld& world, int x, int y) { return world.pArray && world.pArray->Contains(x, y); }

bool CanMate(const TOrganism& org) {
  return !org.hasMated && org.metab > org.metabDiv + org.metabChild && org.IsAdult();
}

bool IsSporeSite(signed char code) { return code == CELL_EMPTY || code == CELL_GRASS || code == CELL_SPORE; }

/// The atom a grown position leaves at death; 0 for bends.
signed char AtomLeftBy(unsigned char type) {
  if (IsBodySegment(type)) return static_cast<signed char>(-type);
  return type == SEG_SPORE ? -static_cast<signed char>(SEG_ARMOUR) : 0;
}

int IsCompatibleSpore(const TOrganism& self, const TOrganism* spore) {
  // A signal segment can show 9 too; only a true spore may have its genome replaced.
  if (!spore || spore == &self || !spore->IsSpore() || !spore->pGenome) return 0;
  if (std::strcmp(spore->name, self.name) == 0) return 1;
  const TGenome* own = self.pGenome.get();
  const TGenome* other = spore->pGenome.get();
  return self.SegmentsAreHomologous(own, own->pFirstGene(), other, other->pFirstGene());
}

/// The first compatible spore in squares of growing size around (sx, sy), or null.
TOrganism* FindSporeToFertilise(TOrganism& self, int sx, int sy, int radius) {
  TWorld& world = *self.pWorld;
  for (int r = FERTILISE_STEP; r <= radius + FERTILISE_STEP; r += FERTILISE_STEP) {
    for (int i = sx - r; i <= sx + r; ++i) {
      for (int j = sy - r; j <= sy + r; ++j) {
        if (world.GetFromXY(i, j) != CELL_SPORE) continue;
        TOrganism* spore = world.FindOrgAtPoint(TPoint(i, j));
        if (IsCompatibleSpore(self, spore)) return spore;
      }
    }
  }
  return nullptr;
}

/// The spore's genome becomes the recombination of both, the father's side liable to mutation.
void Fertilise(TOrganism& father, TOrganism& spore) {
  father.Merge(father.pGenome.get(), spore.pGenome.get(), 1, 0);
  spore.metab += father.metabChild;
  spore.origin = ORIGIN_LOCAL_SEXUAL;
  if (father.generation >= spore.generation) spore.generation = father.generation + 1;
  ++father.pWorld->counters.sexualBirths;
}

void LeaveAtoms(TWorld& world, const TSkeleton& skeleton) {
  for (int pos = 0; pos < skeleton.current_length; ++pos) {
    const TSkelSegment* seg = skeleton.GetSegment(pos);
    const signed char atom = seg ? AtomLeftBy(seg->type) : 0;
    if (atom) world.PutAtXY(seg->x, seg->y, atom, 1, PLAIN_VARIANT);
  }
}

}  // namespace

int TOrganism::MateWith(TOrganism* other) {
  if (IsDead() || !other) return 0;
  if (!CanMate(*this) || !CanMate(*other)) return 0;
  for (TOrganism* org : {this, other}) {
    org->hasMated = 1;
    org->mateUrge = 0;
    org->sporeUrge = 0;
  }
  return 1;
}

void TOrganism::Drop(int n) {
  n = n < 0 ? n : -n;
  ORVEL_ASSERT_TEXT(n >= -MAX_DROP_DIGIT, "n>=-6");
  if (IsDead()) return;
  // Off the grid there is no cell to change, so nothing is paid either.
  if (!OnGrid(*pWorld, tailX, tailY)) return;
  const signed char target = pWorld->GetFromXY(tailX, tailY);
  const bool erasing = n == 0;
  if (erasing ? target < -MAX_DROP_DIGIT : (target != CELL_EMPTY && target != CELL_GRASS)) return;
  pWorld->PutAtXY(tailX, tailY, static_cast<signed char>(n), 1, PLAIN_VARIANT);
  metab -= erasing ? ERASE_COST : DropCost(-n);
}

void TOrganism::Sporulate() {
  if (IsDead()) return;
  ORVEL_ASSERT_TEXT(pSkeleton, "(stage==DEAD)||pSkeleton");
  const TSkelSegment* head = Head();
  ORVEL_ASSERT_TEXT(head, "pSkeleton->GetSegment(0)");
  const int length = CurrentLength();
  const int sx = head->x;
  const int sy = head->y + length + SPORE_SITE_GAP;
  if (!OnGrid(*pWorld, sx, sy) || !IsSporeSite(pWorld->GetFromXY(sx, sy))) return;

  metab -= metabChild;
  const bool wasMated = hasMated;
  neighbourDistance = 0;
  crowded = 1;
  mateUrge = 0;
  hasMated = 0;
  sporeUrge = 0;
  sporeAge = 0;

  // A mated organism looks farther for a spore to fertilise.
  const int radius = wasMated ? 2 * length + FERTILISE_RADIUS_MATED : FERTILISE_RADIUS_ALONE;
  if (TOrganism* spore = FindSporeToFertilise(*this, sx, sy, radius)) {
    Fertilise(*this, *spore);
    return;
  }
  pWorld->MakeNewSporeFromParent(this, sx, sy);
}

void TOrganism::Die(unsigned char cause) {
  if (stage == DEAD) return;
  metab = 0;
  stage = DEAD;
  ++pWorld->counters.deaths[cause <= LAST_DEATH_CAUSE ? cause : LAST_DEATH_CAUSE + 1];
  if (pWorld->pWatchedOrg == this) {
    pWorld->pWatchedOrg = nullptr;
    pWorld->CopeWithBrainDeath(cause);
  }
  if (pSkeleton) LeaveAtoms(*pWorld, *pSkeleton);
  pSkeleton.reset();
  pGenome.reset();
  pNeuron.reset();
}

int TOrganism::Hyperspace(unsigned char direction) {
  if (IsDead()) return 0;
  // Without a written record the organism would be lost, so it stays.
  if (!pWorld->Hyperspace(this, direction)) return 0;
  Disappear(1);
  pSkeleton.reset();
  Die(CAUSE_HYPERSPACED);
  return 1;
}
