#pragma once
// The world's own random source: values 0..32767, and r(n) = value x n / 32768.
#include <cstdint>
#include <deque>

/// The linear congruential step behind every generator of a world, and its jump: advancing
/// by n steps at once costs about log2(n) multiplications.
struct TRandomStep {
  static constexpr uint32_t MULTIPLIER = 1103515245u;
  static constexpr uint32_t INCREMENT = 12345u;

  static int Advance(uint32_t& s) {
    s = s * MULTIPLIER + INCREMENT;
    return static_cast<int>((s >> 16) & 0x7fff);
  }
  /// The state `n` steps after `s`.
  static uint32_t Jump(uint32_t s, uint64_t n);
  /// Draws `n` values from state `s` in order into `out` and leaves `s` after the last. Several
  /// lanes of the sequence are stepped side by side, so the values come faster than one by one.
  static void Fill(uint32_t& s, int16_t* out, int n);
  /// Fill as machines without wide vector multiplies take it, eight scalar lanes side by side;
  /// public so that a test on any machine can hold it to the values.
  static void FillNarrow(uint32_t& s, int16_t* out, int n);
};

/// A stretch of a world's sequence taken apart from the world, for work that runs beside other
/// work: it yields exactly what the world's generator would from the same state.
class TRandomStream {
 public:
  explicit TRandomStream(uint32_t state) : state(state) {}

  int Next() { return TRandomStep::Advance(state); }
  int R(int n);
  template <typename Body>
  void Burst(Body&& body) {
    uint32_t local = state;
    body([&local] { return TRandomStep::Advance(local); });
    state = local;
  }
  void Fill(int16_t* out, int n) { TRandomStep::Fill(state, out, n); }
  uint32_t State() const { return state; }

 private:
  uint32_t state;
};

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
    return TRandomStep::Advance(state);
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
    body([&local] { return TRandomStep::Advance(local); });
    state = local;
  }

  /// The next `n` values in order, as Next() would yield them.
  void Fill(int16_t* out, int n) {
    if (scripted.empty()) {
      TRandomStep::Fill(state, out, n);
      return;
    }
    for (int i = 0; i < n; ++i) out[i] = static_cast<int16_t>(Next());
  }

  /// The stretch of the sequence that begins `skip` values from now, to be drawn elsewhere.
  /// Only for a generator with no scripted values left.
  TRandomStream StreamFrom(uint64_t skip) const { return TRandomStream(TRandomStep::Jump(state, skip)); }
  /// Passes over `n` values at once, as if they had been drawn. Only without scripted values.
  void Skip(uint64_t n) { state = TRandomStep::Jump(state, n); }

 private:
  uint32_t state;
  std::deque<int> scripted;
};

inline int TRandomStream::R(int n) { return TRandom::Scale(Next(), n); }
