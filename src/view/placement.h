#pragma once
// Where the close-up and world windows go: side by side, sharing the screen by halves.
#include <QRect>
#include <QWidget>
#include <algorithm>

#include "platform/platform.h"
#include "platform/platformconst.h"
#include "view/pictures.h"

/// The outer rectangles of the two windows, their frames included.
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

/// Gives `window` the outer rectangle `outer`: its client area is what the window system's frame
/// leaves, once the window has a frame. A frame pushed off the screen would move the window.
inline void SetOuterGeometry(QWidget& window, const QRect& outer) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
  window.setGeometry(outer.marginsRemoved(margins));
}
