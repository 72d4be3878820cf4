/*
 * The handler only stores the signal's number in a process-wide flag, which long commands poll.
 */
#include "stopsignals.h"

namespace {

constexpr int STOP_SIGNALS[3] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t requested = 0;

extern "C" void NoteStop(int signal) { requested = signal; }

}  // namespace

TStopSignals::TStopSignals() {
  // Cleared before the handlers go in, so a signal arriving during installation is kept.
  requested = 0;
  for (int i = 0; i < 3; ++i) previous[i] = std::signal(STOP_SIGNALS[i], NoteStop);
}

TStopSignals::~TStopSignals() {
  // SIG_ERR is no handler, so the default action stands in for it.
  for (int i = 0; i < 3; ++i) std::signal(STOP_SIGNALS[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
}

int TStopSignals::Requested() { return requested; }
