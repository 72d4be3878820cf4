#pragma once
// The body: a chain of up to 20 positions laid on the grid, and the joints of its bends.
#include <array>
#include <cstdint>

#include "body/bodyconst.h"

class TWorld;

/// One chain position.
struct TSkelSegment {
  int16_t x = 0;
  int16_t y = 0;
  unsigned char type = SEG_SPORE;  ///< 1..6 body segments, 7/8 bends, 9 spore placeholder
  unsigned char direction = 5;     ///< heading of the chain here: 2 E, 3 S, 4 W, 5 N
};

/// The muscle of one bend.
struct TJoint {
  signed char tension = 0;      ///< -9..9
  unsigned char index = 0;      ///< chain position of the bend now
  unsigned char homeIndex = 0;  ///< chain position where it was grown
};

/// Owns its segments and joints; draws into the world's grid it is given.
class TSkeleton {
 public:
  /// One spore placeholder at position 0: (0, 0), type 9, heading 5.
  explicit TSkeleton(TWorld* world);

  /// Adds a position of type t (1..8) at the tail, or types the spore placeholder; a bend gets a
  /// joint while fewer than 10 exist. 1 added, 0 refused (bad type, 20 positions, bend as head).
  int append(unsigned char t);
  /// Grows the next decoded position: its type, or 0 when fully grown.
  unsigned char IncrementCurrentLength();
  /// Lays positions 1..current_length-1 out from the head and draws body segments on cells
  /// that hold no living segment.
  void AppearRealligned();
  /// 1 when a position below n lies on position n's cell.
  int SegIsCovered(unsigned char n) const;
  /// The joint of largest |tension| (lower index on ties), NO_JOINT when all are 0; t gets it.
  unsigned char FindStrongestTension(int& t) const;
  /// One step of joint j's tension: down (nonzero) toward -9, else toward 9.
  void AdjustTension(unsigned char j, int down);
  /// Every displaced joint's tension steps back toward its home.
  void Rubber();
  /// Joint j's index - homeIndex, 0 when absent.
  signed char GetDisplacement(unsigned char j) const;
  /// The joint on the bend `delta` positions from joint j's, or -1.
  int NeighbouringJoint(unsigned char j, signed char delta) const;
  /// Moves bend j by `delta` past a body segment, relieving its tension; 1 when moved.
  int SwapJointWithSegment(unsigned char j, signed char delta);
  /// Exchanges adjacent bends j1 and j2 (j1's index + delta = j2's); 1 when swapped.
  int SwapJoints(unsigned char j1, unsigned char j2, signed char delta);
  /// Writes the body text ("337<0>238<0>3  ") into buf of `size` bytes.
  void GetAsString(char* buf, unsigned char size) const;

  /// Position n for n below `length`, else null.
  TSkelSegment* GetSegment(int n) { return n >= 0 && n < length ? &segments[n] : nullptr; }
  const TSkelSegment* GetSegment(int n) const { return n >= 0 && n < length ? &segments[n] : nullptr; }
  /// Positions 0..`current_length`-1 in one block, for the organism's per-moment walks.
  TSkelSegment* Grown() { return segments.data(); }
  const TSkelSegment* Grown() const { return segments.data(); }
  /// Joint j for j below `numJoints`, else null.
  TJoint* GetJoint(int j) { return j >= 0 && j < numJoints ? &joints[j] : nullptr; }
  const TJoint* GetJoint(int j) const { return j >= 0 && j < numJoints ? &joints[j] : nullptr; }

  unsigned char current_length = 1;  ///< positions grown (shown, occupying cells)
  unsigned char length = 1;          ///< positions decoded from the genome
  unsigned char numJoints = 0;
  TWorld* pWorld;                    ///< not owned
  int16_t pushing = 0;               ///< set by the Push motor neuron

 private:
  std::array<TSkelSegment, MAX_SEGMENTS> segments{};
  std::array<TJoint, MAX_JOINTS> joints{};
};
