#pragma once
// Placing a top-level window by its outer rectangle, the window manager's frame included.
#include <QRect>

class QWidget;

/// Gives `window` the outer rectangle `outer`: its client area is what the window system's frame
/// leaves, once the window has a frame. A frame pushed off the screen would move the window.
void SetOuterRect(QWidget& window, const QRect& outer);

/// SetOuterRect now, and again once a window manager has framed the window: only then does the
/// frame have its size, so a window placed before it was shown would stand too high.
void PlaceOuter(QWidget& window, const QRect& outer);
