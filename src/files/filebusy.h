#pragma once
// Raises a world's fileBusy flag for the lifetime of a service call.
#include <cstdint>

#include "files/extworld.h"

/// Sets `fileBusy` on construction and restores the value it found on destruction, so a
/// service that calls another keeps the flag up until the outer one returns.
class TFileBusyGuard {
 public:
  explicit TFileBusyGuard(TExtWorld& world) : world(world), previous(world.fileBusy) { world.fileBusy = 1; }
  ~TFileBusyGuard() { world.fileBusy = previous; }
  TFileBusyGuard(const TFileBusyGuard&) = delete;
  TFileBusyGuard& operator=(const TFileBusyGuard&) = delete;

 private:
  TExtWorld& world;
  int16_t previous;
};
