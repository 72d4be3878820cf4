#pragma once
// The yardstick the thinking benchmarks measure against: a thinking step's update arithmetic over
// contiguous arrays, with the same generator and the same two draws per neuron, and nothing else.
#include <cstddef>
#include <cstdint>
#include <vector>

struct TBareNeurons {
  explicit TBareNeurons(std::size_t count)
      : excitation(count, 10), input(count, 60), sensitivity(count, 50), drift(count, -1), flux(count, 10) {}

  /// One step over the neurons [first, first + count); returns what the second draws add up to.
  int32_t Step(std::size_t first, std::size_t count) {
    int32_t sink = 0;
    for (std::size_t n = first; n < first + count; ++n) {
      int e = excitation[n] + sensitivity[n] * input[n] / 100;
      input[n] = 60;  // refilled, so the multiply stays live
      e += drift[n];
      e += Rand() * (flux[n] / 2) / 32768 - flux[n] / 4;
      excitation[n] = static_cast<int16_t>(e < 0 ? 0 : e > 100 ? 100 : e);
      sink += Rand() * 100 / 32768;
    }
    return sink;
  }

  std::vector<int16_t> excitation, input, sensitivity;
  std::vector<signed char> drift, flux;

 private:
  int32_t Rand() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0x7fff);
  }
  uint32_t seed = 1;
};
