// Locomotion: moving the whole body with its metabolism, growing the next segment, wriggling
// bends along the body, and the penalty for the restless.
#include <cstdlib>

#include "sim/deathcause.h"
#include "sim/errors.h"
#include "sim/org.h"
#include "sim/orgconst.h"
#include "sim/spaceconst.h"
#include "sim/world.h"

namespace {

// The direction after `d` in the cycle Still, East, South, West, North.
unsigned char NextDirection(unsigned char d) { return static_cast<unsigned char>(d % NUM_DIRECTIONS + 1); }

int StepX(unsigned char direction) { return direction == RIGHT ? 1 : direction == LEFT ? -1 : 0; }
int StepY(unsigned char direction) { return direction == DOWN ? 1 : direction == UP ? -1 : 0; }

// The side of the world a cell reaches, or 0 inside.
unsigned char BorderTouched(int x, int y, int width, int height) {
  if (x <= 0) return LEFT;
  if (y <= 0) return UP;
  if (x >= width - 1) return RIGHT;
  if (y >= height - 1) return DOWN;
  return 0;
}

void Quieten(TOrganism& org, int length) {
  org.noise = org.noise > length ? static_cast<unsigned char>(org.noise - length) : 0;
}

// A brainless organism wanders at random, but not where a friend blocks it.
void ChooseAtRandom(TOrganism& org, int length) {
  org.moveDirection = static_cast<unsigned char>((org.pWorld->R(DIRECTION_DRAW) + org.pWorld->R(DIRECTION_DRAW)) %
                                                 NUM_DIRECTIONS + 1);
  if (org.motorDrive[org.moveDirection] < 0) {
    org.moveDirection = STILL;
    org.motorDrive[STILL] = 0;
    Quieten(org, length);
  }
}

// A drive above SPRINT_DRIVE pays for a sprint, if the organism is rested enough.
void TrySprint(TOrganism& org) {
  if (org.rest > RESTED) org.sprintMode = SPRINTING;
  else org.sprintMode = org.pWorld->R(TIRED_DRAW) < org.rest ? SPRINTING : SPRINT_TOO_TIRED;
}

// The strongest drive wins, ties to the first visited from a random start. Drives are used
// up, except what a sprint leaves for the second move.
void ChooseByDrive(TOrganism& org) {
  unsigned char d = static_cast<unsigned char>(org.pWorld->R(DIRECTION_DRAW) % NUM_DIRECTIONS + 1);
  unsigned char best = STILL;
  int bestDrive = 0;
  for (int i = 0; i < NUM_DIRECTIONS; ++i, d = NextDirection(d)) {
    int16_t& drive = org.motorDrive[d];
    if (drive > bestDrive) {
      bestDrive = drive;
      best = d;
    }
    if (drive > SPRINT_DRIVE && d != STILL) {
      drive = static_cast<int16_t>(drive - SPRINT_DRIVE);
      TrySprint(org);
    } else {
      drive = 0;
    }
  }
  org.moveDirection = best;
}

// Keeps energy between its floor and ceiling by trading with metab, then caps metab.
void Metabolise(TOrganism& org, int32_t length) {
  while (org.energy < ENERGY_FLOOR * length) {
    org.metab -= METAB_BURNT * length;
    org.energy += ENERGY_GAINED * length;
    // Too tired to move, sometimes.
    if (org.rest < RESTED && org.pWorld->R(TIRED_DRAW) > org.rest) org.moveDirection = STILL;
  }
  while (org.energy > ENERGY_CEILING * length) {
    org.metab += METAB_STORED * length;
    org.energy -= ENERGY_STORED * length;
  }
  if (org.metab > METAB_CAP * length) org.metab = METAB_CAP * length;
  // Exhausted: dead, and the next cull removes it.
  if (org.metab < 0) org.metab = 0;
  if (org.sporeAge < SPORE_AGE_MAX) ++org.sporeAge;
  org.allyMetab = org.allyMetab > 0 ? org.allyMetab - org.allyMetab / ALLY_FADE : 0;
}

void StandStill(TOrganism& org, int length) {
  org.rest = static_cast<int16_t>(org.rest + (org.rest < REST_BRISK ? REST_GAIN_LOW : REST_GAIN_HIGH));
  if (org.rest > REST_MAX) org.rest = REST_MAX;
  org.Appear(1);
  Quieten(org, length);
}

void Exert(TOrganism& org, int length) {
  org.rest = static_cast<int16_t>(org.rest - (org.sprintMode != 0 ? 2 : 1));
  if (org.rest < 0) org.rest = 0;
  --org.neighbourDistance;
  org.noise = static_cast<unsigned char>(NOISE_PER_LENGTH * length);
}

// Moves every body segment one step; a segment facing an atom stays (a crash). Bends keep
// the cell of the segment before them. Returns the side of the world the last body segment
// reached (0 inside), and sets `crashed`.
unsigned char Step(TOrganism& org, int dx, int dy, bool& crashed) {
  TWorld& world = *org.pWorld;
  TSkelSegment* segs = org.pSkeleton->Grown();
  unsigned char border = 0;
  crashed = false;
  for (int i = 0; i < org.pSkeleton->current_length; ++i) {
    TSkelSegment& s = segs[i];
    if (IsBend(s.type)) {
      s.x = segs[i - 1].x;
      s.y = segs[i - 1].y;
      continue;
    }
    world.PutAtXY(s.x, s.y, CELL_EMPTY, 1, PLAIN_VARIANT);
    const int nx = s.x + dx, ny = s.y + dy;
    border = BorderTouched(nx, ny, world.Width(), world.Height());
    if (world.GetFromXY(nx, ny) < CELL_GRASS) {
      crashed = true;
      continue;
    }
    world.PutAtXY(nx, ny, static_cast<signed char>(s.type), 0, PLAIN_VARIANT);
    s.x = static_cast<int16_t>(nx);
    s.y = static_cast<int16_t>(ny);
  }
  world.SpatialIndex().Moved(org);
  return border;
}

// A crossing whose record could not be written: the body steps back to its cells and stays.
void StepBack(TOrganism& org, int dx, int dy) {
  bool crashed = false;
  Step(org, -dx, -dy, crashed);
  org.Appear(1);
}

}  // namespace

