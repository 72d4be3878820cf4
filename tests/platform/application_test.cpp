#include "platform/application.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "loop.h"
#include "platform/idlehook.h"
#include "platform/platformconst.h"
#include "platform/qtplatform.h"
#include "timerlog.h"

namespace {

struct Hook : TIdleHook {
  std::vector<long> counts;
  std::function<bool(long)> answer = [](long) { return true; };
  bool IdleAction(long idleCount) override {
    counts.push_back(idleCount);
    return answer(idleCount);
  }
};

struct Loop : testing::Test {
  TQtPlatform platform;
  TApplication app{platform};
  Hook hook;
  ~Loop() override { app.SetIdleHook(nullptr); }
};

TEST_F(Loop, IdleHookIsCalledAgainAndAgainWithARisingCount) {
  app.SetIdleHook(&hook);
  ASSERT_TRUE(RunLoopUntil([&] { return hook.counts.size() >= 50; }));
  for (std::size_t i = 1; i < hook.counts.size(); ++i)
    EXPECT_TRUE(hook.counts[i] == hook.counts[i - 1] + 1 || hook.counts[i] == 0);
  EXPECT_GT(hook.counts.back(), 0);
}

TEST_F(Loop, HookWithoutWorkRestsUntilAnotherMessage) {
  hook.answer = [](long) { return false; };
  app.SetIdleHook(&hook);
  RunLoopFor(100);
  const std::size_t resting = hook.counts.size();
  EXPECT_GE(resting, 1u);
  RunLoopFor(100);
  EXPECT_EQ(hook.counts.size(), resting);
  // Any message wakes it, with the count starting afresh.
  TTimerLog log;
  platform.SetOneShotTimer(log, 1, 1);
  ASSERT_TRUE(RunLoopUntil([&] { return hook.counts.size() > resting; }));
  EXPECT_EQ(hook.counts.back(), 0);
}

TEST_F(Loop, RunEndsWithTheCodeGivenToQuit) {
  hook.answer = [&](long n) {
    if (n == 10) app.Quit(7);
    return true;
  };
  app.SetIdleHook(&hook);
  EXPECT_EQ(app.Run(), 7);
}

TEST_F(Loop, CountsUserInputButNotOtherMessages) {
  QWidget window;
  window.show();
  RunLoopFor(20);
  const unsigned long before = app.UserInputs();
  TTimerLog log;
  platform.SetOneShotTimer(log, 1, 1);
  ASSERT_TRUE(RunLoopUntil([&] { return !log.ticks.empty(); }));
  window.update();
  RunLoopFor(20);
  EXPECT_EQ(app.UserInputs(), before);
  QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
  RunLoopFor(20);
  EXPECT_GT(app.UserInputs(), before);
}

// What a run step sees between moments: the loop is quiet, then input arrives.
struct Peek : testing::Test {
  TQtPlatform platform;
  QWidget window;
  void SetUp() override {
    window.show();
    RunLoopFor(50);
    platform.BeginSlice();
  }
};

TEST_F(Peek, QuietLoopHasNoMessageUntilTheSliceIsSpent) {
  EXPECT_FALSE(platform.PeekMessage());
  QThread::msleep(PEEK_SLICE_MS + 5);
  EXPECT_TRUE(platform.PeekMessage());
  platform.BeginSlice();
  EXPECT_FALSE(platform.PeekMessage());
}

TEST_F(Peek, PostedUserInputIsSeenWithoutBeingHandled) {
  if (!platform.Probe().SeesEvents()) GTEST_SKIP() << "this event dispatcher hides waiting events";
  const std::vector<std::function<QEvent*()>> inputs = {
      [] { return new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier); },
      [] { return new QMouseEvent(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier); },
      [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier); },
  };
  for (const auto& input : inputs) {
    ASSERT_FALSE(platform.PeekMessage());
    QCoreApplication::postEvent(&window, input());
    EXPECT_FALSE(platform.PeekMessage()) << "a step runs its least slice before input ends it";
    QThread::msleep(PEEK_LEAST_SLICE_MS + 1);
    EXPECT_TRUE(platform.PeekMessage());
    EXPECT_TRUE(platform.PeekMessage()) << "peeking must not remove the message";
    RunLoopFor(5);
    platform.BeginSlice();
  }
}

TEST_F(Peek, DueTimerIsAWaitingMessage) {
  if (!platform.Probe().SeesEvents()) GTEST_SKIP() << "this event dispatcher hides waiting events";
  TTimerLog log;
  platform.SetOneShotTimer(log, 1, 5);
  EXPECT_FALSE(platform.PeekMessage());
  QThread::msleep(10);
  platform.BeginSlice();
  QThread::msleep(PEEK_LEAST_SLICE_MS + 1);
  EXPECT_TRUE(platform.PeekMessage());
  EXPECT_TRUE(log.ticks.empty());
}

}  // namespace
