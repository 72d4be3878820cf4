#include "body/neuron.h"

#include <algorithm>

TNeuron::TNeuron() {
  // A lone axon defaults to type 2; inside a neuron every axon starts direct excitatory.
  for (TAxon& a : axon) a.type = 1;
}

TNeuron& TNeuron::operator=(const TNeuron& other) {
  for (int i = 0; i < NUM_AXONS; ++i) {
    axon[i] = other.axon[i];
    // A copy starts at the genetic strength, not at the source's current one.
    axon[i].effect = other.axon[i].baseEffect;
  }
  for (int i = 0; i < NUM_DENDRITES; ++i) dendrite[i] = other.dendrite[i];
  excitation = other.excitation;
  input = other.input;
  sensitivity = other.baseSensitivity;
  baseSensitivity = other.baseSensitivity;
  restoreTendency = other.restoreTendency;
  drift = other.drift;
  threshold = other.threshold;
  postFireChange = other.postFireChange;
  flux = other.flux;
  hasOutput = other.hasOutput;
  hasDendrites = other.hasDendrites;
  isMonitored = other.isMonitored;
  return *this;
}

TBrain::TBrain() : store(BRAIN_SLOTS), slots{} {
  for (int n = 0; n < BRAIN_SLOTS; ++n) slots[n] = &store[n];
}

const std::vector<int16_t>& TBrain::Kept() const {
  if (keptStale) {
    kept.clear();
    kept.reserve(static_cast<std::size_t>(present));
    for (int n = 1; n < BRAIN_SLOTS; ++n)
      if (slots[n]) kept.push_back(static_cast<int16_t>(n));
    keptStale = false;
    // Slots rise with their numbers through the store, so a span as long as the list is a block.
    const bool block = !kept.empty() && slots[kept.back()] - slots[kept.front()] + 1 == static_cast<std::ptrdiff_t>(kept.size());
    keptBlock = block ? slots[kept.front()] : nullptr;
  }
  return kept;
}

void TBrain::Compact() {
  std::vector<TNeuron> kept;
  kept.reserve(static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), [](TNeuron* n) { return n; })));
  for (TNeuron* n : slots)
    if (n) kept.push_back(*n);
  std::size_t next = 0;
  for (TNeuron*& n : slots)
    if (n) n = &kept[next++];
  store.swap(kept);
  keptStale = true;  // the block moved
}

void NeuralContextOf(int n, unsigned char& eye, unsigned char& direction, int& v) {
  if (n <= LAST_NONVISUAL_NEURON) {
    eye = 0;
    direction = n >= 2 && n <= 5 ? static_cast<unsigned char>(n) : 0;
    v = n;
    return;
  }
  const int m = n - LAST_NONVISUAL_NEURON;
  int p = m % NEURONS_PER_EYE;
  if (p == 0) p = NEURONS_PER_EYE;
  eye = static_cast<unsigned char>((m - p) / NEURONS_PER_EYE + 1);
  v = p % NEURONS_PER_SEGMENT;
  if (v == 0) v = NEURONS_PER_SEGMENT;
  direction = static_cast<unsigned char>((p - v) / NEURONS_PER_SEGMENT + 2);  // 2 is east
}
