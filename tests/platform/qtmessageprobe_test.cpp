#include "platform/qtmessageprobe.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "loop.h"
#include "platform/platformconst.h"
#include "platform/qtplatform.h"
#include "timerlog.h"

namespace {

/// A window that writes down the input and paints it gets.
class TRecordingWidget : public QWidget {
 public:
  std::vector<std::string> seen;
  int paints = 0;

 protected:
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress: seen.push_back("press"); break;
      case QEvent::MouseButtonRelease: seen.push_back("release"); break;
      case QEvent::KeyPress: seen.push_back("key " + static_cast<QKeyEvent*>(e)->text().toStdString()); break;
      case QEvent::Paint: ++paints; break;
      default: break;
    }
    return QWidget::event(e);
  }
};

// A run step as the shell runs one: inside a slice, asking between moments.
struct Probe : testing::Test {
  TQtPlatform platform;
  TRecordingWidget window;
  void SetUp() override {
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RunLoopFor(20);
    window.seen.clear();
    platform.BeginSlice();
  }
  void TearDown() override { platform.EndSlice(); }
  /// Asks as a run step does once its least slice is over.
  bool PeekAfterLeastSlice() {
    QThread::msleep(PEEK_LEAST_SLICE_MS + 1);
    return platform.PeekMessage();
  }
};

TEST_F(Probe, QuietStepIsNeverEndedHoweverLongItRuns) {
  EXPECT_FALSE(platform.PeekMessage());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(PeekAfterLeastSlice()) << "no time cap ends a step";
}

TEST_F(Probe, OutsideTheShellsHandlersEveryoneGivesWay) {
  platform.EndSlice();
  EXPECT_TRUE(platform.PeekMessage());
  platform.BeginSlice();
}

TEST_F(Probe, InputArrivingDuringAStepWaitsUntilTheStepHasReturned) {
  QWindow* handle = window.windowHandle();
  // The window system hands the input over while the step lets the loop run.
  QTimer::singleShot(0, [handle] {
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::keyClick(handle, Qt::Key_A);
  });
  EXPECT_FALSE(platform.PeekMessage()) << "a step runs its least slice first";
  EXPECT_TRUE(PeekAfterLeastSlice());
  EXPECT_TRUE(platform.PeekMessage()) << "peeking must not take the message";
  EXPECT_TRUE(window.seen.empty());
  platform.EndSlice();
  EXPECT_EQ(window.seen, (std::vector<std::string>{"press", "release", "key a"}));
  platform.BeginSlice();
  EXPECT_FALSE(PeekAfterLeastSlice()) << "delivered input no longer waits";
}

TEST_F(Probe, WindowsRepaintWhileAStepGoesOn) {
  const int before = window.paints;
  window.update();
  EXPECT_FALSE(PeekAfterLeastSlice());
  EXPECT_GT(window.paints, before);
}

TEST_F(Probe, TickDueDuringAStepWaitsAndOutlivesItsTimersKill) {
  TTimerLog log;
  platform.SetTimer(log, 3, 1);
  platform.SetTimer(log, 1, 1);
  QThread::msleep(5);
  EXPECT_TRUE(PeekAfterLeastSlice());
  EXPECT_TRUE(log.ticks.empty());
  platform.KillTimer(log, 3);
  platform.KillTimer(log, 1);
  platform.EndSlice();
  EXPECT_EQ(log.ticks, (std::vector<unsigned int>{3, 1}));
  platform.BeginSlice();
}

TEST_F(Probe, LoopOpenedWhileAStepPumpsGetsItsInput) {
  // A repaint may open a modal loop (a picture set that fails to load does): input meant for
  // it must reach it, not wait for a step that cannot end before the loop does.
  TRecordingWidget box;
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QTimer::singleShot(0, [&] {
    QEventLoop modal;
    QTimer::singleShot(10, [&] {
      QTest::keyClick(box.windowHandle(), Qt::Key_B);
      modal.quit();
    });
    modal.exec();
  });
  EXPECT_FALSE(PeekAfterLeastSlice());
  EXPECT_EQ(box.seen, (std::vector<std::string>{"key b"}));
}

TEST_F(Probe, AWaitEndsEarlyWhenInputArrivesAndRepaintsMeanwhile) {
  QElapsedTimer clock;
  clock.start();
  platform.WaitMessage(40);
  EXPECT_GE(clock.elapsed(), 40);
  const int before = window.paints;
  window.update();
  QWindow* handle = window.windowHandle();
  QTimer::singleShot(15, [handle] { QTest::keyClick(handle, Qt::Key_C); });
  clock.restart();
  platform.WaitMessage(2000);
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_GT(window.paints, before);
  EXPECT_TRUE(window.seen.empty());
  EXPECT_TRUE(platform.PeekMessage());
}

}  // namespace
