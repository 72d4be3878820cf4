/*
 * Works out waits and rates from a tick count and a moment count that the caller passes in; no
 * clock is read here. Both classes keep a starting pair and measure against it.
 */
#include "app/playpace.h"

namespace {

constexpr unsigned long MS_PER_SECOND = 1000;
/// How far behind its pace a run may fall before the pace starts afresh.
constexpr unsigned long PACE_SLACK_MS = 1000;

}  // namespace

void TPlayPace::SetSpeed(unsigned int perSecond, unsigned long now, uint32_t moment) {
  speed = perSecond;
  Restart(now, moment);
}

void TPlayPace::Restart(unsigned long now, uint32_t moment) {
  startTick = now;
  startMoment = moment;
}

unsigned long TPlayPace::Wait(unsigned long now, uint32_t moment) {
  if (speed == 0) return 0;
  // At speed 20, three moments after the start are due at 150 ms; at 120 ms the wait is 30. The
  // 64-bit product keeps long runs from overflowing.
  const unsigned long due = startTick + static_cast<unsigned long>(
                                            static_cast<uint64_t>(moment - startMoment) * MS_PER_SECOND / speed);
  if (now < due) return due - now;
  if (now - due > PACE_SLACK_MS) Restart(now, moment);
  return 0;
}

void TMomentRate::Restart(unsigned long now, uint32_t moment) {
  startTick = now;
  startMoment = moment;
  perSecond = 0;
}

bool TMomentRate::Note(unsigned long now, uint32_t moment) {
  const unsigned long elapsed = now - startTick;
  if (elapsed < MS_PER_SECOND) return false;
  // 50 moments in 1250 ms give 40.
  perSecond = static_cast<unsigned long>(static_cast<uint64_t>(moment - startMoment) * MS_PER_SECOND / elapsed);
  startTick = now;
  startMoment = moment;
  return true;
}
