#pragma once
// The fields of the present neurons that thinking reads and writes, one array each, so that the
// update of every neuron runs over plain arrays, several neurons to an instruction.
#include <cstdint>

#include "body/bodyconst.h"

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
  int32_t threshold[CAPACITY];
  int32_t postFireChange[CAPACITY];
  int32_t baseSensitivity[CAPACITY];
  int32_t restoreTendency[CAPACITY];
};

/// The update of every neuron of a step (excitation from input, drift and noise, clamped; input
/// spent). `draws` holds two values per neuron, the noise first, for every lane of every block.
void UpdateLanes(TNeuronLanes& lanes, const int16_t* draws);
/// The update one neuron at a time, as a machine without wide vectors takes it; public so that a
/// test can hold both ways to the same results.
void UpdateLanesNarrow(TNeuronLanes& lanes, const int16_t* draws);
/// The update eight neurons to an instruction; false, doing nothing, on a machine without them.
bool UpdateLanesWide(TNeuronLanes& lanes, const int16_t* draws);
