#pragma once
// Keeps the display windows beside each other in the frame's free area.
#include <QObject>
#include <set>

class QWindow;
class TBugFrame;
class TBugWin;

/// Places the close-up and world windows side by side between the frame's tool bar and its
/// status bar, their window-manager frames included, so that they never cover the bars: whenever
/// the frame or its bars are shown, moved or resized, and once more when each window is first
/// on the screen (only then does a window manager's frame have its size). Windows the user moves
/// later stay where they are until the frame changes. A child of the world window, it goes with it.
class TWindowPlacer : public QObject {
 public:
  TWindowPlacer(TBugFrame& frame, TBugWin& client);
  /// Places both windows now, once the frame is on the screen.
  void Place();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TBugFrame& frame;
  TBugWin& client;
  std::set<const QWindow*> exposed;
};
