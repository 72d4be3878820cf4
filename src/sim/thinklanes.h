#pragma once
// The fields of the present neurons that thinking reads and writes, one array each, so that the
// update of every neuron runs over plain arrays, several neurons to an instruction.
#include <bit>
#include <cstdint>

#include "body/bodyconst.h"

class TNeuron;

/// One Think's copy of the present neurons' changing fields, in number order. Every value stays
/// within its neuron field's range, so putting it back loses nothing. The arrays run to whole
/// blocks of BLOCK: the lanes past `count` hold zeros and are updated with the rest, unread.
struct TNeuronLanes {
  static constexpr int BLOCK = 8;
  static constexpr int CAPACITY = (MAX_NEURON + BLOCK - 1) / BLOCK * BLOCK;

  /// Blocks that hold the `count` neurons.
  int Blocks() const { return (count + BLOCK - 1) / BLOCK; }
  /// Zeros the lanes past `count` up to the end of its block.
  void ClearTail();

  int count = 0;
  alignas(32) int32_t excitation[CAPACITY];
  alignas(32) int32_t input[CAPACITY];
  alignas(32) int32_t sensitivity[CAPACITY];
  alignas(32) int32_t drift[CAPACITY];
  alignas(32) int32_t flux[CAPACITY];
  alignas(32) int32_t threshold[CAPACITY];
  alignas(32) int32_t baseSensitivity[CAPACITY];
  alignas(32) int32_t restoreTendency[CAPACITY];
  int32_t postFireChange[CAPACITY];
};

/// Positions of lanes, walked in rising order.
struct TLaneSet {
  static constexpr int WORDS = (TNeuronLanes::CAPACITY + 63) / 64;

  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (int w = 0; w < WORDS; ++w) {
      for (uint64_t bits = word[w]; bits; bits &= bits - 1) visit(64 * w + std::countr_zero(bits));
    }
  }

  uint64_t word[WORDS];
};

/// The update of every neuron of a step (excitation from input, drift and noise, clamped; input
/// spent). `draws` holds two values per neuron, the noise first, for every lane of every block.
/// With `restoring`, the first step's restoring too: the neurons whose restore tendency beats
/// their second draw move their sensitivity toward its base and clamp their drift, and are put
/// in `restoring` so that their axons can follow (RestoreAxons). The neurons then above their
/// threshold are put in `firing`, as FindFiring would.
void UpdateLanes(TNeuronLanes& lanes, const int16_t* draws, TLaneSet* restoring, TLaneSet& firing);
/// Clamps every axon effect of the neurons and moves it one unit toward its base.
void RestoreAxons(const TLaneSet& restoring, TNeuron* const* neuron);
/// The neurons whose excitation is above their threshold.
void FindFiring(const TNeuronLanes& lanes, TLaneSet& firing);

/// The same, one neuron at a time, as a machine without wide vectors takes it; and eight neurons
/// to an instruction, false (doing nothing) on a machine without them. Public so that a test can
/// hold both ways to the same results.
void UpdateLanesNarrow(TNeuronLanes& lanes, const int16_t* draws, TLaneSet* restoring, TLaneSet& firing);
void RestoreAxonsNarrow(const TLaneSet& restoring, TNeuron* const* neuron);
void FindFiringNarrow(const TNeuronLanes& lanes, TLaneSet& firing);
bool UpdateLanesWide(TNeuronLanes& lanes, const int16_t* draws, TLaneSet* restoring, TLaneSet& firing);
bool RestoreAxonsWide(const TLaneSet& restoring, TNeuron* const* neuron);
bool FindFiringWide(const TNeuronLanes& lanes, TLaneSet& firing);
