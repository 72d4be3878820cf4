#pragma once
// Makes one chosen heap allocation of the test binary fail, to reach out-of-memory paths.

/// While alive, the `n`-th allocation from now (1 = the next) throws std::bad_alloc;
/// all others succeed.
class TFailingAllocation {
 public:
  explicit TFailingAllocation(int n);
  ~TFailingAllocation();
  TFailingAllocation(const TFailingAllocation&) = delete;
  TFailingAllocation& operator=(const TFailingAllocation&) = delete;
  /// Whether the chosen allocation has happened (and failed).
  static bool Happened();
};
