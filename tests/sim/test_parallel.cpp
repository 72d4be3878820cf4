// The worker pool, the jump of the random sequence, and moments shared out over threads.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "files/extworld.h"
#include "sim/org.h"
#include "sim/random.h"
#include "sim/workerpool.h"
#include "sim/handbuilt.h"
#include "sim/world_fixtures.h"

namespace {

TEST(RandomJumpTest, LandsWhereSteppingOneByOneLands) {
  for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 7ull, 64ull, 1000ull, 123457ull}) {
    TRandom stepped(99);
    for (uint64_t i = 0; i < n; ++i) stepped.Next();
    TRandom jumped(99);
    TRandomStream stream = jumped.StreamFrom(n);
    jumped.Skip(n);
    const int next = stepped.Next();
    EXPECT_EQ(stream.Next(), next) << n;
    EXPECT_EQ(jumped.Next(), next) << n;
  }
}

TEST(RandomJumpTest, AFilledBlockHoldsTheValuesDrawnOneByOne) {
  for (int n : {0, 1, 7, 15, 16, 17, 24, 31, 32, 33, 40, 63, 64, 65, 100, 174, 801}) {
    TRandom oneByOne(42), filled(42);
    std::vector<int16_t> block(static_cast<std::size_t>(n) + 1, -1);
    filled.Fill(block.data(), n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(block[static_cast<std::size_t>(i)], oneByOne.Next()) << n << " " << i;
    EXPECT_EQ(block[static_cast<std::size_t>(n)], -1) << n;
    EXPECT_EQ(filled.Next(), oneByOne.Next()) << n;
    // The scalar lanes, which a machine with wide multiplies takes only for short blocks.
    uint32_t narrowState = 42, steppedState = 42;
    std::vector<int16_t> narrow(static_cast<std::size_t>(n) + 1, -1);
    TRandomStep::FillNarrow(narrowState, narrow.data(), n);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(narrow[static_cast<std::size_t>(i)], TRandomStep::Advance(steppedState)) << n << " " << i;
    EXPECT_EQ(narrow[static_cast<std::size_t>(n)], -1) << n;
    EXPECT_EQ(narrowState, steppedState) << n;
  }
  // Scripted values come first in a block too.
  TRandom scripted(42);
  scripted.Script({5, 6});
  int16_t block[3];
  scripted.Fill(block, 3);
  EXPECT_EQ(block[0], 5);
  EXPECT_EQ(block[1], 6);
  EXPECT_EQ(block[2], TRandom(42).Next());
}

TEST(RandomJumpTest, AStreamYieldsTheGeneratorsOwnValues) {
  TRandom world(5);
  TRandomStream stream = world.StreamFrom(0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(stream.R(1000), world.R(1000)) << i;
}

TEST(WorkerPoolTest, RunsEveryTaskOnceRunAfterRun) {
  for (int threads : {1, 2, 3, 8}) {
    TWorkerPool pool(threads);
    EXPECT_EQ(pool.Threads(), threads);
    for (int count : {1, 2, 5, 64, 1000}) {
      for (int repeat = 0; repeat < 50; ++repeat) {
        std::vector<std::atomic<int>> ran(static_cast<std::size_t>(count));
        pool.Run(count, [&](int i) { ran[static_cast<std::size_t>(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)].load(), 1) << threads << " " << i;
      }
    }
  }
}

TEST(WorkerPoolTest, RousedWorkersStillTakeTheirTasksWhetherTheRunComesSoonOrLate) {
  TWorkerPool pool(4);
  for (int pause_us : {0, 50, 1000}) {
    for (int repeat = 0; repeat < 20; ++repeat) {
      // Sleeping, roused, and back asleep when the run is late.
      std::this_thread::sleep_for(std::chrono::microseconds(400));
      pool.Rouse(repeat % 3 == 0 ? 2 : 4);
      if (repeat % 2) pool.Rouse(4);
      std::this_thread::sleep_for(std::chrono::microseconds(pause_us));
      std::vector<std::atomic<int>> ran(64);
      pool.Run(64, [&](int i) { ran[static_cast<std::size_t>(i)].fetch_add(1); });
      for (int i = 0; i < 64; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)].load(), 1) << pause_us << " " << i;
    }
  }
}

TEST(WorkerPoolTest, ARunHeldToFewerThreadsUsesNoMoreAndStillRunsEveryTask) {
  TWorkerPool pool(6);
  for (int threads : {1, 2, 3, 6}) {
    for (int repeat = 0; repeat < 20; ++repeat) {
      // Workers still spinning from the last run must leave this one alone too.
      if (repeat % 2) pool.Run(64, [](int) {});
      std::vector<std::atomic<int>> ran(64);
      std::vector<std::thread::id> by(64);
      pool.Run(64, threads, [&](int i) {
        by[static_cast<std::size_t>(i)] = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::microseconds(50));  // time for every worker to turn up
        ran[static_cast<std::size_t>(i)].fetch_add(1);
      });
      for (int i = 0; i < 64; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)].load(), 1) << threads << " " << i;
      std::sort(by.begin(), by.end());
      EXPECT_LE(std::unique(by.begin(), by.end()) - by.begin(), threads) << repeat;
    }
  }
}

