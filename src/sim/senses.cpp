// Hearing, sight and self-inspection: the senses write the inputs of the sensory neurons.
#include <algorithm>
#include <cstdlib>

#include "sim/errors.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/senses.h"
#include "sim/soundmap.h"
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

constexpr int RAYS = 4;  // east, south, west, north
constexpr int RAY_STEP[RAYS][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// The cells of one ray, at l = 1..99 steps from its eye, that lie on the grid: l = first..last,
// read from memory at one stride. Cells beyond the grid read empty, which changes nothing a ray
// sees, so a ray is read over that stretch alone.
struct TRay {
  const signed char* cells = nullptr;
  std::ptrdiff_t base = 0;    // index of the eye's cell, l = 0
  std::ptrdiff_t stride = 0;
  int first = 1, last = 0;    // empty when first > last

  signed char At(int l) const { return cells[base + l * stride]; }
};

// The stretch l = lo..hi of 1..99 for which v + l * step stays within 0..size-1.
void OnGrid(int v, int step, int size, int& lo, int& hi) {
  lo = step > 0 ? -v : v - (size - 1);
  hi = step > 0 ? size - 1 - v : v;
  lo = std::max(lo, 1);
  hi = std::min(hi, SIGHT_RANGE);
}

TRay RayFrom(const TWorld& world, int x, int y, int k) {
  TRay ray;
  if (!world.pArray) return ray;
  const TWorldArray& grid = *world.pArray;
  const int dx = RAY_STEP[k][0], dy = RAY_STEP[k][1];
  // The other coordinate stays put: off the grid, the whole ray reads empty.
  if (dx ? (y < 0 || y >= grid.height) : (x < 0 || x >= grid.width)) return ray;
  if (dx)
    OnGrid(x, dx, grid.width, ray.first, ray.last);
  else
    OnGrid(y, dy, grid.height, ray.first, ray.last);
  ray.cells = grid.Cells();
  ray.base = static_cast<std::ptrdiff_t>(y) * grid.width + x;
  ray.stride = dx ? dx : static_cast<std::ptrdiff_t>(dy) * grid.width;
  return ray;
}

// Cells an eye is to read otherwise than the grid holds them, by ray and distance.
class TEyeOverrides {
 public:
  // The first value given for a cell stands.
  void Set(const TSkelSegment& eye, int x, int y, signed char value) {
    int k, l;
    if (y == eye.y && x != eye.x) {
      k = x > eye.x ? 0 : 2;
      l = std::abs(x - eye.x);
    } else if (x == eye.x && y != eye.y) {
      k = y > eye.y ? 1 : 3;
      l = std::abs(y - eye.y);
    } else {
      return;
    }
    if (l > SIGHT_RANGE || ((marked[k][l >> 6] >> (l & 63)) & 1)) return;
    marked[k][l >> 6] |= uint64_t{1} << (l & 63);
    code[k][l] = value;
  }
  /// The nearest distance from l on of ray k with an override, or SIGHT_RANGE + 1.
  int NextFrom(int k, int l) const {
    for (int word = l >> 6; word < 2; ++word) {
      const uint64_t bits = marked[k][word] & (~uint64_t{0} << (word == l >> 6 ? l & 63 : 0));
      if (bits) return word * 64 + __builtin_ctzll(bits);
    }
    return SIGHT_RANGE + 1;
  }
  signed char Code(int k, int l) const { return code[k][l]; }

 private:
  uint64_t marked[RAYS][2] = {};
  signed char code[RAYS][SIGHT_RANGE + 1];
};

// What ray k of an eye meets, reading its overrides (if any) in place of the grid.
TRaySight CastRay(const TRay& ray, int k, const TEyeOverrides* overrides) {
  TRaySight sight;
  int next = overrides ? overrides->NextFrom(k, ray.first) : SIGHT_RANGE + 1;
  for (int l = ray.first; l <= ray.last; ++l) {
    signed char code = ray.At(l);
    if (l == next) {
      code = overrides->Code(k, l);
      next = overrides->NextFrom(k, l + 1);
    }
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
void LookWithEye(const TOrganism& org, const TSkelSegment& eye, int e, const TEyeOverrides* overrides) {
  for (int k = 0; k < RAYS; ++k) {
    const int base = 100 * e + NEURONS_PER_SEGMENT * k;
    WriteSight(org, base, CastRay(RayFrom(*org.pWorld, eye.x, eye.y, k), k, overrides));
  }
}

// Each seeing eye in chain order looks; `overridesOf(eye)` gives what it reads otherwise than
// the grid holds it (null: nothing).
template <typename OverridesOf>
void LookWithEyes(const TOrganism& org, OverridesOf&& overridesOf) {
  const TSkeleton& skeleton = *org.pSkeleton;
  int eye = 0;
  for (int pos = 0; pos < skeleton.current_length && eye < SEEING_EYES; ++pos) {
    const TSkelSegment* seg = skeleton.GetSegment(pos);
    if (!seg) break;
    if (seg->type != SEG_EYE) continue;
    ++eye;
    // A covered eye keeps its number, so the next eye's neurons do not shift.
    if (!skeleton.SegIsCovered(static_cast<unsigned char>(pos))) overridesOf(*seg, [&](const TEyeOverrides* o) {
      LookWithEye(org, *seg, eye, o);
    });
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

void HearAndListen(const TSoundMap& sounds, TOrganism& listener) {
  if (listener.neighbourDistance < HEARING_RANGE) {
    const TSkelSegment& head = HeadOf(listener);
    sounds.Hear(&listener, head.x, head.y, listener.hearing);
  }
  listener.Listen();
}

}  // namespace

void TWorld::GatherSounds(TOrganism* listener) {
  soundMap.Build(*this);
  HearAndListen(soundMap, *listener);
}

void TWorld::ListenOne(TOrganism* org) {
  std::fill(std::begin(org->hearing), std::end(org->hearing), 0);
  if (!org->IsDead() && !org->IsStarving() && !org->IsSpore()) HearAndListen(soundMap, *org);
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
  if (!LiftForLook()) return;
  LookWithEyes(*this, [](const TSkelSegment&, auto&& look) { look(nullptr); });
  Appear(1);
}

int TOrganism::LiftForLook() {
  if (IsDead() || !HasBrain(*this)) return 0;
  AssertSkeleton(*this);
  // Remove ourselves first, so that the eye does not see its own body.
  Disappear(0);
  return 1;
}

void TOrganism::LookBack(const TCellOverride* later, int laterCount) {
  if (IsDead() || !HasBrain(*this)) return;
  AssertSkeleton(*this);
  // The grid has moved on since this organism's turn: its own cells read empty, as it had lifted
  // itself off, and the cells that lookers after it changed read as they were before.
  LookWithEyes(*this, [&](const TSkelSegment& eye, auto&& look) {
    TEyeOverrides overrides;
    const TSkelSegment* segs = pSkeleton->Grown();
    for (int i = 0; i < pSkeleton->current_length; ++i) overrides.Set(eye, segs[i].x, segs[i].y, CELL_EMPTY);
    for (int i = 0; i < laterCount; ++i) overrides.Set(eye, later[i].x, later[i].y, later[i].code);
    look(&overrides);
  });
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
