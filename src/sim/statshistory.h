#pragma once
// A run's statistics kept for plotting: a sample every few moments, in bounded memory however
// long the run goes on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/worldstats.h"

/// Samples of one world, oldest first. A sample is taken at every moment that is a multiple of
/// the period; when MaxPoints() are held, the points merge so that each covers twice the period
/// and the period doubles. A merged point keeps the figures of its later moment and adds up the
/// births and deaths of both, so it is what sampling at the doubled period would have given.
class TStatsHistory {
 public:
  static constexpr uint32_t FIRST_PERIOD = 100;
  static constexpr std::size_t MAX_POINTS = 2000;

  explicit TStatsHistory(uint32_t firstPeriod = FIRST_PERIOD, std::size_t maxPoints = MAX_POINTS);

  /// Call after every moment. A moment that does not follow the last one seen (a reset, another
  /// world) starts the history afresh. True when a sample was taken.
  bool AfterMoment(const TWorld& world);
  /// Forgets every point and starts again from `world` as it is now, with a first point there.
  void Restart(const TWorld& world);
  /// Starts afresh unless `world` stands at the last moment seen: after a reset or another
  /// world opened while no moment ran, and before the first moment, so there is a first point.
  void Follow(const TWorld& world);

  const std::vector<TWorldSample>& Points() const { return points; }
  uint32_t Period() const { return period; }
  std::size_t MaxPoints() const { return maxPoints; }
  /// Changes whenever points were merged or forgotten (not when one was added at the end).
  uint64_t Revision() const { return revision; }

 private:
  void Add(const TWorld& world);
  void Merge();

  uint32_t firstPeriod;
  std::size_t maxPoints;
  uint32_t period;
  TWorldStats stats;
  std::vector<TWorldSample> points;
  bool started = false;
  uint32_t lastMoment = 0;
  uint64_t revision = 0;
};

/// `later` after the earlier `earlier`, as one point: the figures of `later`, the births and
/// deaths of both.
TWorldSample MergeSamples(const TWorldSample& earlier, const TWorldSample& later);
