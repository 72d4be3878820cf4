#include <algorithm>

#include "files/extworld.h"
#include "sim/org.h"

namespace {

constexpr int UNCROWDED_DRAWS = 22;  // draws for a free cell; the last is taken untested
constexpr int MAX_GROW_CALLS = 300;  // a spore hatches within its incubation period (< 256)

}  // namespace

TPoint TExtWorld::FindUncrowdedPoint() {
  TPoint p;
  for (int draw = 1; draw <= UNCROWDED_DRAWS; ++draw) {
    const int x = static_cast<int>(static_cast<int32_t>(Width()) * Random().Next() / TRandom::RAND_LIMIT);
    const int y = static_cast<int>(static_cast<int32_t>(Height()) * Random().Next() / TRandom::RAND_LIMIT);
    p = TPoint(x, y);
    if (!IsCrowdedAtXY(x, y)) break;
  }
  return p;
}

TOrganism* TExtWorld::RegrowOrganism(const TGenome& genome, TPoint p, int length, bool exactGenome) {
  TOrganism* org = MakeNewSporeFromGenome(&genome, p);
  if (!org) return nullptr;
  // A saved organism is not a new spore: it keeps its genome as it was stored.
  if (exactGenome && org->pGenome) *org->pGenome = genome;
  for (int calls = 0; org->IsSpore() && calls < MAX_GROW_CALLS; ++calls) org->Grow();
  while (!org->IsDead() && org->CurrentLength() < length && !org->IsAdult() && org->Extend()) {
  }
  return org;
}
