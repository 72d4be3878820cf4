#pragma once
// Interrupts (SIGINT, SIGTERM, SIGHUP) turned into a request that a long command checks, so
// that it ends cleanly and removes what it made.
#include <csignal>

/// While it lives, the three signals only note that a stop was asked for; the previous
/// handlers come back when it goes. One at a time.
class TStopSignals {
 public:
  TStopSignals();
  ~TStopSignals();
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

  /// The signal that asked for a stop, or 0.
  static int Requested();

 private:
  using THandler = void (*)(int);
  THandler previous[3];
};
