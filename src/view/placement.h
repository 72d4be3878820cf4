#pragma once
// Where the close-up and world windows go: side by side, sharing the screen by halves.
#include <QRect>
#include <algorithm>

#include "platform/platform.h"
#include "platform/platformconst.h"
#include "view/pictures.h"

/// The client rectangles of the two windows.
struct TWindowPlacement {
  QRect closeUp;
  QRect world;
};

/// The windows on a screen whose free area is `available`, a title bar being `caption` pixels
/// high: the close-up on the left half, the world on the right half, both below the frame's
/// caption and tool bar and above its status bar. The close-up keeps room for one picture.
inline TWindowPlacement PlaceOnScreen(const QRect& available, int caption) {
  constexpr int TOP_MARGIN = 32;     // the frame's tool bar
  constexpr int BOTTOM_MARGIN = 53;  // the status bar and the windows' own frames
  const int half = available.width() / 2;
  const int top = available.top() + caption + TOP_MARGIN;
  const int height = available.height() - caption - BOTTOM_MARGIN;
  return {QRect(available.left(), top, std::max(half, PICTURE_SIZE), std::max(height, PICTURE_SIZE)),
          QRect(available.left() + half, top, std::max(half, 1), std::max(height, 1))};
}

/// The screen's free area as the platform's metrics tell it, which give no origin.
inline QRect ScreenArea(TPlatform& platform) {
  const int caption = platform.GetSystemMetrics(SM_CYCAPTION);
  return QRect(0, 0, platform.GetSystemMetrics(SM_CXFULLSCREEN), platform.GetSystemMetrics(SM_CYFULLSCREEN) + caption);
}
