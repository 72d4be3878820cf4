#pragma once
// A fixed set of threads that share out the independent pieces of a moment's phases.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/// Threads started once and kept for the pool's life, so that a phase costs no thread start.
/// The thread that calls Run works too; a pool of one thread runs everything on the caller.
/// Owned by whoever runs the world (the run command, the main window); a world only looks at it.
class TWorkerPool {
 public:
  /// Most tasks one Run takes.
  static constexpr int MAX_TASKS = 0xffff;

  /// A pool of `threads` threads in all, the caller's included (at least 1).
  explicit TWorkerPool(int threads);
  /// Stops and joins the workers. No Run may be in progress.
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  /// Threads in all, the caller's included.
  int Threads() const { return static_cast<int>(workers.size()) + 1; }

  /// Calls `task(i)` once for every i in 0..count-1 (count at most MAX_TASKS), spread over at
  /// most `count` threads in no fixed order, and returns when all are done. When tasks throw,
  /// the exception of the lowest i is rethrown here, after every task has ended. Not reentrant:
  /// a task must not call Run.
  void Run(int count, const std::function<void(int)>& task) { Run(count, Threads(), task); }
  /// The same on at most `threads` threads (the caller's included): the others, if they spin,
  /// leave the run alone and soon sleep.
  void Run(int count, int threads, const std::function<void(int)>& task);

  /// Wakes the workers that a Run of `threads` threads (the caller's included) would wake, so
  /// that they are ready when it follows soon: the caller does its serial work meanwhile instead
  /// of waiting for them to wake in Run. A worker then waits a short spin for the Run before it
  /// sleeps again.
  void Rouse(int threads);

  /// The machine's cores, at least 1.
  static int MachineThreads();

 private:
  // One worker thread and what it sleeps on.
  struct TWorker {
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    std::atomic<bool> sleeping{false};
  };

  void WorkerLoop(int index);
  bool TakesPart(int index, uint64_t claim) const;
  void Wake(TWorker& worker);
  uint64_t SleepUntilAfter(TWorker& worker, uint32_t run, uint32_t rousing);
  void TakeTasks(uint32_t run);
  void Record(int index, std::exception_ptr failure);

  std::vector<std::unique_ptr<TWorker>> workers;
  const std::function<void(int)>* current = nullptr;
  // The run's number, its task count and the next task to take, in one word, so that a thread
  // late for one run can never take a task of the next.
  std::atomic<uint64_t> claim{0};
  std::atomic<int> unfinished{0};
  // Threads the current run may use, the caller's included; set before the run's claim is published.
  std::atomic<int> partakers{1};
  // Counts the calls of Rouse; a sleeper wakes when it changes.
  std::atomic<uint32_t> rousings{0};
  std::atomic<bool> stopping{false};
  std::mutex failureLock;
  int failedIndex = -1;
  std::exception_ptr failure;
};
