#include "sim/workerpool.h"

#include <algorithm>
#include <chrono>

#include "sim/errors.h"

namespace {

// A short spin keeps the next phase's start cheap while moments follow each other closely;
// after it a worker sleeps until woken, so an idle pool costs nothing.
constexpr auto SPIN_BEFORE_SLEEP = std::chrono::microseconds(200);

uint32_t RunOf(uint64_t claim) { return static_cast<uint32_t>(claim >> 32); }
int CountOf(uint64_t claim) { return static_cast<int>((claim >> 16) & 0xffff); }
int NextOf(uint64_t claim) { return static_cast<int>(claim & 0xffff); }
uint64_t Claim(uint32_t run, int count) { return (static_cast<uint64_t>(run) << 32) | (static_cast<uint64_t>(count) << 16); }


void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

TWorkerPool::TWorkerPool(int threads) {
  const int extra = std::max(threads, 1) - 1;
  for (int i = 0; i < extra; ++i) workers.push_back(std::make_unique<TWorker>());
  for (int i = 0; i < extra; ++i) workers[i]->thread = std::thread([this, i] { WorkerLoop(i); });
}

TWorkerPool::~TWorkerPool() {
  stopping.store(true);
  claim.store(Claim(RunOf(claim.load()) + 1, 0));
  for (auto& w : workers) Wake(*w);
  for (auto& w : workers) w->thread.join();
}

int TWorkerPool::MachineThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// Worker `index` (0 for the first) takes part in a run of `count` tasks with the caller.
bool TWorkerPool::TakesPart(int index, uint64_t published) const {
  return index + 1 < std::min(CountOf(published), partakers.load(std::memory_order_relaxed));
}

void TWorkerPool::Run(int count, int threads, const std::function<void(int)>& task) {
  if (count <= 0) return;
  ORVEL_ASSERT(count <= MAX_TASKS);
  failedIndex = -1;
  failure = nullptr;
  if (workers.empty() || count == 1 || threads <= 1) {
    for (int i = 0; i < count; ++i) {
      try {
        task(i);
      } catch (...) {
        Record(i, std::current_exception());
      }
    }
  } else {
    current = &task;
    unfinished.store(count, std::memory_order_relaxed);
    const uint32_t run = RunOf(claim.load(std::memory_order_relaxed)) + 1;
    const uint64_t published = Claim(run, count);
    // Read by a worker after it has seen the claim, which publishes it.
    partakers.store(threads, std::memory_order_relaxed);
    claim.store(published);
    for (int i = 0; i < static_cast<int>(workers.size()) && TakesPart(i, published); ++i) Wake(*workers[i]);
    TakeTasks(run);
    while (unfinished.load(std::memory_order_acquire) != 0) Relax();
    current = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

void TWorkerPool::TakeTasks(uint32_t run) {
  uint64_t seen = claim.load(std::memory_order_acquire);
  for (;;) {
    if (RunOf(seen) != run || NextOf(seen) >= CountOf(seen)) return;
    if (!claim.compare_exchange_weak(seen, seen + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    const int i = NextOf(seen);
    try {
      (*current)(i);
    } catch (...) {
      Record(i, std::current_exception());
    }
    unfinished.fetch_sub(1, std::memory_order_acq_rel);
    seen = claim.load(std::memory_order_acquire);
  }
}

void TWorkerPool::Record(int index, std::exception_ptr thrown) {
  std::lock_guard<std::mutex> hold(failureLock);
  if (failedIndex < 0 || index < failedIndex) {
    failedIndex = index;
    failure = thrown;
  }
}

void TWorkerPool::Rouse(int threads) {
  const int roused = std::min(threads - 1, static_cast<int>(workers.size()));
  if (roused <= 0) return;
  rousings.fetch_add(1);
  for (int i = 0; i < roused; ++i) Wake(*workers[i]);
}

// The claim (or a rousing) is published before a worker's sleep is looked at, and a worker says it sleeps
// before it looks at the claim (both in the one order of sequentially consistent operations),
// so either the publisher sees the sleeper and wakes it, or the sleeper sees the new claim.
void TWorkerPool::Wake(TWorker& worker) {
  if (!worker.sleeping.load()) return;
  std::lock_guard<std::mutex> hold(worker.lock);
  worker.wake.notify_one();
}

uint64_t TWorkerPool::SleepUntilAfter(TWorker& worker, uint32_t run, uint32_t rousing) {
  std::unique_lock<std::mutex> hold(worker.lock);
  worker.sleeping.store(true);
  uint64_t now = claim.load();
  while (RunOf(now) == run && rousings.load() == rousing) {
    worker.wake.wait(hold);
    now = claim.load();
  }
  worker.sleeping.store(false);
  return now;
}

void TWorkerPool::WorkerLoop(int index) {
  TWorker& self = *workers[index];
  // Runs are numbered from 1, so a worker that starts late still sees the runs it missed end.
  uint32_t done = 0;
  // The spin is renewed only by work: a worker that runs after runs too small for it soon sleeps.
  auto spinUntil = std::chrono::steady_clock::now() + SPIN_BEFORE_SLEEP;
  for (;;) {
    const uint32_t rousing = rousings.load();
    uint64_t now = claim.load(std::memory_order_acquire);
    while (RunOf(now) == done && std::chrono::steady_clock::now() < spinUntil) {
      Relax();
      now = claim.load(std::memory_order_acquire);
    }
    if (RunOf(now) == done) now = SleepUntilAfter(self, done, rousing);
    if (stopping.load()) return;
    if (RunOf(now) == done) {
      // Roused: wait a spin for the run that follows.
      spinUntil = std::chrono::steady_clock::now() + SPIN_BEFORE_SLEEP;
      continue;
    }
    done = RunOf(now);
    if (!TakesPart(index, now)) continue;
    TakeTasks(done);
    spinUntil = std::chrono::steady_clock::now() + SPIN_BEFORE_SLEEP;
  }
}
