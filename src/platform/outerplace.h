#pragma once
// Placing a top-level window by its outer rectangle, the window manager's frame included.
#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

/// How the frame around a window is read: by default, from the window system.
using TFrameReading = std::function<QMargins(const QWidget&)>;

/// The window manager's frame around `window`, as far as the window system tells it now.
QMargins WindowFrameOf(const QWidget& window);

/// Gives `window` the outer rectangle `outer` now, from the frame as it reads now, and again each
/// time the frame reads otherwise while the window is shown. A window manager frames a window in
/// steps, and a frame read halfway (the window not yet inside it, or the frame not yet sized) is
/// no frame to place by: the last reading stands, whenever it arrives. Without a window manager
/// the frame reads empty and `outer` is the client area. A later placement replaces this one;
/// once the window is hidden the placement is done. A size or place the user gives the window
/// stands unless its frame changes meanwhile.
void PlaceOuter(QWidget& window, const QRect& outer, TFrameReading readFrame = WindowFrameOf);
