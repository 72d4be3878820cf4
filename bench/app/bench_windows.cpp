// Fast forward with the watching windows open against closed: the brain windows follow every
// thought of the watched organism, and must not slow the run much.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "appbenchbase.h"
#include "app/appconst.h"
#include "app/bugapp.h"
#include "app/bugwin.h"
#include "platform/application.h"
#include "platform/qtplatform.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "view/eegwin.h"
#include "view/plotswin.h"

namespace {

/// Runs with the windows closed and open take turns, so that a change in the machine's load
/// falls on both alike.
constexpr int ROUNDS = 5;

/// Watches the first adult of the world, as a click on it would.
bool WatchFirstAdult(TBugWin& win) {
  TOrgListItem* cursor = nullptr;
  TExtWorld& world = win.World();
  for (TOrganism* org = world.pOrgList->FirstOrg(cursor); org; org = world.pOrgList->NextOrg(cursor)) {
    if (org->IsDead() || !org->IsAdult() || !org->pNeuron) continue;
    TPoint head = world.GetHeadPoint(org);
    win.SelectAtPoint(head);
    return world.GetWatchedOrg(nullptr) != nullptr;
  }
  return false;
}

struct TRun {
  double momentsPerSecond = 0;
  bool watchedAtEnd = false;
};

/// Fast forward from the starter world for `moments` moments with an organism watched and the
/// windows of `commands` opened first.
TRun FastForward(const TBaseDir& base, long moments, const std::vector<int>& commands) {
  TBugApp app(base.path.string());
  app.InitMainWindow();
  TBugWin& win = app.Client();
  // One thread: on the one core the runs are pinned to, a pool would spin into the moments' time.
  win.World().SetWorkerPool(nullptr);
  if (!WatchFirstAdult(win)) return {};
  for (int command : commands) win.Command(command);
  const TFastForwardRun run = RunFastForward(app, moments);
  if (run.moments < static_cast<uint32_t>(moments)) return {};
  return {run.moments / run.seconds, win.World().GetWatchedOrg(nullptr) != nullptr};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Arguments: moments per run, then whether the net and EEG windows are open.
void BM_FastForwardWithWindowsOpen(benchmark::State& state) {
  const long moments = state.range(0);
  std::vector<int> open;
  if (state.range(1)) open = {CM_SHOW_NET, CM_SHOW_EEG};
  TBaseDir base;
  std::vector<double> closedRates;
  std::vector<double> openRates;
  int watchedAtEnd = 0;
  for (auto _ : state) {
    for (int round = 0; round < ROUNDS; ++round) {
      const TRun closed = FastForward(base, moments, {});
      const TRun opened = FastForward(base, moments, open);
      if (closed.momentsPerSecond == 0 || opened.momentsPerSecond == 0) {
        state.SkipWithError("no adult to watch, or the app stopped running moments");
        return;
      }
      closedRates.push_back(closed.momentsPerSecond);
      openRates.push_back(opened.momentsPerSecond);
      watchedAtEnd += opened.watchedAtEnd;
    }
  }
  state.counters["closed_moments_per_s"] = Median(closedRates);
  state.counters["open_moments_per_s"] = Median(openRates);
  state.counters["open_over_closed"] = Median(openRates) / Median(closedRates);
  // A watched organism that died early stops costing the windows anything.
  state.counters["runs_watched_to_the_end"] = watchedAtEnd;
}
BENCHMARK(BM_FastForwardWithWindowsOpen)
    ->ArgNames({"moments", "brain"})
    ->Args({3000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/// Time of `action` in seconds.
template <typename F>
double Seconds(F&& action) {
  const auto start = TClock::now();
  action();
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// The same world twice, from the same file and seed and with the same organism watched, run
// moment by moment in turns: one with no window open, one with the windows. The two take the same
// course (the windows draw no random number), so the difference in their time is the windows'
// own, and a change in the machine's load falls on both alike; with no window open on either,
// the ratio shows how far apart two alike runs come out. The open one's drawing that waits
// for a screen update, and the screen update itself, are done every SCREEN_PERIOD_MS of its time.
// Arguments: moments, then whether the net and EEG windows are open, then whether the plots are.
void BM_WatchingCostPerMoment(benchmark::State& state) {
  const long moments = state.range(0);
  TBaseDir base;
  TBugApp closedApp(base.path.string());
  TBugApp openApp(base.path.string());
  closedApp.InitMainWindow();
  openApp.InitMainWindow();
  TBugWin& closed = closedApp.Client();
  TBugWin& open = openApp.Client();
  for (TBugWin* win : {&closed, &open}) {
    // One thread each: a pool waiting for work would spin into the other world's time.
    win->World().SetWorkerPool(nullptr);
    win->World().Random().Seed(4711);
    if (!WatchFirstAdult(*win)) {
      state.SkipWithError("no adult to watch");
      return;
    }
  }
  if (state.range(1)) {
    open.Command(CM_SHOW_NET);
    open.Command(CM_SHOW_EEG);
  }
  if (state.range(2)) open.Command(CM_SHOW_PLOTS);
  QApplication::processEvents();
  double closedSeconds = 0;
  double openSeconds = 0;
  double screenSeconds = 0;
  double plotsSeconds = 0;
  for (auto _ : state) {
    double sinceScreen = 0;
    double sincePlots = 0;
    for (long m = 0; m < moments; ++m) {
      // Whichever runs second runs faster (the caches): they take turns at going first.
      double step = 0;
      const auto closedMoment = [&] {
        closed.World().ProcessOneMoment(0);
        closed.NoteMoment();
      };
      if (m % 2) closedSeconds += Seconds(closedMoment);
      step = Seconds([&] {
        open.World().ProcessOneMoment(0);
        open.NoteMoment();
      });
      if (m % 2 == 0) closedSeconds += Seconds(closedMoment);
      openSeconds += step;
      sinceScreen += step;
      sincePlots += step;
      if (open.PlotsWin() && sincePlots * 1000 >= TPlotsWin::REFRESH_MS) {
        sincePlots = 0;
        plotsSeconds += Seconds([&] { open.PlotsWin()->Refresh(); });
      }
      if (sinceScreen * 1000 < TCanvasWindow::SCREEN_PERIOD_MS) continue;
      sinceScreen = 0;
      screenSeconds += Seconds([&] {
        if (open.NetDlg()) open.NetDlg()->Flush();
        if (open.EEGWin()) open.EEGWin()->Flush();
        QApplication::processEvents();
      });
    }
  }
  if (closed.World().GetPopulation() != open.World().GetPopulation() ||
      closed.World().moment != open.World().moment) {
    state.SkipWithError("the two worlds took different courses");
    return;
  }
  state.counters["closed_us_per_moment"] = 1e6 * closedSeconds / static_cast<double>(moments);
  const double openTotal = openSeconds + screenSeconds + plotsSeconds;
  state.counters["open_us_per_moment"] = 1e6 * openTotal / static_cast<double>(moments);
  state.counters["screen_us_per_moment"] = 1e6 * screenSeconds / static_cast<double>(moments);
  state.counters["plots_us_per_moment"] = 1e6 * plotsSeconds / static_cast<double>(moments);
  state.counters["open_over_closed"] = openTotal / closedSeconds;
  state.counters["watched_at_end"] = open.World().GetWatchedOrg(nullptr) != nullptr;
}
BENCHMARK(BM_WatchingCostPerMoment)
    ->ArgNames({"moments", "brain", "plots"})
    ->Args({20000, 0, 0})
    ->Args({20000, 1, 0})
    ->Args({20000, 0, 1})
    ->Args({20000, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

/// The plots window's host for the benchmark: a history of a world whose figures move.
class TBenchPlotsHost : public TPlotsHost {
 public:
  const TStatsHistory& History() override { return history; }
  const std::string& BaseDir() const override { return base; }
  void SaveFailed(const TFileFailure&) override {}

  /// Runs `moments` moments of the synthetic world.
  void Run(uint32_t moments) {
    for (uint32_t i = 0; i < moments; ++i) {
      ++world.moment;
      world.climate = static_cast<int16_t>(100 + world.moment % 97);
      world.targetPopulation = 40;
      world.counters.asexualBirths += world.moment % 7 == 0;
      world.counters.deaths[world.moment % 5 + 1] += world.moment % 11 == 0;
      history.AfterMoment(world);
    }
  }

  TStatsHistory history;
  TWorld world{64, 64};
  std::string base = ".";
};

// One refresh of the shown plots and the repaint it asks for, with a history of about `points`
// points per curve: the window's cost per refresh, made twice a second while it is shown.
void BM_PlotsRefreshAndRepaint(benchmark::State& state) {
  const auto points = static_cast<uint32_t>(state.range(0));
  TBenchPlotsHost host;
  TQtPlatform platform;
  host.Run(points * TStatsHistory::FIRST_PERIOD);
  TPlotsWin win(host, platform, nullptr);
  win.resize(900, 700);
  win.show();
  QApplication::processEvents();
  for (auto _ : state) {
    host.Run(TStatsHistory::FIRST_PERIOD * 4);
    win.Refresh();
    win.repaint();
    for (QChartView* view : win.Views()) view->viewport()->repaint();
  }
  state.counters["points_per_curve"] = static_cast<double>(host.history.Points().size());
}
BENCHMARK(BM_PlotsRefreshAndRepaint)->Arg(200)->Arg(1000)->Arg(1999)->Unit(benchmark::kMillisecond);

}  // namespace
