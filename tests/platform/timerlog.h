/*
 * Keeps timer ids in arrival order, then runs an optional hook, letting a test kill or re-arm
 * timers during a tick.
 */
#pragma once
// A timer sink that writes down its ticks.

#include <functional>
#include <vector>

#include "platform/timersink.h"

struct TTimerLog : TTimerSink {
  std::vector<unsigned int> ticks;
  std::function<void(unsigned int)> onTick;
  void EvTimer(unsigned int id) override {
    ticks.push_back(id);
    if (onTick) onTick(id);
  }
  int Count(unsigned int id) const {
    int n = 0;
    for (unsigned int t : ticks) n += t == id;
    return n;
  }
};
