// Run modes, the timers and the run step of the main window.
#include "appfixture.h"

namespace {

using RunLoopTest = TAppFixture;

TEST_F(RunLoopTest, RunModesShowTheirStatusTexts) {
  Start();
  win->CmPause();
  EXPECT_EQ("Paused...    0", frame.fields[FIELD_STATUS]);
  win->CmStop();
  EXPECT_EQ("Stopped...   0", frame.fields[FIELD_STATUS]);
  win->CmPlay();
  // The run gives way one moment after the count set here: 3 gives four moments. Play and fast
  // forward agree on this, so the second run with 2 adds three moments to the four and its status
  // reads 7.
  platform.SetMessagesWaitingAfter(3);
  win->RunWorld();
  EXPECT_EQ(4u, win->World().moment);
  EXPECT_EQ("Playing...   4", frame.fields[FIELD_STATUS]);
  win->CmFastForward();
  platform.SetMessagesWaitingAfter(2);
  win->RunWorld();
  EXPECT_EQ("Fast Forward...7", frame.fields[FIELD_STATUS]);
  EXPECT_EQ(0, win->worldSaved);
}

TEST_F(RunLoopTest, RunStepGivesWayAfterOneMomentAndRearmsTheResumeTimer) {
  Start();
  win->CmPlay();
  // With messages waiting from the start, one moment still runs before the step gives way.
  // TIMER_RESUME is then the one left armed to carry the run on.
  platform.SetMessagesWaitingAfter(0);
  win->RunWorld();
  EXPECT_EQ(1u, win->World().moment);
  EXPECT_FALSE(platform.IsTimerArmed(*win, TIMER_STARTUP));
  EXPECT_TRUE(platform.IsTimerArmed(*win, TIMER_RESUME));
  EXPECT_FALSE(platform.IsTimerArmed(*win, TIMER_EXCHANGE));
}

TEST_F(RunLoopTest, UntouchedProgramSwitchesToFastForwardAfterSixtyTicks) {
  Start();
  // One tick short of the sixty, so that the single period added below is the one that makes the
  // switch.
  platform.AdvanceTime(59 * STARTUP_PERIOD_MS);
  EXPECT_EQ(RUN_STOP, win->runMode);
  platform.AdvanceTime(STARTUP_PERIOD_MS);
  EXPECT_EQ(RUN_FASTFORWARD, win->runMode);
  EXPECT_EQ(CM_FASTFORWARD, frame.pressed.back());
  EXPECT_FALSE(platform.IsTimerArmed(*win, TIMER_STARTUP));
  platform.SetMessagesWaitingAfter(4);
  EXPECT_TRUE(win->IdleAction(0));
  EXPECT_EQ("Fast Forward...5", frame.fields[FIELD_STATUS]);
}

TEST_F(RunLoopTest, ChoosingAnInsertModeStopsTheStartUpTimer) {
  Start();
  // The ticks before and after the choice add up to 90, past the sixty that would start fast
  // forward if the timer were still counting.
  platform.AdvanceTime(30 * STARTUP_PERIOD_MS);
  win->CmSetInsertMode(CM_INSERT_BUG_LAB);
  platform.AdvanceTime(60 * STARTUP_PERIOD_MS);
  EXPECT_EQ(RUN_STOP, win->runMode);
}

TEST_F(RunLoopTest, PauseStopsARunningWorldOnly) {
  Start();
  // A stopped world has to stay in RUN_STOP here; the same call turns play into RUN_PAUSE further
  // down.
  win->Pause();
  EXPECT_EQ(RUN_STOP, win->runMode);
  win->CmPlay();
  win->Pause();
  EXPECT_EQ(RUN_PAUSE, win->runMode);
  EXPECT_EQ(CM_PAUSE, frame.pressed.back());
  EXPECT_FALSE(platform.IsTimerArmed(*win, TIMER_RESUME));
}

TEST_F(RunLoopTest, PlaySwitchesToFastForwardAfterAThousandMoments) {
  Start();
  win->CmPlay();
  // Room for 1002 moments, just enough to pass the thousand within a single call of RunWorld.
  platform.SetMessagesWaitingAfter(1001);
  win->RunWorld();
  EXPECT_EQ(RUN_FASTFORWARD, win->runMode);
  EXPECT_EQ(CM_FASTFORWARD, frame.pressed.back());
}

TEST_F(RunLoopTest, StoppedWorldRunsNothingFromTheIdleHook) {
  Start();
  platform.SetMessagesWaitingAfter(5);
  EXPECT_FALSE(win->IdleAction(0));
  EXPECT_EQ(0u, win->World().moment);
}

TEST_F(RunLoopTest, DeathOfTheWatchedOrganismCaptionsTheFrameWithItsCause) {
  Start();
  TOrganism* org = PlaceStandardSpore(50, 50);
  TPoint cell(50, 50);
  win->SelectAtPoint(cell);
  EXPECT_EQ(0, win->watchedOrgDied);
  win->World().KillOrg(org);
  EXPECT_EQ(1, win->watchedOrgDied);
  EXPECT_EQ("killed by user", platform.CaptionOf(frame.Handle()));
}

TEST_F(RunLoopTest, ResetKillsEveryOrganismAndClearingRefillsTheGrid) {
  Start();
  PlaceStandardSpore(50, 50);
  // A code put down by hand shows which reset touches the grid: it outlasts Reset(0), which
  // removes the organisms alone, and turns to grass with Reset(1), as does the corner cell.
  win->World().pArray->PutAtXY(10, 10, -5);
  win->Reset(0);
  EXPECT_EQ(0, Population());
  EXPECT_EQ(-5, win->World().GetFromXY(10, 10));
  win->Reset(1);
  EXPECT_EQ(CELL_GRASS, win->World().GetFromXY(10, 10));
  EXPECT_EQ(CELL_GRASS, win->World().GetFromXY(0, 0));
}

}  // namespace
