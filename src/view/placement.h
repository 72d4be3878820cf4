#pragma once
// Where the close-up and world windows go: side by side, sharing the screen by halves.
#include <QRect>
#include <QWidget>
#include <algorithm>

#include "platform/outerplace.h"
#include "platform/platform.h"
#include "platform/platformconst.h"
#include "view/pictures.h"

/// The outer rectangles of the two windows, their frames included.
struct TWindowPlacement {
  QRect closeUp;
  QRect world;
};

/// The windows side by side in `area`: the close-up on its left half, the world on its right
/// half, both as high as the area. The close-up keeps room for one picture.
inline TWindowPlacement PlaceSideBySide(const QRect& area) {
  const int half = area.width() / 2;
  const int height = area.height();
  return {QRect(area.left(), area.top(), std::max(half, PICTURE_SIZE), std::max(height, PICTURE_SIZE)),
          QRect(area.left() + half, area.top(), std::max(area.width() - half, 1), std::max(height, 1))};
}

/// The windows on a screen whose free area is `available`, a title bar being `caption` pixels
/// high, before the frame can tell where its bars are: side by side below room for the frame's
/// caption and bars and above its status bar.
inline TWindowPlacement PlaceOnScreen(const QRect& available, int caption) {
  constexpr int TOP_MARGIN = 32;     // the frame's tool bar
  constexpr int BOTTOM_MARGIN = 53;  // the status bar and the windows' own frames
  return PlaceSideBySide(QRect(available.left(), available.top() + caption + TOP_MARGIN, available.width(),
                               available.height() - caption - BOTTOM_MARGIN));
}

/// The screen's free area as the platform's metrics tell it, which give no origin.
inline QRect ScreenArea(TPlatform& platform) {
  const int caption = platform.GetSystemMetrics(SM_CYCAPTION);
  return QRect(0, 0, platform.GetSystemMetrics(SM_CXFULLSCREEN), platform.GetSystemMetrics(SM_CYFULLSCREEN) + caption);
}

/// Gives `window` the outer rectangle `outer`: its client area is what the window system's frame
/// leaves, however late the frame comes (see PlaceOuter). A frame pushed off the screen would
/// move the window.
inline void SetOuterGeometry(QWidget& window, const QRect& outer) { PlaceOuter(window, outer); }
