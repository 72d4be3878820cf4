#include "platform/outerplace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

void SetOuterRect(QWidget& window, const QRect& outer, const QMargins& frame) {
  window.setGeometry(outer.marginsRemoved(frame));
}

/// A frame has no side of negative width: such a reading comes from a frame the window manager
/// has made but not yet sized around the window.
bool CanBeFrame(const QMargins& frame) {
  return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
}

/// Keeps its window's outer rectangle where the placement put it while the window manager frames
/// it: each new reading of the frame places the window again, so the last one stands. It goes when
/// the window is hidden.
class TFramedPlacer : public QObject {
 public:
  TFramedPlacer(QWidget& window, const QRect& outer, TFrameReading reading)
      : QObject(&window), window(window) {
    Place(outer, std::move(reading));
  }

  void Place(const QRect& at, TFrameReading reading) {
    outer = at;
    readFrame = std::move(reading);
    const QMargins frame = readFrame(window);
    if (CanBeFrame(frame)) applied = frame;
    SetOuterRect(window, outer, applied);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide) {
      // No longer the window's placer: a placement from now on makes a new one.
      watched->removeEventFilter(this);
      setParent(nullptr);
      deleteLater();
      return false;
    }
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Expose) return false;
    const QMargins frame = readFrame(window);
    if (frame == applied || !CanBeFrame(frame)) return false;
    applied = frame;
    SetOuterRect(window, outer, applied);
    return false;
  }

 private:
  QWidget& window;
  QRect outer;
  TFrameReading readFrame;
  QMargins applied;  ///< the frame the window was last placed by (none before the first reading)
};

}  // namespace

QMargins WindowFrameOf(const QWidget& window) {
  if (const QWindow* handle = window.windowHandle()) return handle->frameMargins();
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

void PlaceOuter(QWidget& window, const QRect& outer, TFrameReading readFrame) {
  // One placer per window: a later placement replaces the earlier one's rectangle.
  // (The placer has no meta-object of its own, so only a dynamic cast tells it from other children.)
  for (QObject* child : window.children()) {
    if (auto* placer = dynamic_cast<TFramedPlacer*>(child)) {
      placer->Place(outer, std::move(readFrame));
      return;
    }
  }
  window.winId();  // the platform window exists from now on: its frame shows in its events
  window.windowHandle()->installEventFilter(new TFramedPlacer(window, outer, std::move(readFrame)));
}
