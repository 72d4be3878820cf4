// The worker pool and the jump of the random sequence.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/random.h"
#include "sim/workerpool.h"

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

}  // namespace
