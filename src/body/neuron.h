#pragma once
// Neurons, their connections, and the brain of 401 numbered slots.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "body/bodyconst.h"

/// An output connection, addressed by neuron number.
class TAxon {
 public:
  unsigned char type = 2;   ///< 1..9; a neuron sets its axons to 1
  int16_t recipient = 0;    ///< neuron reached; 0 not connected
  signed char effect = 50;  ///< current strength, -99..99
  signed char baseEffect = 50;
};

/// An input connection, addressed by neuron number. The number comes first, so that the
/// dendrite takes four bytes, not six: every neuron holds ten.
class TDendrite {
 public:
  int16_t monitored = 0;      ///< neuron watched; 0 not connected
  unsigned char type = 1;     ///< 1..4
  signed char response = 50;  ///< strength
};

/// One neuron of a brain. Connections are numbers, so a neuron owns nothing else.
class TNeuron {
 public:
  /// A neuron with the defaults; every axon starts direct excitatory (type 1).
  TNeuron();
  /// The same neuron; the argument is not used.
  explicit TNeuron(int unused) : TNeuron() { (void)unused; }
  TNeuron(const TNeuron&) = default;
  /// Copies every field, but the copy's `sensitivity` is the source's `baseSensitivity`
  /// and each axon's `effect` the source axon's `baseEffect`.
  TNeuron& operator=(const TNeuron& other);

  TAxon axon[NUM_AXONS];
  TDendrite dendrite[NUM_DENDRITES];
  int16_t excitation = 10;
  int16_t input = 0;
  int16_t sensitivity = 50;
  unsigned char baseSensitivity = 50;
  unsigned char restoreTendency = 50;
  signed char drift = -1;
  signed char threshold = 50;
  signed char postFireChange = -50;
  signed char flux = 10;
  int16_t hasOutput = 0;
  int16_t hasDendrites = 0;
  int16_t isMonitored = 0;
};

/// The brain: neuron slots 0..400, every one present when built; pruning frees slots,
/// which then read null. Neurons are stored in one block for fast thinking.
class TBrain {
 public:
  /// Builds 401 default neurons. Throws std::bad_alloc when memory runs short.
  TBrain();
  TBrain(const TBrain&) = delete;
  TBrain& operator=(const TBrain&) = delete;

  /// Neuron n, or null when n is outside 0..400 or the slot was freed.
  TNeuron* operator[](int n) const { return n >= 0 && n < BRAIN_SLOTS ? slots[n] : nullptr; }
  /// Frees slot n (it then reads null).
  void Free(int n) {
    if (n < 0 || n >= BRAIN_SLOTS || !slots[n]) return;
    if (n > 0) {
      --present;
      keptStale = true;
    }
    slots[n] = nullptr;
  }
  /// Neurons present in slots 1..400 (the generic neuron 0 is not counted).
  int PresentNeurons() const { return present; }
  /// The numbers of the neurons present in slots 1..400, rising.
  const std::vector<int16_t>& Kept() const;
  /// The neurons of Kept() as one block, Kept()[i] at [i], or null when they do not lie so
  /// (pruned since the last Compact).
  TNeuron* KeptBlock() {
    Kept();
    return keptBlock;
  }
  /// The slot table, as the brain displayers take it.
  TNeuron** Slots() { return slots.data(); }
  /// Keeps only the neurons still present, in number order, in a block of their own size.
  /// Pointers to neurons taken before are no longer valid afterwards.
  void Compact();
  /// Neurons held in storage, present or not.
  std::size_t StoredNeurons() const { return store.size(); }

 private:
  std::vector<TNeuron> store;
  std::array<TNeuron*, BRAIN_SLOTS> slots;
  int present = BRAIN_SLOTS - 1;
  // Freeing happens in bursts (pruning after growth): the list is made again when next asked for.
  mutable std::vector<int16_t> kept;
  mutable bool keptStale = true;
  mutable TNeuron* keptBlock = nullptr;
};

/// Eye (0 for n <= 100), direction (2..5, or 0) and position v of neuron n.
void NeuralContextOf(int n, unsigned char& eye, unsigned char& direction, int& v);
