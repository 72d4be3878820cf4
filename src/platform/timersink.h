#pragma once

/// Receives the timer message of the numbered timers it armed with TPlatform::SetTimer.
/// A sink must kill its timers before it is destroyed.
class TTimerSink {
 public:
  virtual ~TTimerSink() = default;
  /// Timer `id` has ticked. May arm or kill any timer, this one included.
  virtual void EvTimer(unsigned int id) = 0;
};
