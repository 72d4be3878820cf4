// Contact of an organism's cells with other organisms (fights, friendship, mating) and with atoms
// (eating, pushing, withering).
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "sim/contactconst.h"
#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/senses.h"
#include "sim/world.h"
#include "sim/worldconst.h"

namespace {

constexpr signed char CONTACT_ORGANISMS = 2;

struct TOffset {
  int dx;
  int dy;
};
// Beside first (west, east, north, south), then the diagonals.
constexpr TOffset SIDE_CELLS[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr TOffset DIAGONAL_CELLS[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

bool BlockHoldsOrganism(const TWorld& world, int x, int y) { return world.pArray && world.pArray->LivingAround(x, y); }

/// Whether a living segment lies within two cells of one of the body's grown cells: the reach of
/// every square a contact with organisms looks at, and of the block around it.
bool LivingNearBody(const TWorld& world, const TSkeleton& skeleton) {
  if (!world.pArray) return false;
  const TSkelSegment* segs = skeleton.Grown();
  int x0 = segs[0].x, x1 = segs[0].x, y0 = segs[0].y, y1 = segs[0].y;
  for (int i = 1; i < skeleton.current_length; ++i) {
    x0 = std::min<int>(x0, segs[i].x);
    x1 = std::max<int>(x1, segs[i].x);
    y0 = std::min<int>(y0, segs[i].y);
    y1 = std::max<int>(y1, segs[i].y);
  }
  return world.pArray->LivingInBox(x0 - 2, y0 - 2, x1 + 2, y1 + 2);
}

/// Friends touching at (x, y) beside (sx, sy) stop pushing into each other.
void BlockDrives(TOrganism& self, TOrganism& other, int x, int y, int sx, int sy) {
  auto block = [&](unsigned char mine, unsigned char theirs) {
    self.motorDrive[mine] = BLOCKED_DRIVE;
    other.motorDrive[theirs] = BLOCKED_DRIVE;
  };
  if (x < sx) block(LEFT, RIGHT);
  if (x > sx) block(RIGHT, LEFT);
  if (y < sy) block(UP, DOWN);
  if (y > sy) block(DOWN, UP);
}

/// Strength in a fight: (5 - friendliness) x (allyMetab / 2 + metab) x length, wrapping in 32 bits
/// as the integer product does, then as a floating value.
double FightStrength(const TOrganism& org) {
  const uint32_t support = static_cast<uint32_t>(org.allyMetab / 2) + static_cast<uint32_t>(org.metab);
  const uint32_t product = static_cast<uint32_t>(FIGHT_FRIENDLINESS_BASE - org.friendliness) * support *
                           static_cast<uint32_t>(org.CurrentLength());
  return static_cast<double>(static_cast<int32_t>(product));
}

double SpikeDivisor(const TOrganism& org) {
  const double n = org.spikeCount + 1.0;
  return n * n;
}

void TakeSpoils(TOrganism& winner, TOrganism& loser) {
  const int64_t spoils = static_cast<int64_t>(loser.metab) * SPOILS_NUMERATOR;
  winner.metab += static_cast<int32_t>(spoils) / SPOILS_DENOMINATOR;
  winner.energy += loser.energy;
  loser.Die(CAUSE_LOST_FIGHT);
}

/// Settles contact with the organism on or beside (x, y): a fight, or friendship and perhaps mating.
void MeetNeighbourAt(TOrganism& self, int x, int y, const TSkelSegment& seg) {
  TWorld& world = *self.pWorld;
  const signed char c = world.GetFromXY(x, y);
  if (c <= 0 && !BlockHoldsOrganism(world, x, y)) return;
  TOrganism* other = nullptr;
  TSkelSegment* otherSeg = nullptr;
  const int found = c > 0 ? world.FindOrgOccupyingPoint(x, y, other, otherSeg, &self)
                          : world.FindOrgTouchingPoint(x, y, other, otherSeg, &self);
  if (!found) return;
  ORVEL_ASSERT_TEXT(other, "pNeighbourOrg");

  if (self.friendliness <= 0 || other->friendliness <= 0) {
    self.FightWith(other, static_cast<signed char>(seg.type), static_cast<signed char>(otherSeg->type));
    return;
  }
  BlockDrives(self, *other, x, y, seg.x, seg.y);
  if (self.friendliness + other->friendliness > ALLY_FRIENDLINESS) {
    const int32_t shared = self.metab + other->metab;
    self.allyMetab = std::max(self.allyMetab, shared);
    other->allyMetab = std::max(other->allyMetab, shared);
  }
  if (self.mateUrge && other->mateUrge) self.MateWith(other);
}

/// Settles contact with an atom at (x, y): eat it, push it, or wither against it.
void TouchAtomAt(TOrganism& self, int x, int y, TSkelSegment& seg) {
  TWorld& world = *self.pWorld;
  const signed char c = world.GetFromXY(x, y);
  if (c >= 0) return;
  const int t = seg.type;
  if (c >= -MAX_DROP_DIGIT && t == SEG_DIGESTIVE && self.sprintMode == 0) {
    self.energy += EatingGain(c);
    world.PutAtXY(x, y, CELL_EMPTY, 1, PLAIN_VARIANT);
    if (TNeuron* taste = self.NeuronAt(NEURON_TASTE))
      taste->input = SaturatedInput(taste->input + TASTE_PER_CODE * c);
    return;
  }
  // A segment pushes atoms up to its own type + 1 (grass always); armour, while pushing, any.
  // The wall is never pushed: a spore's placeholder (type 9) would otherwise break the frame.
  const bool pushable = c != CELL_WALL && (std::abs(c) - 1 <= t || (t == SEG_ARMOUR && self.pSkeleton->pushing));
  if (pushable) {
    world.ShoveAway(x, y, c);
    world.PutAtXY(x, y, CELL_EMPTY, 1, PLAIN_VARIANT);
    return;
  }
  // The atom holds; a tired organism's segment withers to skin.
  if (world.R(WITHER_DRAW_PER_SEGMENT * self.CurrentLength()) > self.energy) {
    seg.type = SEG_SKIN;
    world.PutAtXY(seg.x, seg.y, static_cast<signed char>(SEG_SKIN), 1, PLAIN_VARIANT);
  }
}

}  // namespace

void TOrganism::ClearSurrounds(signed char mode) {
  if (IsDead()) return;
  ORVEL_ASSERT_TEXT(pSkeleton, "(stage==DEAD)||pSkeleton");
  if (mode == CONTACT_ORGANISMS) {
    const TSkelSegment* head = Head();
    ORVEL_ASSERT_TEXT(head, "pSkeleton->GetSegment(0)");
    neighbourDistance = pWorld->DistToNearestNeighbour(TPoint(head->x, head->y), this);
    crowded = neighbourDistance <= CurrentLength() + CROWDING_MARGIN;
    if (!crowded) return;
    // Our own cells must not count as a neighbour's.
    Disappear(0);
    // With no other body near, every square below would be passed over.
    if (!LivingNearBody(*pWorld, *pSkeleton)) {
      Appear(1);
      return;
    }
  }
  for (const auto* cells : {SIDE_CELLS, DIAGONAL_CELLS}) {
    for (int pos = 0; pos < CurrentLength(); ++pos) {
      TSkelSegment* seg = pSkeleton->GetSegment(pos);
      if (!seg || IsBend(seg->type)) continue;
      for (int k = 0; k < 4; ++k) {
        const int x = seg->x + cells[k].dx, y = seg->y + cells[k].dy;
        // Only an atom (a code below empty) is touched: any other square is passed over at once.
        if (mode != CONTACT_ORGANISMS && pWorld->GetFromXY(x, y) >= CELL_EMPTY) continue;
        ClearSquare(x, y, seg, mode);
        // A lost fight has freed the skeleton.
        if (IsDead()) return;
      }
    }
  }
  if (mode == CONTACT_ORGANISMS) Appear(1);
}

void TOrganism::ClearSquare(int x, int y, TSkelSegment* seg, signed char mode) {
  if (IsDead()) return;
  if (mode == CONTACT_ORGANISMS) {
    MeetNeighbourAt(*this, x, y, *seg);
  } else {
    TouchAtomAt(*this, x, y, *seg);
  }
}

void TOrganism::FightWith(TOrganism* pNeighbourOrg, signed char myType, signed char otherType) {
  if (stage == DEAD) return;
  ORVEL_ASSERT_TEXT(pNeighbourOrg != nullptr, "pNeighbourOrg!=NULL");
  ORVEL_ASSERT_TEXT(pSkeleton != nullptr, "pSkeleton!=NULL");
  TOrganism& other = *pNeighbourOrg;
  double mine = FightStrength(*this);
  double theirs = FightStrength(other);
  if (other.spikeCount) mine /= SpikeDivisor(other);
  if (spikeCount) theirs /= SpikeDivisor(*this);
  if (otherType == SEG_SPIKE) mine /= SPIKE_CONTACT_DIVISOR;
  if (myType == SEG_SPIKE) theirs /= SPIKE_CONTACT_DIVISOR;
  // Ties go to the organism whose contact started the fight.
  const bool otherWins = otherType * otherType * theirs > myType * myType * mine;
  if (otherWins) {
    TakeSpoils(other, *this);
  } else {
    TakeSpoils(*this, other);
  }
}
