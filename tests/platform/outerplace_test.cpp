#include "platform/outerplace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMoveEvent>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace {

const QRect OUTER(0, 571, 640, 200);
const QMargins FRAME(1, 20, 1, 5);  // a title bar and thin borders

/// A top-level window whose frame reads as the test says, as a window manager would frame it.
/// (Without the hint the offscreen platform would give it a frame of its own besides.)
class OuterPlaceTest : public testing::Test {
 protected:
  OuterPlaceTest() : window(nullptr, Qt::FramelessWindowHint) {}

  TFrameReading Reading() {
    return [this](const QWidget&) { return frame; };
  }

  /// The window system reports the window moved, its frame reading `now` from then on.
  void FrameReads(const QMargins& now) {
    frame = now;
    QMoveEvent moved(window.pos(), window.pos());
    QCoreApplication::sendEvent(window.windowHandle(), &moved);
  }

  QWidget window;
  QMargins frame;  ///< none until the window manager frames the window
};

TEST_F(OuterPlaceTest, TheLastReadingOfTheFramePlacesTheWindowWhateverCameBefore) {
  struct Case {
    const char* name;
    std::vector<QMargins> readings;  // after the window is shown, one per event
    QRect client;
  };
  const Case cases[] = {
      {"no window manager", {}, OUTER},
      {"framed at once", {FRAME}, OUTER.marginsRemoved(FRAME)},
      // The frame exists but is one pixel wide and high: its right and bottom read negative.
      {"frame not yet sized", {QMargins(0, 0, -639, -174), FRAME}, OUTER.marginsRemoved(FRAME)},
      {"frame never sized", {QMargins(0, 0, -639, -174)}, OUTER},
      // The frame has its size but the window is not yet inside it, at its corner.
      {"window not yet inside", {QMargins(0, 0, 2, 25), FRAME}, OUTER.marginsRemoved(FRAME)},
      {"frame changed twice", {QMargins(0, 0, 2, 25), QMargins(0, 0, -639, -174), FRAME},
       OUTER.marginsRemoved(FRAME)},
  };
  for (const Case& c : cases) {
    window.hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // as the event loop would
    frame = QMargins();
    PlaceOuter(window, QRect(10, 10, 300, 300), Reading());
    PlaceOuter(window, OUTER, Reading());  // the later placement is the one that counts
    window.show();
    for (const QMargins& reading : c.readings) FrameReads(reading);
    EXPECT_EQ(window.geometry(), c.client) << c.name;
  }
}

TEST_F(OuterPlaceTest, ASizeOrPlaceTheUserGivesAFramedWindowStands) {
  PlaceOuter(window, OUTER, Reading());
  window.show();
  FrameReads(QMargins(0, 0, 2, 25));
  FrameReads(FRAME);
  const QRect moved(100, 100, 300, 150);
  window.setGeometry(moved);
  FrameReads(FRAME);
  EXPECT_EQ(window.geometry(), moved);
  // Hidden and shown again, it is framed anew where it stands.
  window.hide();
  window.show();
  FrameReads(QMargins());
  FrameReads(QMargins(0, 0, 2, 25));
  FrameReads(FRAME);
  EXPECT_EQ(window.geometry(), moved);
}

}  // namespace
