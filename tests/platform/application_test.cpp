/*
 * Drives TApplication's idle hook and Quit through a real Qt event loop. A Hook stores each count
 * it is called with and lets its answer decide whether idle calls go on: true asks for more, false
 * rests until a message arrives. Tests swap in their own answer before attaching the hook, then
 * pump the loop by the helpers or by Run.
 */
#include "platform/application.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "loop.h"
#include "platform/idlehook.h"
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
  // Members die in reverse order, so hook goes before app; detaching it here keeps app from
  // holding a dangling pointer.
  ~Loop() override { app.SetIdleHook(nullptr); }
};

TEST_F(Loop, IdleHookIsCalledAgainAndAgainWithARisingCount) {
  app.SetIdleHook(&hook);
  ASSERT_TRUE(RunLoopUntil([&] { return hook.counts.size() >= 50; }));
  for (std::size_t i = 1; i < hook.counts.size(); ++i)
    EXPECT_TRUE(hook.counts[i] == hook.counts[i - 1] + 1 || hook.counts[i] == 0);
  // The loop above also accepts a run of zeros; this shows that the count really climbed.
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

TEST_F(Loop, HookIsNeverCalledFromInsideItself) {
  // A hook that opens a loop of its own, as a run step's pump or a box does.
  int depth = 0;
  int deepest = 0;
  hook.answer = [&](long) {
    ++depth;
    deepest = std::max(deepest, depth);
    RunLoopFor(20);
    --depth;
    return true;
  };
  app.SetIdleHook(&hook);
  ASSERT_TRUE(RunLoopUntil([&] { return hook.counts.size() >= 3; }));
  EXPECT_EQ(deepest, 1);
}

TEST_F(Loop, QuitAskedForDuringARunStepEndsTheStep) {
  // The hook runs as a run step does: until a message waits.
  QElapsedTimer step;
  qint64 stepMs = -1;
  hook.answer = [&](long) {
    // The 5000 ms cap ends the step even if PeekMessage never reports the quit, so a failure shows
    // as stepMs over 1000 instead of a hang.
    step.start();
    while (!platform.PeekMessage() && step.elapsed() < 5000) QThread::msleep(1);
    stepMs = step.elapsed();
    return true;
  };
  app.SetIdleHook(&hook);
  QTimer::singleShot(30, [&] { app.Quit(3); });
  EXPECT_EQ(app.Run(), 3);
  EXPECT_GE(stepMs, 0);
  EXPECT_LT(stepMs, 1000);
}

}  // namespace
