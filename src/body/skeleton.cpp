/*
 * Keeps a body as a chain of typed positions plus a table of joints that refer to their bends by
 * chain index. Positions are first appended, then released one by one through current_length, and
 * a layout walk from the head turns their types into coordinates and headings. Tension is adjusted
 * on the joints alone. Swaps move bend types along the chain and keep the joint indexes in step,
 * but coordinates stay as they were until the layout walk runs again.
 */
#include "body/skeleton.h"

#include <cstdlib>
#include <utility>

#include "sim/errors.h"
#include "sim/types.h"
#include "sim/world.h"

namespace {

// Headings run 2 (east) .. 5 (north) clockwise; a right turn steps forward, a left turn back.
unsigned char TurnRight(unsigned char heading) { return heading == UP ? RIGHT : heading + 1; }
unsigned char TurnLeft(unsigned char heading) { return heading == RIGHT ? UP : heading - 1; }

// Grid y grows downwards, so DOWN adds to it. An unknown heading leaves the point where it is.
void Step(int16_t& x, int16_t& y, unsigned char heading) {
  switch (heading) {
    case RIGHT: ++x; break;
    case DOWN: ++y; break;
    case LEFT: --x; break;
    case UP: --y; break;
    default: break;
  }
}

}  // namespace

TSkeleton::TSkeleton(TWorld* world) : pWorld(world) {}

int TSkeleton::append(unsigned char t) {
  ORVEL_ASSERT_TEXT(length >= 1 && current_length <= length, "(length>=1)&&(current_length<=length)");
  if (t == 0 || t >= SEG_SPORE || length >= MAX_SEGMENTS) return 0;
  if (segments[0].type == SEG_SPORE) {
    // The placeholder becomes the head, and a bend cannot be a head.
    if (IsBend(t)) return 0;
    // Only the type changes, so the head keeps the coordinates and heading already set on the
    // placeholder.
    segments[0].type = t;
    length = current_length = 1;
    return 1;
  }
  const unsigned char n = length++;
  // The coordinates and heading here are provisional; AppearRealligned computes the real ones.
  segments[n] = TSkelSegment{0, 0, t, UP};
  // Index and home both start at n, so displacement begins at 0. Once the joint table is full, a
  // further bend still shapes the chain but has no muscle.
  if (IsBend(t) && numJoints < MAX_JOINTS) joints[numJoints++] = TJoint{0, n, n};
  return 1;
}

unsigned char TSkeleton::IncrementCurrentLength() {
  if (current_length >= length) return 0;
  return segments[current_length++].type;
}

void TSkeleton::AppearRealligned() {
  int16_t x = segments[0].x;
  int16_t y = segments[0].y;
  unsigned char heading = segments[0].direction;
  // Each position depends on the one before, so the walk must run from the head outwards. A bend
  // only turns the heading and shares its predecessor's cell: from a head at (10,10) facing north,
  // a right turn stays at (10,10) facing east, and the next body segment lands on (11,10).
  for (int i = 1; i < current_length; ++i) {
    TSkelSegment& seg = segments[i];
    if (seg.type == SEG_RIGHT_TURN) {
      heading = TurnRight(heading);
    } else if (seg.type == SEG_LEFT_TURN) {
      heading = TurnLeft(heading);
    } else {
      Step(x, y, heading);
    }
    seg.x = x;
    seg.y = y;
    seg.direction = heading;
    // Never overwrite a living segment, ours or another organism's.
    if (IsBodySegment(seg.type) && pWorld->GetFromXY(x, y) <= 0) pWorld->PutAtXY(x, y, seg.type, 0, PLAIN_VARIANT);
  }
}

int TSkeleton::SegIsCovered(unsigned char n) const {
  if (n >= length) return 0;
  const TSkelSegment& target = segments[n];
  for (int i = 0; i < n; ++i) {
    if (segments[i].x == target.x && segments[i].y == target.y) return 1;
  }
  return 0;
}

unsigned char TSkeleton::FindStrongestTension(int& t) const {
  ORVEL_ASSERT_TEXT(numJoints <= MAX_JOINTS, "numJoints<=MAX_JOINTS");
  unsigned char strongest = NO_JOINT;
  int strongestAbs = 0;
  t = 0;
  for (int j = 0; j < numJoints; ++j) {
    const int a = std::abs(joints[j].tension);
    // The strict comparison keeps the lower joint on ties and skips slack joints. Tensions -3 and
    // 3 give joint 0 with t = -3.
    if (a > strongestAbs) {
      strongest = static_cast<unsigned char>(j);
      strongestAbs = a;
      t = joints[j].tension;
    }
  }
  return strongest;
}

