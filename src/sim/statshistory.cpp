#include "sim/statshistory.h"

#include <algorithm>

TWorldSample MergeSamples(const TWorldSample& earlier, const TWorldSample& later) {
  TWorldSample m = later;
  m.span = earlier.span + later.span;
  m.asexualBirths += earlier.asexualBirths;
  m.sexualBirths += earlier.sexualBirths;
  for (int cause = 1; cause < DEATH_COUNTERS; ++cause) m.deaths[cause] += earlier.deaths[cause];
  return m;
}

TStatsHistory::TStatsHistory(uint32_t firstPeriodIn, std::size_t maxPointsIn)
    : firstPeriod(std::max<uint32_t>(firstPeriodIn, 1)), maxPoints(std::max<std::size_t>(maxPointsIn, 4)),
      period(firstPeriod) {}

void TStatsHistory::Restart(const TWorld& world) {
  points.clear();
  period = firstPeriod;
  stats.Restart(world);
  started = true;
  lastMoment = world.moment;
  ++revision;
  Add(world);
}

void TStatsHistory::Follow(const TWorld& world) {
  if (!started || world.moment != lastMoment) Restart(world);
}

bool TStatsHistory::AfterMoment(const TWorld& world) {
  // A moment that failed leaves the count where it was: nothing new to sample.
  if (started && world.moment == lastMoment) return false;
  if (!started || world.moment != lastMoment + 1) {
    Restart(world);
    return true;
  }
  lastMoment = world.moment;
  if (world.moment % period != 0) return false;
  Add(world);
  return true;
}

void TStatsHistory::Add(const TWorld& world) {
  points.push_back(stats.Take(world));
  // Merging waits for the end of a block of the doubled period, so that the last point is one
  // that sampling at the doubled period would have taken; the next sample reaches it at the latest.
  const uint64_t doubled = 2ull * period;
  if (points.size() + 1 >= maxPoints && world.moment % doubled == 0) Merge();
}

void TStatsHistory::Merge() {
  // The first point is where the history starts and stays; the others merge within blocks of
  // the doubled period, each into the point on the block's end.
  const uint64_t doubled = 2ull * period;
  std::vector<TWorldSample> merged;
  merged.reserve(points.size() / 2 + 2);
  for (const TWorldSample& p : points) {
    const bool sameBlock = merged.size() > 1 && (merged.back().moment - 1) / doubled == (p.moment - 1) / doubled;
    if (sameBlock) merged.back() = MergeSamples(merged.back(), p);
    else merged.push_back(p);
  }
  points = std::move(merged);
  period = static_cast<uint32_t>(std::min<uint64_t>(doubled, UINT32_MAX));
  ++revision;
}
