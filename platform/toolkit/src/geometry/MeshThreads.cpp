// The meshing thread count and Open CASCADE's thread pool sized to it.
#include "MeshThreads.h"

#include <sched.h>

#include <OSD_Parallel.hxx>
#include <OSD_ThreadPool.hxx>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace vexhost {
namespace {

int fixedThreads = 0;

// The processors this process may run on: its affinity (taskset, a pinned run), not the
// machine's count.
int allowedProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return int(std::thread::hardware_concurrency());
}

}  // namespace

int cappedThreads(int processors, const char* cap) {
  processors = std::max(1, processors);
  if (!cap || !*cap) return processors;
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(cap, &end, 10);
  if (errno || *end || n < 1) return processors;
  return int(std::min<long>(n, processors));
}

int meshingThreads() {
  static const int machine = cappedThreads(allowedProcessors(), std::getenv("VEXTRA_THREADS"));
  return fixedThreads > 0 ? fixedThreads : machine;
}

void setMeshingThreads(int threads) {
  fixedThreads = std::max(0, threads);
}

int prepareMeshingThreads() {
  int threads = meshingThreads();
  if (threads < 2) return 1;
  // The kernel's parallel loops go to an outside library unless told otherwise; its own pool
  // is the one whose size the host controls (the calling thread is one of the count).
  OSD_Parallel::SetUseOcctThreads(true);
  const Handle(OSD_ThreadPool)& pool = OSD_ThreadPool::DefaultPool(threads);
  if (pool->NbThreads() != threads) pool->Init(threads);
  return threads;
}

}  // namespace vexhost
