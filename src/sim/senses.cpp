// Hearing, sight and self-inspection: the senses write the inputs of the sensory neurons.
#include <cstdlib>

#include "sim/errors.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/senses.h"
#include "sim/spaceconst.h"
#include "sim/world.h"

namespace {

void SetInput(const TOrganism& org, int n, int32_t value) {
  if (TNeuron* neuron = org.NeuronAt(n)) neuron->input = SaturatedInput(value);
}

void AddInput(const TOrganism& org, int n, int32_t value) {
  if (TNeuron* neuron = org.NeuronAt(n)) neuron->input = SaturatedInput(neuron->input + value);
}

bool HasBrain(const TOrganism& org) { return org.hasBrain && org.pNeuron; }

void AssertSkeleton(const TOrganism& org) {
  ORVEL_ASSERT_TEXT((org.stage == DEAD) || org.pSkeleton, "(stage==DEAD)||pSkeleton");
}

const TSkelSegment& HeadOf(const TOrganism& org) {
  AssertSkeleton(org);
  const TSkelSegment* head = org.pSkeleton->GetSegment(0);
  ORVEL_ASSERT_TEXT(head, "pSkeleton->GetSegment(0)");
  return *head;
}

// What one ray of an eye met.
struct TRaySight {
  int grassDist = NEAR_SIGHT;
  int objDist = NEAR_SIGHT;
  int blockDist = NEAR_SIGHT;
  signed char objCode = 0;
  signed char blockCode = 0;
};

bool IsSolid(int code) { return code <= -SOLID_CODE || code >= SOLID_CODE; }

TRaySight CastRay(const TWorld& world, int x, int y, int dx, int dy) {
  TRaySight sight;
  for (int l = 1; l <= SIGHT_RANGE; ++l) {
    x += dx;
    y += dy;
    // Beyond the grid every cell reads empty and the ray runs on: an eye hanging over the edge
    // still sees the grid it faces.
    const signed char code = world.GetFromXY(x, y);
    if (code == CELL_GRASS && sight.grassDist == NEAR_SIGHT) sight.grassDist = l;
    if (code == CELL_EMPTY || code == CELL_GRASS) continue;
    if (sight.objCode == 0) {
      sight.objDist = l;
      sight.objCode = code;
    }
    if (IsSolid(code)) {
      sight.blockDist = l;
      sight.blockCode = code;
      break;
    }
  }
  return sight;
}

void WriteSight(const TOrganism& org, int base, const TRaySight& sight) {
  const int block = std::abs(sight.blockCode);
  if (block >= SOLID_CODE && block <= 9) SetInput(org, base + block, NEAR_SIGHT - sight.blockDist);
  if (sight.objCode != 0) {
    const int digit = std::abs(sight.objCode);
    const int nearness = NEAR_SIGHT - sight.objDist;
    SetInput(org, base + digit, nearness);
    SetInput(org, base + SIGHT_ANYTHING, nearness);
    SetInput(org, base + SIGHT_LIVING, sight.objCode > 0 ? 10 * digit : 0);
    SetInput(org, base + SIGHT_ATOM, sight.objCode < 0 ? 10 * digit : 0);
  }
  if (sight.grassDist != NEAR_SIGHT) SetInput(org, base + 1, NEAR_SIGHT - sight.grassDist);
}

// One eye looks east, south, west and north; eye e owns neurons 100e + 1 .. 100e + 100.
void LookWithEye(const TOrganism& org, const TSkelSegment& eye, int e) {
  static constexpr int step[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int k = RIGHT; k <= UP; ++k) {
    const int base = 100 * e + NEURONS_PER_SEGMENT * (k - RIGHT);
    const TRaySight sight = CastRay(*org.pWorld, eye.x, eye.y, step[k - RIGHT][0], step[k - RIGHT][1]);
    WriteSight(org, base, sight);
  }
}

void SenseBorders(const TOrganism& org) {
  const TSkelSegment& head = HeadOf(org);
  const int toEast = org.pWorld->Width() - head.x;
  const int toSouth = org.pWorld->Height() - head.y;
  if (toEast < BORDER_MARGIN) SetInput(org, NEURON_BORDER_EAST, 100 - 2 * toEast);
  if (toSouth < BORDER_MARGIN) SetInput(org, NEURON_BORDER_SOUTH, 100 - 2 * toSouth);
  if (head.x < BORDER_MARGIN) SetInput(org, NEURON_BORDER_WEST, 100 - 2 * head.x);
  if (head.y < BORDER_MARGIN) SetInput(org, NEURON_BORDER_NORTH, 100 - 2 * head.y);
}

// A joint pushed tailwards (d >= 0) reads on 82 + 2j, one pulled headwards on 81 + 2j above 100.
void SenseJoints(const TOrganism& org) {
  const TSkeleton& skeleton = *org.pSkeleton;
  const int span = skeleton.length + 1;
  for (int j = 0; j < MAX_JOINTS; ++j) {
    const int d = skeleton.GetDisplacement(static_cast<unsigned char>(j));
    const int pushedNeuron = NEURON_FIRST_DISPLACEMENT + 1 + 2 * j;
    if (org.NeuronAt(pushedNeuron) && d >= 0) {
      SetInput(org, pushedNeuron, d * 100 / span);
    } else if (d < 0) {
      SetInput(org, NEURON_FIRST_DISPLACEMENT + 2 * j, 100 - d * 100 / span);
    }
  }
}

// Adds the sound of `source` to the listener at (x, y).
void HearOne(const TWorld& world, TOrganism& listener, int x, int y, const TOrganism& source) {
  const int32_t d = world.GetSquaredDistFrom(x, y, &source) / 10;
  if (d == 0 || d > MAX_HEARD_DISTANCE) return;
  const unsigned char dir = world.GetDirectionFrom(x, y, &source);
  listener.hearing[dir] = static_cast<unsigned char>(listener.hearing[dir] + source.noise * 100 / d);
}

// Visits the other organisms within earshot. Their order does not matter: the sounds add up
// in 8 bits either way. The index skips the dead, whose bodies are freed.
void HearNeighbours(TWorld& world, TOrganism& listener) {
  const TSkelSegment& head = HeadOf(listener);
  for (TOrganism* other : world.SpatialIndex().Near(head.x, head.y, HEARING_REACH)) {
    if (other != &listener && other->noise > 0) HearOne(world, listener, head.x, head.y, *other);
  }
}

}  // namespace

