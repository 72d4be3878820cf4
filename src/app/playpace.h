#pragma once
// How fast play goes, and how fast time ran: both by a clock in milliseconds.
#include <cstdint>

/// Paces play at a chosen number of moments per second. Each moment is due 1/speed s after the
/// one before, counted from where the pace was (re)started, so that short waits do not add up.
class TPlayPace {
 public:
  /// `perSecond` 0: as fast as the machine goes. Starts the pace afresh.
  void SetSpeed(unsigned int perSecond, unsigned long now, uint32_t moment);
  unsigned int Speed() const { return speed; }
  /// Counts from `moment` at `now`, as when play starts.
  void Restart(unsigned long now, uint32_t moment);
  /// Milliseconds until the moment after `moment` is due, 0 when it is due. A run that fell more
  /// than a second behind (a slow moment, a box) takes up the pace anew instead of racing.
  unsigned long Wait(unsigned long now, uint32_t moment);

 private:
  unsigned int speed = 0;
  unsigned long startTick = 0;
  uint32_t startMoment = 0;
};

/// The moments per second of the last second or more.
class TMomentRate {
 public:
  /// Counts from `moment` at `now`, with no rate yet.
  void Restart(unsigned long now, uint32_t moment);
  /// Notes the count `moment` at `now`; true when a second has passed and PerSecond is new.
  bool Note(unsigned long now, uint32_t moment);
  unsigned long PerSecond() const { return perSecond; }

 private:
  unsigned long startTick = 0;
  uint32_t startMoment = 0;
  unsigned long perSecond = 0;
};
