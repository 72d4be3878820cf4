// The speed of play: its pace, the moments-per-second readout and the choice in menu and status bar.
#include "app/playpace.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <vector>

#include "app/bugframe.h"
#include "appfixture.h"

namespace {

// The speed of play is checked from the inside out: the pace and the rate with times given by
// hand, then a run of the main window against the platform's clock, then the two controls that
// choose the speed. The pace tells how long to wait before a moment, the rate turns counted
// moments into the readout, and the controls send a command whose offset is the index of the
// speed.
TEST(PlayPaceTest, EachMomentIsDueAFractionOfASecondAfterTheStartAndALateRunStartsAfresh) {
  TPlayPace pace;
  // The arguments are moments per second, the time now and the moment now. At 10 per second,
  // moment m is due at 1000 + 100 * m.
  pace.SetSpeed(10, 1000, 0);
  struct Step {
    unsigned long now;
    uint32_t moment;
    unsigned long wait;
  };
  // The steps share one pace and must run in this order. Moment 2 is due at 1200, so 1195 waits 5.
  // Moment 3 was due at 1300, and coming at 2800 it moves the start, so moment 4 is due at 2900
  // and 2850 waits 50. Without that move the missed moments would be made up in a rush.
  const Step steps[] = {
      {1000, 0, 0},   // the first moment at once
      {1040, 1, 60},  // the second 100 ms after the first
      {1100, 1, 0},
      {1195, 2, 5},
      {2800, 3, 0},   // 1.5 s late: the pace starts from here
      {2850, 4, 50},
  };
  for (const Step& s : steps) EXPECT_EQ(s.wait, pace.Wait(s.now, s.moment)) << s.now;
  // Speed 0 means no pacing, so even a moment far ahead has no wait.
  pace.SetSpeed(0, 3000, 5);
  EXPECT_EQ(0u, pace.Wait(3000, 900));
}

// Note() returns true only when at least 1000 ms have passed since the last reading, and then
// begins a new period. From 0 to 1000 ms there are 60 moments; from 1000 to 2500 ms there are 300
// in 1.5 s, which gives 200 per second.
TEST(PlayPaceTest, TheRateIsTheMomentsOfTheLastSecondOrMore) {
  TMomentRate rate;
  rate.Restart(0, 100);
  EXPECT_FALSE(rate.Note(999, 150));
  EXPECT_TRUE(rate.Note(1000, 160));
  EXPECT_EQ(60u, rate.PerSecond());
  EXPECT_TRUE(rate.Note(2500, 460));
  EXPECT_EQ(200u, rate.PerSecond());
}

using PacedPlayTest = TAppFixture;

TEST_F(PacedPlayTest, PlayKeepsToTheChosenSpeedAndFastForwardDoesNot) {
  Start();
  win->Command(CM_PLAY_SPEED + 2);  // 10 moments per second
  EXPECT_EQ(10u, win->PlaySpeed());
  win->CmPlay();
  const unsigned long start = platform.Now();
  platform.SetMessagesWaitingAfter(400);
  win->RunWorld();
  const unsigned long seconds = (platform.Now() - start) / 1000;
  // Two full seconds are required so that the readout has had time to form a rate.
  ASSERT_GE(seconds, 2u);
  EXPECT_NEAR(static_cast<double>(win->World().moment), 10.0 * (platform.Now() - start) / 1000, 1.5);
  EXPECT_EQ("10 moments/s", frame.fields[FIELD_RATE]);
  const uint32_t before = win->World().moment;
  win->CmFastForward();
  // A setting of 19 yields exactly 20 moments in fast forward, although the chosen speed is still
  // 10 per second.
  platform.SetMessagesWaitingAfter(19);
  win->RunWorld();
  EXPECT_EQ(before + 20, win->World().moment);
  win->CmStop();
  EXPECT_EQ("0 moments/s", frame.fields[FIELD_RATE]);
}

TEST(SpeedChoiceTest, TheMenuAndTheStatusBarShowTheSameChoiceAndCallTheSameCommand) {
  std::vector<int> commands;
  TBugFrame frame(1024, [&](int id) { commands.push_back(id); });
  auto* field = frame.statusBar()->findChild<QComboBox*>();
  ASSERT_NE(nullptr, field);
  ASSERT_EQ(static_cast<int>(PLAY_SPEEDS.size()), field->count());
  EXPECT_EQ("As fast as possible", field->currentText().toStdString());
  EXPECT_EQ("1 moment per second", field->itemText(1).toStdString());
  // The menu entry of a speed is the frame's action of its command.
  QMenu* speedMenu = nullptr;
  for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>())
    if (menu->title() == "Speed of pla&y") speedMenu = menu;
  ASSERT_NE(nullptr, speedMenu);
  EXPECT_EQ(frame.Action(CM_PLAY_SPEED + 3), speedMenu->actions().at(3));

  // Qt sends this signal for a choice by the user, not for an index set by the program, so the
  // test emits it itself. The menu's check mark must follow.
  Q_EMIT field->activated(3);
  EXPECT_EQ(CM_PLAY_SPEED + 3, commands.back());
  EXPECT_TRUE(frame.Action(CM_PLAY_SPEED + 3)->isChecked());
  // Now the other direction: the menu entry must move the status bar's field and take the check
  // mark from the former speed.
  frame.Action(CM_PLAY_SPEED + 1)->trigger();
  EXPECT_EQ(CM_PLAY_SPEED + 1, commands.back());
  EXPECT_EQ(1, field->currentIndex());
  EXPECT_FALSE(frame.Action(CM_PLAY_SPEED + 3)->isChecked());
}

}  // namespace
