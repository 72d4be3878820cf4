// The main window's plots: the button, the history that the run step samples, and what clears it.
#include "appfixture.h"
#include "app/appconst.h"
#include "view/plotswin.h"

namespace {

// The statistics history is followed through run steps, a reset and a replaced world, and the
// plots window is opened on it to count the points shown. The history belongs to the main window
// and grows whether or not the plots are visible.
class PlotsTest : public TAppFixture {
 protected:
  void SetUp() override {
    Start();
    for (int i = 0; i < 5; ++i) PlaceStandardSpore(20 + 30 * i, 40);
  }
  /// Runs moments in fast forward through the run step.
  void RunMoments(int moments) {
    win->CmFastForward();
    // The run step completes one moment more than this number, so one is taken off to get exactly
    // the count asked for.
    platform.SetMessagesWaitingAfter(moments - 1);
    win->RunWorld();
  }
};

TEST_F(PlotsTest, TheButtonOpensAndClosesThePlotsOfTheRunSoFar) {
  RunMoments(250);
  EXPECT_EQ(win->World().moment, 250u);
  win->Command(CM_SHOW_PLOTS);
  ASSERT_NE(win->PlotsWin(), nullptr);
  EXPECT_TRUE(win->PlotsWin()->isVisible());
  EXPECT_EQ(win->PlotsWin()->PointsShown(), 3u) << "moment 1, then 100 and 200";
  win->Command(CM_SHOW_PLOTS);
  EXPECT_FALSE(win->PlotsWin()->isVisible());
  // This brings the world to moment 350, which adds only the sample at 300 and makes four points.
  RunMoments(100);
  win->Command(CM_SHOW_PLOTS);
  EXPECT_EQ(win->PlotsWin()->PointsShown(), 4u) << "the history went on while the window was hidden";
  EXPECT_EQ(win->FollowedHistory().Points().back().population, win->World().GetPopulation());
}

TEST_F(PlotsTest, AResetStartsTheHistoryAfresh) {
  RunMoments(300);
  // A reset leaves one point for the empty world, and the next 100 moments add the second.
  win->Reset(0);
  ASSERT_EQ(win->FollowedHistory().Points().size(), 1u);
  EXPECT_EQ(win->FollowedHistory().Points().front().population, 0);
  RunMoments(100);
  EXPECT_EQ(win->FollowedHistory().Points().size(), 2u);
}

TEST_F(PlotsTest, AWorldReplacedWhileStoppedStartsTheHistoryAfresh) {
  RunMoments(300);
  win->CmStop();
  win->World().moment = 12345;  // as another world opened would leave it
  // No run step lies between the changed moment and this call, so the call itself has to notice
  // the jump, drop the old points and begin with the present moment.
  const TStatsHistory& history = win->FollowedHistory();
  ASSERT_EQ(history.Points().size(), 1u);
  EXPECT_EQ(history.Points().front().moment, 12345u);
}

TEST_F(PlotsTest, AFailedSaveIsShownWithTheFilesName) {
  RunMoments(100);
  win->Command(CM_SHOW_PLOTS);
  // The directory is never created, so the file cannot be opened for writing.
  const std::string nowhere = Path("missing/plots.csv");
  EXPECT_FALSE(win->PlotsWin()->SaveCsv(nowhere));
  ASSERT_FALSE(platform.Boxes().empty());
  EXPECT_EQ(platform.Boxes().back().caption, nowhere);
  // Searching backwards from position 0 tests only the beginning of the text, which leaves the
  // reason after it open.
  EXPECT_EQ(platform.Boxes().back().text.rfind("The file was not written: ", 0), 0u);
}

}  // namespace
