#pragma once
// Where the watching windows go: over the close-up and world windows, in the area they share.
#include <QRect>
#include <algorithm>

#include "platform/platform.h"
#include "platform/platformconst.h"
#include "view/placement.h"

/// The outer rectangles of the watching windows, their frames included.
struct TWatchPlacement {
  QRect net;
  QRect eeg;
  QRect plots;
};

/// How high the EEG window is.
constexpr int EEG_WINDOW_HEIGHT = 200;

/// The windows in `area`, the one the close-up and world windows share side by side: the net
/// window where the world window stands, the EEG along the bottom of the close-up's half, the
/// plots above it.
inline TWatchPlacement PlaceWatchingWindows(const QRect& area) {
  const TWindowPlacement halves = PlaceSideBySide(area);
  const QRect left = halves.closeUp;
  const int eegTop = std::max(left.bottom() + 1 - EEG_WINDOW_HEIGHT, left.top());
  return {halves.world, QRect(left.left(), eegTop, left.width(), EEG_WINDOW_HEIGHT),
          QRect(left.left(), left.top(), left.width(), std::max(eegTop - left.top(), 1))};
}

/// The area the close-up and world windows share on the screen the platform's metrics describe.
inline QRect SharedScreenArea(TPlatform& platform) {
  const TWindowPlacement p = PlaceOnScreen(ScreenArea(platform), platform.GetSystemMetrics(SM_CYCAPTION));
  return p.closeUp | p.world;
}