TEST(WorkerPoolTest, RethrowsTheFailureOfTheLowestTaskAfterAllHaveRun) {
  for (int threads : {1, 4}) {
    TWorkerPool pool(threads);
    std::atomic<int> ran{0};
    try {
      pool.Run(40, [&](int i) {
        ran.fetch_add(1);
        if (i == 7 || i == 30) throw std::runtime_error("task " + std::to_string(i));
      });
      FAIL() << "no failure passed on";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "task 7");
    }
    EXPECT_EQ(ran.load(), 40);
    // The pool still works after a failure.
    ran = 0;
    pool.Run(10, [&](int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 10);
  }
}

// The rehearsal of a look's lift and redraw against the real thing, on bodies whose redraw
// keeps the grid and on bodies whose redraw changes it.
TEST(SharedMomentTest, RehearsingALiftTellsWhetherTheRedrawKeepsTheGrid) {
  struct TCase {
    const char* name;
    std::vector<TCellSpec> body;
    std::vector<TCellSpec> neighbour;  // drawn after the looker, over it where they share cells
    int signalLevel;
    bool keeps;
  };
  const std::vector<TCase> cases = {
      {"a plain body", {{10, 10, SEG_EYE}, {10, 11, SEG_SKIN}, {10, 12, SEG_SKIN}}, {}, 5, true},
      {"a bend on the cell before it", {{10, 10, SEG_EYE}, {10, 11, SEG_SKIN}, {10, 11, SEG_RIGHT_TURN}, {11, 11, SEG_SKIN}}, {}, 5, true},
      {"a signal showing its level", {{10, 10, SEG_EYE}, {10, 11, SEG_SIGNAL}}, {}, 3, true},
      {"a body partly off the grid", {{0, 0, SEG_EYE}, {-1, 0, SEG_SKIN}}, {}, 5, true},
      {"another body over one cell", {{10, 10, SEG_EYE}, {10, 11, SEG_SKIN}}, {{10, 11, SEG_EYE}, {11, 11, SEG_SKIN}}, 5, false},
      {"a bend still holding a drawn cell", {{10, 10, SEG_EYE}, {10, 11, SEG_SKIN}, {10, 12, SEG_LEFT_TURN}}, {{10, 12, SEG_SKIN}}, 5, false},
  };
  // The case's looker, drawn, with the neighbour's cells over it; its tail point unplaced.
  auto setUp = [](const TCase& c) {
    auto world = std::make_unique<TWorld>(30, 30);
    TOrganism* org = world->pOrgList->append();
    org->hasBrain = 1;
    org->pNeuron = std::make_unique<TBrain>();
    std::fill(std::begin(org->signal), std::end(org->signal), static_cast<unsigned char>(c.signalLevel));
    TSkeleton& body = *org->pSkeleton;
    body.length = body.current_length = static_cast<unsigned char>(c.body.size());
    for (std::size_t i = 0; i < c.body.size(); ++i) {
      TSkelSegment* seg = body.GetSegment(static_cast<int>(i));
      seg->x = static_cast<int16_t>(c.body[i].x);
      seg->y = static_cast<int16_t>(c.body[i].y);
      seg->type = c.body[i].type;
    }
    org->Appear(0);
    for (const TCellSpec& n : c.neighbour) world->PutAtXY(n.x, n.y, static_cast<signed char>(n.type), 0, PLAIN_VARIANT);
    org->tailX = org->tailY = -7;
    return world;
  };
  auto cells = [](const TWorld& w) { return std::vector<signed char>(w.pArray->Cells(), w.pArray->Cells() + 30 * 30); };
  for (const TCase& c : cases) {
    auto rehearsed = setUp(c), lifted = setUp(c);
    const std::vector<signed char> before = cells(*rehearsed);
    TOrgListItem* cursor = nullptr;
    TOrganism& r = *rehearsed->pOrgList->FirstOrg(cursor);
    TOrganism& l = *lifted->pOrgList->FirstOrg(cursor);
    EXPECT_EQ(r.RehearseLift(), c.keeps ? 1 : 0) << c.name;
    EXPECT_TRUE(cells(*rehearsed) == before) << c.name << ": a rehearsal draws nothing";
    ASSERT_EQ(l.LiftForLook(), 1) << c.name;
    l.Appear(1);
    EXPECT_EQ(cells(*lifted) == before, c.keeps) << c.name;
    EXPECT_EQ(r.tailX, l.tailX) << c.name;
    EXPECT_EQ(r.tailY, l.tailY) << c.name;
  }
  // A brainless organism does not look, so nothing is rehearsed.
  TWorld world(30, 30);
  TOrganism* org = AddOrg(world, {{10, 10, SEG_EYE}});
  EXPECT_EQ(org->RehearseLift(), 0);
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A small crowded world of standard organisms, run with the given pool (or none), then saved.
std::string RunAndSave(TWorkerPool* pool, const std::filesystem::path& file, TRecordingDisplayer* displayer) {
  TExtWorld world(150, 120);
  world.SetWorkerPool(pool);
  world.Random().Seed(77);
  world.FrameNines(1);
  world.targetPopulation = 30;
  const auto genome = world.MakeStandardGenome();
  for (int i = 0; i < 30; ++i) world.MakeNewSporeFromGenome(genome.get(), world.FindUncrowdedPoint());
  if (displayer) world.pBrainDisplayer = displayer;
  for (int m = 0; m < 400; ++m) {
    // Watch a different organism now and then: it thinks on the calling thread.
    if (displayer && m % 50 == 0) world.pWatchedOrg = world.FindOrgInRect(TRect(0, 0, 150, 120), nullptr);
    world.ProcessOneMoment(0);
  }
  EXPECT_EQ(world.WorldToDisk(file.string()), 1);
  return Contents(file);
}

TEST(SharedMomentTest, APoolOfAnySizeGivesTheWorldOfTheWalkInListOrder) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("orvel-shared-moment-" + std::to_string(::getpid()) + ".wld");
  TRecordingDisplayer serialShown;
  const std::string serial = RunAndSave(nullptr, file, &serialShown);
  for (int threads : {1, 2, 5}) {
    TWorkerPool pool(threads);
    TRecordingDisplayer shown;
    EXPECT_TRUE(RunAndSave(&pool, file, &shown) == serial) << threads << " threads";
    EXPECT_EQ(shown.orgs.size(), serialShown.orgs.size()) << threads << " threads";
  }
  std::filesystem::remove(file);
}

TEST(SharedMomentTest, ScriptedValuesAreDrawnInListOrder) {
  // A test that scripts the generator follows the walk in list order, pool or not.
  TWorld world(40, 40);
  TWorkerPool pool(3);
  world.SetWorkerPool(&pool);
  TOrganism* a = AddOrg(world, {{5, 5, SEG_SKIN}});
  TOrganism* b = AddOrg(world, {{20, 5, SEG_SKIN}});
  // Without a brain each draws spore, extend, friendliness and mate urges: a first, then b.
  ExpectDrawsExactly(world, {0, 32767, 0, 32767, 32767, 0, 32767, 0}, [&] { world.AllLookAndThink(); });
  EXPECT_EQ(a->sporeUrge, 1);
  EXPECT_EQ(a->extendUrge, 0);
  EXPECT_EQ(b->sporeUrge, 0);
  EXPECT_EQ(b->extendUrge, 1);
}

}  // namespace
