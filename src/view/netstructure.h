#pragma once
// What the neural net and EEG windows share: the brain and organism shown, the map of the
// neurons and the marks the user gave them.
#include <QRgb>
#include <cstdint>
#include <vector>

#include "sim/types.h"

class TNeuron;
class TOrganism;

/// Colours 1..6 of marked neurons, here and in the EEG's traces.
constexpr int TRACE_COLOURS = 6;

/// The colour of mark colour number `n`: 1 blue, 2 magenta, 3 red, 4 green, 5 yellow,
/// 6 light gray, any other gray.
QRgb TraceColour(int n);

/// One per main window, shared by its brain windows for the whole run; it looks at the brain and
/// the organism but owns neither. Marks survive a change of brain. Change marks through Mark and
/// Unmark, which keep `lastExcitation` and the list of marked neurons in step.
class TNetStructure {
 public:
  TNetStructure(TNeuron** brain, int count, TOrganism* organism);

  /// Neuron n of the brain shown, or null: no brain, n outside 0..neuronCount, or pruned.
  TNeuron* Neuron(int n) const;
  /// Marks neuron n for tracing, giving it `colour`; its trace starts from its excitation now.
  void Mark(int n, unsigned char colour);
  /// Marks neuron n again with the colour it had; see Mark.
  void Remark(int n);
  /// Clears n's mark; with `colour` also its colour.
  void Unmark(int n, bool colour);
  /// The marked neurons 1..neuronCount in number order.
  const std::vector<int>& Marked() const { return marked; }
  /// The colour the next marked neuron gets, advancing 1..6 and round again.
  unsigned char TakeNextColour();

  TNeuron** pBrain;
  TOrganism* pOrganism;
  std::vector<TPoint> positions;        ///< map position of neuron i >= 1
  std::vector<int16_t> lastExcitation;  ///< excitation at its last EEG drawing
  std::vector<int16_t> traced;          ///< marked for tracing
  std::vector<unsigned char> traceColour;
  int16_t neuronCount;
  int16_t watchedNeuron = 1;  ///< 0 for none
  int16_t traceX = 5;
  int16_t traceLeft = 5;
  int16_t traceRight = 100;
  int16_t barLeft = 5;
  int16_t barTop = 5;
  int16_t barBase = 105;
  int16_t traceTop = 115;
  int16_t traceBase = 215;
  unsigned char nextColour = 1;
  /// The key box a right double click shows next; the brain windows take turns with it.
  bool sensoryKeyNext = false;

 private:
  void ListMarked();

  std::vector<int> marked;
};
