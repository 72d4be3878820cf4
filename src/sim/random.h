#pragma once
// The world's own random source: values 0..32767, and r(n) = value x n / 32768.
#include <cstdint>
#include <deque>

/// Pseudo-random generator owned by one world. It can be seeded, and a test can script
/// the exact values it yields (scripted values come first, then the generator resumes).
class TRandom {
 public:
  static constexpr int RAND_LIMIT = 32768;

  explicit TRandom(uint32_t seed = 1) : state(seed) {}

  /// Restarts the sequence from `seed`.
  void Seed(uint32_t seed) { state = seed; scripted.clear(); }
  /// Queues values (each 0..32767) to be returned before the generator's own.
  void Script(std::initializer_list<int> values) { scripted.insert(scripted.end(), values); }
  /// Queues one value.
  void ScriptValue(int value) { scripted.push_back(value); }
  /// Number of scripted values not yet consumed.
  std::size_t ScriptedLeft() const { return scripted.size(); }

  /// Next value, 0..32767.
  int Next() {
    if (!scripted.empty()) {
      int v = scripted.front();
      scripted.pop_front();
      return v;
    }
    return Advance(state);
  }
  /// Uniform 0..n-1 as value x n / 32768 in 32-bit arithmetic.
  int R(int n) { return Scale(Next(), n); }
  /// A value 0..32767 scaled to 0..n-1, as R does.
  static int Scale(int value, int n) { return static_cast<int>(static_cast<int32_t>(value) * n / RAND_LIMIT); }

  /// Calls `body(draw)`, where each `draw()` yields exactly what Next() would, but keeps the state
  /// in a local so that a hot loop need not store it after every value. The body must not use
  /// this generator in any other way.
  template <typename Body>
  void Burst(Body&& body) {
    if (!scripted.empty()) {
      body([this] { return Next(); });
      return;
    }
    uint32_t local = state;
    body([&local] { return Advance(local); });
    state = local;
  }

 private:
  static int Advance(uint32_t& s) {
    s = s * 1103515245u + 12345u;
    return static_cast<int>((s >> 16) & 0x7fff);
  }

  uint32_t state;
  std::deque<int> scripted;
};