void TSkeleton::AdjustTension(unsigned char j, int down) {
  TJoint* joint = GetJoint(j);
  if (!joint) return;
  if (down) {
    if (joint->tension > -MAX_TENSION) --joint->tension;
  } else if (joint->tension < MAX_TENSION) {
    ++joint->tension;
  }
}

void TSkeleton::Rubber() {
  for (int j = 0; j < numJoints; ++j) {
    TJoint& joint = joints[j];
    // A bend beyond its home loses tension and one short of it gains, the reverse of what a move
    // in that direction consumes.
    if (joint.index > joint.homeIndex && joint.tension > -MAX_TENSION) --joint.tension;
    if (joint.index < joint.homeIndex && joint.tension < MAX_TENSION) ++joint.tension;
  }
}

signed char TSkeleton::GetDisplacement(unsigned char j) const {
  const TJoint* joint = GetJoint(j);
  return joint ? static_cast<signed char>(joint->index - joint->homeIndex) : 0;
}

int TSkeleton::NeighbouringJoint(unsigned char j, signed char delta) const {
  const TJoint* joint = GetJoint(j);
  if (!joint) return -1;
  const int p = joint->index + delta;
  // A bend that got no joint also ends in -1, through the search below.
  if (p < 0 || p >= length || !IsBend(segments[p].type)) return -1;
  for (int k = 0; k < numJoints; ++k) {
    if (joints[k].index == p) return k;
  }
  return -1;
}

int TSkeleton::SwapJointWithSegment(unsigned char j, signed char delta) {
  TJoint* joint = GetJoint(j);
  if (!joint) return 0;
  const int c = joint->index;
  ORVEL_ASSERT_TEXT(c > 0 && c < length, "(0<index)&&(index<length)");
  const int e = c + delta;
  // The head must stay a body segment.
  if (e <= 0 || e >= length) return 0;
  // Only the types trade places. The neighbour must be a body segment, since another bend's joint
  // would not follow; SwapJoints handles that case.
  std::swap(segments[c].type, segments[e].type);
  joint->index = static_cast<unsigned char>(e);
  // Moving by +1 turns tension 4 into 3, and moving by -1 turns -4 into -3.
  joint->tension = static_cast<signed char>(joint->tension - delta);
  return 1;
}

int TSkeleton::SwapJoints(unsigned char j1, unsigned char j2, signed char delta) {
  ORVEL_ASSERT_TEXT(j1 < numJoints && j2 < numJoints, "(j1<numJoints)&&(j2<numJoints)");
  TJoint& first = joints[j1];
  TJoint& second = joints[j2];
  const int e = first.index;
  const int f = second.index;
  ORVEL_ASSERT_TEXT(e < length && f < length, "(e<length)&&(f<length)");
  ORVEL_ASSERT_TEXT(e + delta == f, "e+delta==f");
  if (e == 0 || f == 0) return 0;
  std::swap(segments[e].type, segments[f].type);
  first.index = static_cast<unsigned char>(f);
  // Only the first joint pays for the move; the second is displaced with its tension unchanged.
  first.tension = static_cast<signed char>(first.tension - delta);
  second.index = static_cast<unsigned char>(e);
  return 1;
}

void TSkeleton::GetAsString(char* buf, unsigned char size) const {
  if (size == 0) return;
  int n = 0;
  // Every write is bounded, so a small buffer truncates instead of overflowing.
  auto put = [&](char c) {
    if (n < size - 1) buf[n++] = c;
  };
  for (int i = 0; i < length && n < size - BODY_TEXT_RESERVE; ++i) {
    put(static_cast<char>('0' + segments[i].type));
    if (!IsBend(segments[i].type)) continue;
    for (int j = 0; j < numJoints; ++j) {
      if (joints[j].index != i) continue;
      put('<');
      if (joints[j].tension < 0) put('-');
      // One digit is enough because tension stays within -9..9; a type 7 bend at -4 reads "7<-4>".
      put(static_cast<char>('0' + std::abs(joints[j].tension)));
      put('>');
    }
  }
  put(' ');
  put(' ');
  buf[n] = '\0';
}
