#pragma once
// What the app benchmarks share: a clock, a base directory holding the bundled data, and a run
// of fast forward on the real message loop.
#include <stdlib.h>

#include <QTimer>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/appconst.h"
#include "app/bugapp.h"
#include "app/bugwin.h"
#include "platform/application.h"

using TClock = std::chrono::steady_clock;

inline double MsBetween(TClock::time_point a, TClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

/// A base directory holding the bundled options (also as the user's own, so no box asks for
/// them), the default organisms and the starter world; removed with the object.
class TBaseDir {
 public:
  TBaseDir() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "orvel-appbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a base directory");
    path = pattern;
    const fs::path data(ORVEL_DATA_DIR);
    fs::copy(data / "protectd", path / "protectd");
    fs::copy_file(path / "protectd" / "default.opt", path / "protectd" / "bugs.opt");
    fs::copy_file(data / "world.wld", World());
    fs::create_directory(path / "hyper");
  }
  ~TBaseDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TBaseDir(const TBaseDir&) = delete;
  TBaseDir& operator=(const TBaseDir&) = delete;
  std::string World() const { return (path / "world.wld").string(); }

  std::filesystem::path path;
};

/// Moments that a run of fast forward processed and the seconds it took.
struct TFastForwardRun {
  uint32_t moments = 0;
  double seconds = 0;
};

/// Presses fast forward in the built app and runs its message loop until `moments` moments have
/// passed from the press, or a minute has.
inline TFastForwardRun RunFastForward(TBugApp& app, long moments) {
  constexpr int POLL_MS = 20;
  constexpr int STALL_LIMIT_MS = 60000;
  TBugWin& win = app.Client();
  win.Command(CM_FASTFORWARD);
  const uint32_t first = win.World().moment;
  const auto start = TClock::now();
  auto end = start;
  uint32_t last = first;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    end = TClock::now();
    last = win.World().moment;
    if (last - first >= static_cast<uint32_t>(moments) || MsBetween(start, end) > STALL_LIMIT_MS) app.Loop().Quit(0);
  });
  poll.start(POLL_MS);
  app.Loop().Run();
  return {last - first, std::chrono::duration<double>(end - start).count()};
}
