/*
 * On Linux the CPUs in the affinity mask are counted; elsewhere, or when reading it fails, the
 * worker pool's figure is used.
 */
#include "usablecores.h"

#include "sim/workerpool.h"

#if defined(__linux__)
#include <sched.h>
#endif

int UsableCores() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return count;
  }
#endif
  return TWorkerPool::MachineThreads();
}
