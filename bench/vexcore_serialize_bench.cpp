// Serialising scenes of 10^5, 10^6 and 10^7 triangles into a viewer file on disk: time, bytes
// written per second, the resident memory with the scene built, and the process's peak resident
// memory (getrusage) after each size.
// The geometry is a tiled surface cut into faces of 20,000 triangles, as a host tessellation
// would deliver it, over bodies of 50 faces.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "file/ViewerFile.h"
#include "model/SceneModel.h"
#include "tiled_scene.h"

namespace {

namespace model = vexcore::model;

double peakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The resident memory now (the scene alone, before writing), from /proc.
double residentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void serialiseScene(benchmark::State& state) {
  const model::Scene scene = vexbench::tiledScene(state.range(0));
  state.counters["scene_RSS_MiB"] = residentMiB();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("vexcore-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bench.vPRT").string();
  std::string error;
  for (auto _ : state) {
    if (!vexcore::file::writeViewerFile(scene, path, "", &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  const auto size = std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
  state.SetBytesProcessed(std::int64_t(size) * state.iterations());
  state.counters["file_MiB"] = double(size) / (1024.0 * 1024.0);
  state.counters["peak_RSS_MiB"] = peakResidentMiB();
  std::filesystem::remove_all(dir);
}

BENCHMARK(serialiseScene)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
