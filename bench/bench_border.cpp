// Taking records from a border file that has grown long, as the loop-back does every moment.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/extworld.h"
#include "files/textio.h"

namespace {

constexpr const char* GENOME = "991399913999";

std::string Records(int count) {
  std::string text;
  for (int g = 1; g <= count; ++g)
    text += "-start*\r\n10\r\n100\r\n5000\r\n2\r\n" + std::to_string(g) + "\r\n-Asex\r\n100\r\n" + GENOME + "\r\n#\r\n";
  return text;
}

std::filesystem::path Folder() {
  const auto dir = std::filesystem::temp_directory_path() / ("orvel-bench-border-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// One record taken from a file of state.range(0) records; the world is emptied now and then so
// that it stays small, and the file refilled when it runs out.
void BM_TakeOneRecordFromALongFile(benchmark::State& state) {
  const auto dir = Folder();
  const std::string path = (dir / "westin.txt").string();
  const std::string records = Records(static_cast<int>(state.range(0)));
  std::ofstream(path, std::ios::binary) << records;
  TExtWorld world(312, 200);
  int taken = 0;
  for (auto _ : state) {
    if (!world.LoadOrgsFromFile(path, 0, 0, 50, 199, 1)) {
      state.PauseTiming();
      std::ofstream(path, std::ios::binary) << records;
      state.ResumeTiming();
    }
    if (++taken % 200 == 0) {
      state.PauseTiming();
      world.KillAll();
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(dir);
}

// What each record cost before a long file was taken aside: its unread rest written again.
void BM_RewriteTheRestOfALongFile(benchmark::State& state) {
  const auto dir = Folder();
  const std::string path = (dir / "westin.txt").string();
  const std::string records = Records(static_cast<int>(state.range(0)));
  for (auto _ : state) WriteFileAtomically(path, records);
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_TakeOneRecordFromALongFile)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewriteTheRestOfALongFile)->Arg(20000)->Unit(benchmark::kMicrosecond);
