#include "platform/outerplace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

/// The window manager's frame around `window`, as far as it is known.
QMargins FrameOf(const QWidget& window) {
  if (const QWindow* handle = window.windowHandle()) return handle->frameMargins();
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

/// Places its window once more when the window manager has framed it, then goes. Without a
/// window manager no frame comes, and the first placement stands; so does a size that someone
/// else gave the window meanwhile.
class TFramedPlacer : public QObject {
 public:
  TFramedPlacer(QWidget& window, const QRect& outer) : QObject(&window), window(window) { Place(outer); }

  void Place(const QRect& at) {
    outer = at;
    placedSize = window.size();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Expose) return false;
    if (FrameOf(window).isNull() && window.size() == placedSize) return false;
    watched->removeEventFilter(this);
    deleteLater();
    if (window.size() == placedSize) SetOuterRect(window, outer);
    return false;
  }

 private:
  QWidget& window;
  QRect outer;
  QSize placedSize;  ///< the client size the placement gave
};

}  // namespace

void SetOuterRect(QWidget& window, const QRect& outer) { window.setGeometry(outer.marginsRemoved(FrameOf(window))); }

void PlaceOuter(QWidget& window, const QRect& outer) {
  SetOuterRect(window, outer);
  if (!FrameOf(window).isNull()) return;
  // One placer per window: a later placement before the frame comes replaces the earlier one.
  // (The placer has no meta-object of its own, so only a dynamic cast tells it from other children.)
  for (QObject* child : window.children()) {
    if (auto* placer = dynamic_cast<TFramedPlacer*>(child)) {
      placer->Place(outer);
      return;
    }
  }
  window.winId();  // the platform window exists from now on: its frame shows in its events
  window.windowHandle()->installEventFilter(new TFramedPlacer(window, outer));
}
