// The plots window: curves that follow a bounded history, hovering, and saving what is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "files/inputfile.h"
#include "platform/platformconst.h"
#include "platform/scriptedplatform.h"
#include "sim/deathcause.h"
#include "view/plotswin.h"

namespace {

/// The main window as the plots see it: a history it keeps, and the failures it was told of.
class TFakePlotsHost : public TPlotsHost {
 public:
  // Handed out by reference, so the window reads the same history that Run() extends, without
  // being given it again.
  const TStatsHistory& History() override { return history; }
  const std::string& BaseDir() const override { return base; }
  void SaveFailed(const TFileFailure& failure) override { failures.push_back(failure); }

  // One point per 100 moments at first. The tests rely on it being still unmerged at moment 2000,
  // with 21 points, and merged by moment 5650.
  TStatsHistory history{100, 40};
  std::string base;
  std::vector<TFileFailure> failures;
};

class PlotsWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id keep tests that run at the same time out of each other's
    // files. Leftovers under the same name are removed first, because one test expects the
    // directory to be empty.
    dir = std::filesystem::temp_directory_path() /
          ("orvel-plots-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    host.base = dir.string();
    win = std::make_unique<TPlotsWin>(host, platform, nullptr);
    win->resize(800, 600);
    win->show();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// Moments of a world whose figures follow the moment.
  void Run(uint32_t moments) {
    // Figures can be worked out from the moment: climate is moment % 300, so 200 at moment 500,
    // and one crash falls on each multiple of 450. The moment carries on from call to call and is
    // raised before the history sees it, so the first sample is at moment 1.
    for (uint32_t i = 0; i < moments; ++i) {
      ++world.moment;
      world.climate = static_cast<int16_t>(world.moment % 300);
      world.counters.asexualBirths += world.moment % 7;
      if (world.moment % 450 == 0) ++world.counters.deaths[CAUSE_CRASHED];
      host.history.AfterMoment(world);
    }
  }
  /// The series of curve `name` in plot `plot`, or null when it is not drawn.
  QLineSeries* Series(int plot, const std::string& name) const {
    // The cast is unchecked and holds only as long as the plots contain nothing but line series.
    for (QAbstractSeries* s : win->Views()[plot]->chart()->series())
      if (s->name().toStdString() == name) return static_cast<QLineSeries*>(s);
    return nullptr;
  }
  std::string Read(const std::filesystem::path& path) const {
    // Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that
    // cannot be opened reads as an empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir;
  TScriptedPlatform platform;
  TFakePlotsHost host;
  TWorld world{4, 4};
  // Declared last and so destroyed first, while the host and platform it was given still exist.
  std::unique_ptr<TPlotsWin> win;
};

TEST_F(PlotsWinTest, CurvesFollowTheHistoryAndAreDrawnAgainWhenItMerges) {
  Run(550);
  win->Refresh();
  ASSERT_NE(Series(2, "climate"), nullptr);
  EXPECT_EQ(Series(2, "climate")->count(), 6);  // moments 1, 100 .. 500
  EXPECT_EQ(Series(2, "climate")->at(5), QPointF(500, 500 % 300));
  Run(100);
  win->Refresh();
  EXPECT_EQ(Series(2, "climate")->count(), 7) << "the new point at the end";
  // Merging replaces points that were already drawn, so adding the new ones at the end is not
  // enough; the curve must match the history's points in number again.
  Run(5000);
  win->Refresh();
  ASSERT_GT(host.history.Period(), 100u);
  EXPECT_EQ(static_cast<std::size_t>(Series(2, "climate")->count()), host.history.Points().size());
  EXPECT_EQ(win->PointsShown(), host.history.Points().size());
  const TWorldSample& last = host.history.Points().back();
  EXPECT_EQ(Series(2, "climate")->at(Series(2, "climate")->count() - 1), QPointF(last.moment, last.climate));
}

TEST_F(PlotsWinTest, BirthsAndDeathsAreDrawnPerHundredMomentsAndACauseOnceItHappened) {
  Run(300);
  win->Refresh();
  EXPECT_EQ(Series(1, "crashed"), nullptr);
  ASSERT_NE(Series(1, "asexual births"), nullptr);
  // Points are at moments 1, 100 and 200, so index 2 covers the 100 moments up to 200.
  const TWorldSample& at200 = host.history.Points()[2];
  EXPECT_EQ(Series(1, "asexual births")->at(2).y(), at200.asexualBirths * 100.0 / at200.span);
  Run(200);  // a crash at moment 450
  win->Refresh();
  ASSERT_NE(Series(1, "crashed"), nullptr);
  EXPECT_EQ(Series(1, "crashed")->count(), 6) << "with the whole history";
  // One crash in the 100 moments up to 500 gives 1 * 100 / 100.
  EXPECT_EQ(Series(1, "crashed")->at(5).y(), 1.0);
  EXPECT_EQ(Series(1, "starved (8)"), nullptr) << "the two causes called starved are told apart";
}

TEST_F(PlotsWinTest, AMillionMomentsKeepEveryCurveWithinItsBound) {
  // Assigned into the host's own object, so the window goes on reading the right history, now with
  // the default bound instead of the small one.
  host.history = TStatsHistory();
  for (int step = 0; step < 100; ++step) {
    Run(10'000);
    // Refreshing after each 10,000 moments takes the curves through the merges one after another,
    // instead of drawing only the final state.
    win->Refresh();
  }
  EXPECT_LE(host.history.Points().size(), TStatsHistory::MAX_POINTS);
  EXPECT_EQ(win->PointsShown(), host.history.Points().size());
  for (QChartView* view : win->Views())
    for (QAbstractSeries* s : view->chart()->series())
      EXPECT_LE(static_cast<std::size_t>(static_cast<QLineSeries*>(s)->count()), TPlotsWin::DRAWN_POINTS + 1);
  const QLineSeries* climate = Series(2, "climate");
  EXPECT_EQ(climate->at(climate->count() - 1).x(), host.history.Points().back().moment) << "the newest is drawn";
}

TEST(DrawnSamplesTest, ManySamplesAreDrawnThroughMergedGroupsEndingWithTheNewest) {
  std::vector<TWorldSample> points(1000);
  for (uint32_t i = 0; i < points.size(); ++i) {
    points[i].moment = 1 + 100 * i;
    // The first sample covers no moments, so the spans add up to 999 * 100 and not 1000 * 100.
    points[i].span = i ? 100 : 0;
    points[i].population = static_cast<int32_t>(i);
    points[i].asexualBirths = i % 3;
  }
  const std::vector<TWorldSample> drawn = DrawnSamples(points, 300);
  ASSERT_LE(drawn.size(), 301u);
  // A lower limit as well, so that merging does not thin the curve more than needed: groups of
  // four would give 250 points.
  ASSERT_GE(drawn.size(), 250u);
  EXPECT_EQ(drawn.front().moment, 1u);
  EXPECT_EQ(drawn.back().moment, points.back().moment);
  EXPECT_EQ(drawn.back().population, 999) << "the figures of a group's last sample";
  uint64_t births = 0;
  uint64_t spans = 0;
  for (const TWorldSample& s : drawn) {
    births += s.asexualBirths;
    spans += s.span;
  }
  // The births run 0, 1, 2 over and over: 333 full rounds of 3 make 999, and the last sample adds
  // 0.
  EXPECT_EQ(births, 999u / 3 * 3) << "every birth in one drawn point";
  EXPECT_EQ(spans, 999u * 100);
  const std::vector<TWorldSample> few(points.begin(), points.begin() + 200);
  EXPECT_EQ(DrawnSamples(few, 300).size(), 200u) << "few enough are drawn as they are";
}

TEST_F(PlotsWinTest, AResetEmptiesTheCurvesAndHidingKeepsThem) {
  Run(1000);
  win->hide();
  Run(1000);
  win->show();
  // There is no Refresh() here, so showing the window has to catch up by itself. The 21 points are
  // moment 1 and 100 to 2000.
  EXPECT_EQ(win->PointsShown(), 21u) << "shown again with all of the history";
  world.moment = 0;
  // Restart() is given the world already set back to moment 0, and leaves a single point.
  host.history.Restart(world);
  win->Refresh();
  EXPECT_EQ(Series(0, "population")->count(), 1);
}

TEST_F(PlotsWinTest, HoveringShowsTheFiguresOfTheNearestSample) {
  Run(500);
  win->Refresh();
  // Past the end, the last sample counts as the nearest. Below, 149 is 49 moments from 100 and 51
  // from 200, so it picks 100.
  win->HoverAt(1234);
  // rfind() from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(win->HoverText().rfind("Moment 500 (over 100 moments): population 0", 0), 0u) << win->HoverText();
  win->HoverAt(149);
  EXPECT_EQ(win->HoverText().rfind("Moment 100 ", 0), 0u) << win->HoverText();
  EXPECT_NE(win->HoverText().find("climate 100; births "), std::string::npos) << win->HoverText();

  // The chart must be laid out before a moment can be turned into a position on the screen.
  QApplication::processEvents();
  QChartView* view = win->Views()[0];
  const QPoint at = view->chart()->mapToPosition(QPointF(300, 0)).toPoint();
  QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // A QChartView is a graphics view and gets its mouse events through its viewport, so the event
  // is sent there.
  QApplication::sendEvent(view->viewport(), &move);
  EXPECT_EQ(win->HoverText().rfind("Moment 300 ", 0), 0u) << win->HoverText();
}

TEST_F(PlotsWinTest, SavesWhatIsShownAsTheRunCommandsCsvAndAsAPicture) {
  Run(700);
  // The answer has to be ready before the click, which opens the file dialog and saves before it
  // returns.
  platform.AnswerFileDialog(IDOK, (dir / "history.csv").string());
  for (QPushButton* b : win->findChildren<QPushButton*>())
    if (b->text() == "Save as CSV") b->click();
  ASSERT_EQ(platform.FileRequests().size(), 1u);
  EXPECT_TRUE(platform.FileRequests()[0].save);
  EXPECT_EQ(platform.FileRequests()[0].initialPath, (dir / "plots.csv").string());
  std::string expected = StatsCsvHeader() + "\n";
  for (const TWorldSample& s : host.history.Points()) expected += StatsCsvLine(s) + "\n";
  EXPECT_EQ(Read(dir / "history.csv"), expected);

  // A window too low for every plot scrolls them; the picture still holds them all.
  win->resize(800, 300);
  QApplication::processEvents();
  ASSERT_TRUE(win->SavePng((dir / "plots.png").string()));
  const QImage picture(QString::fromStdString((dir / "plots.png").string()));
  EXPECT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 400);
  // The plot's geometry is used as a place in the picture, which works because the picture starts
  // at the corner of the widget holding the plots, not at the visible part.
  const QRect lastPlot = win->Views().back()->geometry();
  EXPECT_GE(picture.height(), lastPlot.bottom()) << "the last plot, scrolled out of view, is in the picture";
  // An empty area would give a single colour, so several show that something was drawn there.
  std::set<QRgb> colours;
  const QImage last = picture.copy(lastPlot);
  for (int y = 0; y < last.height(); ++y)
    for (int x = 0; x < last.width(); ++x) colours.insert(last.pixel(x, y));
  EXPECT_GT(colours.size(), 3u) << "the last plot is drawn there, its title, axes and curve";
  EXPECT_TRUE(host.failures.empty());
}

TEST_F(PlotsWinTest, ASaveThatFailsIsReportedAndCancellingSavesNothing) {
  Run(200);
  // The directory "missing" is never made, so the file cannot be opened, whatever rights the test
  // runs with.
  const std::string nowhere = (dir / "missing" / "plots.csv").string();
  EXPECT_FALSE(win->SaveCsv(nowhere));
  ASSERT_EQ(host.failures.size(), 1u);
  EXPECT_EQ(host.failures[0].path, nowhere);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  win->CmSavePng();  // the dialog is cancelled
  // Neither the failed save nor the cancelled one may leave a file or a new directory behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
