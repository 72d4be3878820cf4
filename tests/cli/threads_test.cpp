// The same seeded run on any number of threads writes the same statistics, world and gene pool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/extworld.h"
#include "sim/org.h"
#include "toolrun.h"

namespace {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// Under a sanitizer every run is many times slower; a shorter run still crosses every phase.
constexpr int MOMENT_DIVISOR = 10;
#else
constexpr int MOMENT_DIVISOR = 1;
#endif

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TRunOutput {
  std::string csv;
  std::string world;
  std::string genePool;
};

class ThreadCountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("orvel-threads-" + std::to_string(::getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  TRunOutput Run(std::vector<std::string> args, int threads, int moments) {
    const std::string tag = std::to_string(threads);
    const std::filesystem::path world = dir / ("end" + tag + ".wld"), pool = dir / ("end" + tag + ".gpl");
    args.insert(args.begin(), "run");
    for (const std::string& a : {std::string("--threads"), tag, std::string("--moments"),
                                 std::to_string(moments / MOMENT_DIVISOR), std::string("--save-world"),
                                 world.string(), std::string("--save-genepool"), pool.string()})
      args.push_back(a);
    const TToolRun r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return {r.out, Contents(world), Contents(pool)};
  }

  // Runs on 2, 3 and 8 threads must match the run on one, which takes the walk in list order.
  void ExpectSameAtEveryThreadCount(const std::vector<std::string>& args, int moments) {
    const TRunOutput serial = Run(args, 1, moments);
    ASSERT_FALSE(serial.csv.empty());
    ASSERT_FALSE(serial.world.empty());
    for (int threads : {2, 3, 8}) {
      const TRunOutput shared = Run(args, threads, moments);
      EXPECT_TRUE(shared.csv == serial.csv) << threads << " threads: statistics differ";
      EXPECT_TRUE(shared.world == serial.world) << threads << " threads: saved world differs";
      EXPECT_TRUE(shared.genePool == serial.genePool) << threads << " threads: gene pool differs";
    }
  }

  std::filesystem::path dir;
};

TEST_F(ThreadCountTest, StarterWorld) {
  ExpectSameAtEveryThreadCount(
      {"--world", std::string(ORVEL_SOURCE_DIR) + "/data/world.wld", "--seed", "11", "--stats-every", "10"}, 3000);
}

// Grown standard organisms spread over a large grid: many heads, few of them within earshot.
TEST_F(ThreadCountTest, LargeLattice) {
  constexpr int SIDE = 2000, ROWS = 20;
  const std::filesystem::path start = dir / "lattice.wld";
  {
    TExtWorld world(SIDE, SIDE);
    world.Random().Seed(3);
    world.FrameNines(1);
    const auto genome = world.MakeStandardGenome();
    const int spacing = (SIDE - 20) / ROWS;
    for (int i = 0; i < ROWS * ROWS; ++i) {
      const TPoint p(10 + spacing * (i % ROWS) + spacing / 2, 10 + spacing * (i / ROWS) + spacing / 2);
      if (TOrganism* org = world.RegrowOrganism(*genome, p, MAX_SEGMENTS, true)) org->metab = 20000;
    }
    ASSERT_EQ(world.WorldToDisk(start.string()), 1);
  }
  ExpectSameAtEveryThreadCount({"--world", start.string(), "--seed", "12", "--climate-mode", "fixed", "--stats-every",
                                "10"},
                               600);
}

// A crowded world of a breeding organism: after the first few hundred moments spores are made,
// fertilised, hatched and killed in most moments, and organisms cross the border and come back.
TEST_F(ThreadCountTest, BirthsAndDeaths) {
  const std::vector<std::string> args = {"--genome", std::string(ORVEL_SOURCE_DIR) + "/data/protectd/org6.ini",
                                         "--start-pop", "120", "--target-pop", "120", "--seed", "13",
                                         "--stats-every", "1", "--no-frame"};
  ExpectSameAtEveryThreadCount(args, 1500);
}

}  // namespace