int TOrganism::Move() {
  if (IsDead()) return 0;
  ORVEL_ASSERT_TEXT(pSkeleton, "(stage==DEAD)||pSkeleton");
  const int length = CurrentLength();
  if (hasBrain) ChooseByDrive(*this);
  else ChooseAtRandom(*this, length);
  Metabolise(*this, length);
  if (moveDirection == STILL) {
    StandStill(*this, length);
    return 0;
  }
  Exert(*this, length);
  const int dx = StepX(moveDirection), dy = StepY(moveDirection);
  bool crashed = false;
  const unsigned char border = Step(*this, dx, dy, crashed);
  Appear(1);
  // A body its metabolism has just exhausted does not cross: it lies where it moved until the cull.
  if (crashed) {
    Die(CAUSE_CRASHED);
  } else if (border && !IsDead() && !Hyperspace(border)) {
    StepBack(*this, dx, dy);
    return 0;
  }
  return 1;
}

int TOrganism::Extend() {
  if (IsDead() || !IsClear() || pSkeleton->current_length >= pSkeleton->length) return 0;
  Disappear(0);
  const unsigned char t = pSkeleton->IncrementCurrentLength();
  // Starving is not fatal here: the next cull takes care of it.
  if (IsBodySegment(t)) metab -= std::abs(t ^ EXTEND_COST_KEY) * EXTEND_COST_PERCENT / 100;
  if (t == SEG_SKIN) hasSkin = 1;
  if (t == SEG_SPIKE) ++spikeCount;
  pSkeleton->AppearRealligned();
  if (pWorld->showChanges) Appear(1);
  return 1;
}

int TOrganism::Wriggle() {
  if (IsDead() || !IsClear() || skeletonType == FROZEN_SKELETON) return 0;
  int tension = 0;
  const unsigned char j = pSkeleton->FindStrongestTension(tension);
  if (j == NO_JOINT) {
    ORVEL_ASSERT_TEXT(tension == 0, "tension == 0");
    return 0;
  }
  ORVEL_ASSERT_TEXT(j <= MAX_JOINTS, "j<=MAX_JOINTS");
  const int threshold = skeletonType >= 0 && skeletonType <= RUBBERY_SKELETON ? WRIGGLE_THRESHOLD[skeletonType]
                                                                              : WRIGGLE_THRESHOLD[0];
  const signed char delta = tension >= threshold ? 1 : tension < -threshold ? -1 : 0;
  if (delta != 0) {
    const int k = pSkeleton->NeighbouringJoint(j, delta);
    const int changed = k >= 0 ? pSkeleton->SwapJoints(j, static_cast<unsigned char>(k), delta)
                               : pSkeleton->SwapJointWithSegment(j, delta);
    if (changed) {
      Disappear(1);
      pSkeleton->AppearRealligned();
      if (pWorld->showChanges) Appear(1);
    }
  }
  if (skeletonType == RUBBERY_SKELETON) pSkeleton->Rubber();
  return 1;
}

void TOrganism::PayPenalty(int r) {
  if (r < rest || !pSkeleton || stage == DEAD) return;
  const int32_t length = CurrentLength();
  energy -= length;
  if (pSkeleton->pushing) energy -= length;
  if (sprintMode > 0) energy -= 2 * length;
}
