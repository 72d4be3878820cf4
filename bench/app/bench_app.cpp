// The desktop app on the real message loop: moments per second in fast forward against the headless
// core on the same world, and in play mode how long a run step keeps input waiting.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "appbenchbase.h"
#include "app/appconst.h"
#include "app/bugapp.h"
#include "app/bugwin.h"
#include "platform/application.h"
#include "platform/idlehook.h"
#include "platform/platformconst.h"
#include "run.h"
#include "sim/org.h"
#include "sim/orglist.h"
#include "view/worldwin.h"

namespace {

/// Seconds of processor time the calling thread has used: unlike wall time, what other processes
/// on its core take is not in it.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Seconds that the headless run of `moments` moments from `world` takes, as orvel-sim runs it
/// (on `threads` threads, or as many as the machine has when 0), and its statistics every
/// `statsEvery` moments (by default only at the end).
struct THeadlessRun {
  double seconds;
  double threadSeconds;
  std::string csv;
};
THeadlessRun HeadlessRun(const std::string& world, long moments, unsigned seed, long threads, long statsEvery = 0) {
  std::vector<std::string> args = {"--world", world, "--moments", std::to_string(moments),
                                   "--seed", std::to_string(seed), "--stats-every",
                                   std::to_string(statsEvery > 0 ? statsEvery : std::max(moments, 1L))};
  if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
  std::ostringstream out;
  std::ostringstream err;
  const auto start = TClock::now();
  const double startCpu = ThreadSeconds();
  if (RunCommand(args, out, err) != 0) throw std::runtime_error("headless run failed: " + err.str());
  return {std::chrono::duration<double>(TClock::now() - start).count(), ThreadSeconds() - startCpu, out.str()};
}

/// The sum over the moments of a headless run's population, from its statistics of every moment.
double OrganismMoments(const std::string& csv) {
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  double sum = 0;
  while (std::getline(lines, line)) {
    const std::size_t comma = line.find(',');
    if (comma != std::string::npos && std::stol(line.substr(0, comma)) > 0) sum += std::stod(line.substr(comma + 1));
  }
  return sum;
}

/// The value below which `share` of the sorted `values` lie.
double Percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

void ReportDistribution(benchmark::State& state, const std::string& name, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  state.counters[name + "_p50_ms"] = Percentile(values, 0.50);
  state.counters[name + "_p99_ms"] = Percentile(values, 0.99);
  state.counters[name + "_max_ms"] = values.empty() ? 0 : values.back();
  state.counters[name + "_count"] = static_cast<double>(values.size());
}

constexpr unsigned SEED = 4711;

/// Times every call of the main window's idle hook, which is the run step while the world runs
/// (the resume timer only starts one after a second without any).
class TTimedHook : public TIdleHook {
 public:
  explicit TTimedHook(TIdleHook& inner) : inner(inner) {}
  bool IdleAction(long idleCount) override {
    const auto start = TClock::now();
    const bool more = inner.IdleAction(idleCount);
    steps.push_back(MsBetween(start, TClock::now()));
    return more;
  }
  TIdleHook& inner;
  std::vector<double> steps;
};

// Fast forward in the app against the core alone. Both start from the starter world and run the
// same number of moments; the app's moments are counted from the press of fast forward, the
// core's from after the world file is read (a run of no moments is taken off). The app seeds its
// generator from the clock at every run step, so its population drifts from the core's: the
// population at the end shows whether the two did comparable work. The second argument is the
// thread count of both, 0 for as many as the machine has, as both start: pinned to fewer cores a
// pool waiting for work spins into the moments' time, so one thread shows the app's own cost. On
// one thread the loop's thread does all the work, and its processor time compares the two apart
// from what other processes take on a loaded machine (the window system's own work is not in it).
void BM_FastForwardVersusHeadless(benchmark::State& state) {
  const long moments = state.range(0);
  const long threads = state.range(1);
  TBaseDir base;
  double appSum = 0;
  double coreSum = 0;
  // The app's clock seeds send its world another way than the core's: per organism and moment
  // the two rates compare whatever the population did.
  double appPerOrganism = 0;
  double corePerOrganism = 0;
  double appPerCpuSecond = 0;
  double corePerCpuSecond = 0;
  double appPopulation = 0;
  double steps = 0;
  double momentsRun = 0;
  for (auto _ : state) {
    const THeadlessRun full = HeadlessRun(base.World(), moments, SEED, threads);
    const THeadlessRun empty = HeadlessRun(base.World(), 0, SEED, threads);
    const double coreSeconds = full.seconds - empty.seconds;
    const double coreOrganismMoments = OrganismMoments(HeadlessRun(base.World(), moments, SEED, threads, 1).csv);

    TBugApp app(base.path.string());
    app.InitMainWindow();
    TBugWin& win = app.Client();
    if (threads == 1) win.World().SetWorkerPool(nullptr);
    TTimedHook hook(win);
    app.Loop().SetIdleHook(&hook);
    double appOrganismMoments = 0;
    win.onLog = [&](const char* text) {
      // A moment begins: the list is whole, though the world counts itself busy.
      if (std::strcmp(text, "Processing...") != 0) return;
      TOrgListItem* cursor = nullptr;
      for (TOrganism* org = win.World().pOrgList->FirstOrg(cursor); org; org = win.World().pOrgList->NextOrg(cursor))
        appOrganismMoments += org->IsDead() ? 0 : 1;
    };
    const double startCpu = ThreadSeconds();
    const TFastForwardRun run = RunFastForward(app, moments);
    const double appCpuSeconds = ThreadSeconds() - startCpu;
    win.onLog = nullptr;
    const double appSeconds = run.seconds;
    if (run.moments < static_cast<uint32_t>(moments)) {
      state.SkipWithError("the app stopped running moments");
      return;
    }
    state.SetIterationTime(appSeconds);
    appSum += run.moments / appSeconds;
    coreSum += moments / coreSeconds;
    appPerOrganism += appOrganismMoments / appSeconds;
    appPerCpuSecond += run.moments / appCpuSeconds;
    corePerCpuSecond += moments / (full.threadSeconds - empty.threadSeconds);
    corePerOrganism += coreOrganismMoments / coreSeconds;
    appPopulation += win.World().GetPopulation();
    steps += static_cast<double>(hook.steps.size());
    momentsRun += run.moments;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["app_moments_per_s"] = appSum / n;
  state.counters["core_moments_per_s"] = coreSum / n;
  state.counters["app_over_core"] = appSum / coreSum;
  state.counters["app_over_core_per_organism"] = appPerOrganism / corePerOrganism;
  if (threads == 1) state.counters["app_over_core_cpu"] = appPerCpuSecond / corePerCpuSecond;
  state.counters["app_population_at_end"] = appPopulation / n;
  // A run step that gives way after every moment pays a loop round trip per moment.
  state.counters["moments_per_run_step"] = steps > 0 ? momentsRun / steps : 0;
}
BENCHMARK(BM_FastForwardVersusHeadless)->Args({3000, 0})->Args({3000, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A synthetic input, stamped when it was posted.
class TInputEvent : public QEvent {
 public:
  static constexpr QEvent::Type TYPE = static_cast<QEvent::Type>(QEvent::User + 17);
  explicit TInputEvent(TClock::time_point posted) : QEvent(TYPE), posted(posted) {}
  TClock::time_point posted;
};

/// Receives the synthetic inputs on the loop's thread and hands each to the world window as the
/// window system hands over a mouse move; notes how long each waited from its posting until the
/// window took it in (a run step holds such input until it has returned).
class TInputSink : public QObject {
 public:
  explicit TInputSink(QWidget* viewport) : viewport(viewport) {
    viewport->window()->windowHandle()->installEventFilter(this);
  }
  bool event(QEvent* e) override {
    if (e->type() != TInputEvent::TYPE) return QObject::event(e);
    posted.push_back(static_cast<TInputEvent*>(e)->posted);
    const QPoint at(10 + posted.size() % 100, 10 + posted.size() % 80);
    QWidget* window = viewport->window();
    QTest::mouseMove(window->windowHandle(), viewport->mapTo(window, at));
    return true;
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove && handled < posted.size())
      delays.push_back(MsBetween(posted[handled++], TClock::now()));
    return false;
  }
  QWidget* viewport;
  std::vector<TClock::time_point> posted;
  std::size_t handled = 0;
  std::vector<double> delays;
};

// Play mode at scale 1 on the starter world (312 x 312) for a few seconds. A second thread posts
// inputs at an interval that does not divide the loop's own periods, so they land anywhere in a
// run step, the way the window system's reader thread hands on real input.
void BM_PlayResponsiveness(benchmark::State& state) {
  const int runMs = static_cast<int>(state.range(0));
  const int everyMs = static_cast<int>(state.range(1));
  TBaseDir base;
  std::vector<double> steps;
  std::vector<double> delays;
  double momentsPerSecond = 0;
  double population = 0;
  for (auto _ : state) {
    TBugApp app(base.path.string());
    app.InitMainWindow();
    TBugWin& win = app.Client();
    if (win.World().Width() != 312 || win.World().Height() != 312 || win.scale != 1) {
      state.SkipWithError("the starter world is not 312 x 312 at scale 1");
      return;
    }
    // The whole run stays in play.
    win.displayOptions.ffwdAfter1000 = 0;
    TTimedHook hook(win);
    app.Loop().SetIdleHook(&hook);
    TInputSink sink(win.WorldWin()->viewport());
    win.Command(CM_PLAY);
    const uint32_t first = win.World().moment;

    std::atomic<bool> stop{false};
    std::thread poster([&] {
      auto next = TClock::now();
      while (!stop.load()) {
        next += std::chrono::milliseconds(everyMs);
        std::this_thread::sleep_until(next);
        QCoreApplication::postEvent(&sink, new TInputEvent(TClock::now()));
      }
    });
    const auto start = TClock::now();
    QTimer::singleShot(runMs, [&] { app.Loop().Quit(0); });
    app.Loop().Run();
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    stop = true;
    poster.join();
    QCoreApplication::removePostedEvents(&sink);

    state.SetIterationTime(seconds);
    momentsPerSecond += (win.World().moment - first) / seconds;
    population += win.World().GetPopulation();
    steps.insert(steps.end(), hook.steps.begin(), hook.steps.end());
    delays.insert(delays.end(), sink.delays.begin(), sink.delays.end());
  }
  ReportDistribution(state, "run_step", steps);
  ReportDistribution(state, "input_wait", delays);
  state.counters["play_moments_per_s"] = momentsPerSecond / static_cast<double>(state.iterations());
  state.counters["play_population_at_end"] = population / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayResponsiveness)->Args({4000, 37})->Args({4000, 3000})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