void TWorld::GatherSounds(TOrganism* listener) {
  if (listener->neighbourDistance < HEARING_RANGE) HearNeighbours(*this, *listener);
  listener->Listen();
}

void TOrganism::Listen() {
  if (IsDead() || !hasSkin || !pNeuron) return;
  bool quiet = true;
  for (int i = 0; i < NUM_HEARING; ++i) {
    SetInput(*this, NEURON_FIRST_HEARING + i, hearing[i]);
    AddInput(*this, NEURON_TOTAL_SOUND, hearing[i]);
    quiet = quiet && hearing[i] == 0;
  }
  if (quiet) SetInput(*this, NEURON_TOTAL_QUIET, QUIET_INPUT);
}

void TOrganism::Look() {
  if (IsDead() || !HasBrain(*this)) return;
  AssertSkeleton(*this);
  // Remove ourselves first, so that the eye does not see its own body.
  Disappear(0);
  int eye = 0;
  for (int pos = 0; pos < pSkeleton->current_length && eye < SEEING_EYES; ++pos) {
    const TSkelSegment* seg = pSkeleton->GetSegment(pos);
    if (!seg) break;
    if (seg->type != SEG_EYE) continue;
    ++eye;
    // A covered eye keeps its number, so the next eye's neurons do not shift.
    if (!pSkeleton->SegIsCovered(static_cast<unsigned char>(pos))) LookWithEye(*this, *seg, eye);
  }
  Appear(1);
}

void TOrganism::InspectSelf() {
  if (IsDead() || !HasBrain(*this)) return;
  AssertSkeleton(*this);
  const TSkeleton& skeleton = *pSkeleton;
  const int32_t childShare = metabChild + metabDiv;
  if (childShare != 0) SetInput(*this, NEURON_METAB, metab / childShare * 100);
  SetInput(*this, NEURON_ENERGY, energy * 2 / (skeleton.current_length + 1));
  SetInput(*this, NEURON_REST, rest / 10);
  SetInput(*this, NEURON_FRIENDLINESS, friendliness * 10);
  if (skeleton.length != 0) SetInput(*this, NEURON_LENGTH, skeleton.current_length * 100 / skeleton.length);
  SetInput(*this, NEURON_SPORE_SENSE, 100 - sporeAge);
  if (hasSkin) SenseBorders(*this);
  SenseJoints(*this);
}

void TOrganism::Excite(int n) {
  if (IsDead() || !HasBrain(*this)) return;
  if (TNeuron* neuron = NeuronAt(n)) {
    neuron->excitation = MAX_EXCITATION;
    neuron->input = CLICK_INPUT;
  }
}

void TOrganism::Inhibit(int n) {
  if (IsDead() || !HasBrain(*this)) return;
  if (TNeuron* neuron = NeuronAt(n)) {
    neuron->excitation = MIN_EXCITATION;
    neuron->input = -CLICK_INPUT;
  }
}
