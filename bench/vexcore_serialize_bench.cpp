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

namespace {

namespace model = vexcore::model;

constexpr int kTrianglesPerFace = 20000;
constexpr int kFacesPerBody = 50;

// A strip of quads (two triangles each) on a wavy surface, starting at row `row`.
model::Face stripFace(int triangles, int row) {
  model::Face face;
  const int columns = 100;
  const int rows = (triangles / 2 + columns - 1) / columns;
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const float x = c * 0.001f, y = (row + r) * 0.001f, z = 0.002f * std::sin(x * 50 + y * 30);
      face.positions.insert(face.positions.end(), {x, y, z});
      const float nx = -0.1f * std::cos(x * 50 + y * 30), ny = -0.06f * std::cos(x * 50 + y * 30);
      const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
      face.normals.insert(face.normals.end(), {nx / length, ny / length, 1.0f / length});
    }
  }
  int made = 0;
  for (int r = 0; r < rows && made < triangles; ++r) {
    for (int c = 0; c < columns && made < triangles; ++c) {
      const std::uint32_t a = std::uint32_t(r * (columns + 1) + c), b = a + 1,
                          d = a + std::uint32_t(columns + 1), e = d + 1;
      face.indices.insert(face.indices.end(), {a, b, e});
      if (++made < triangles) face.indices.insert(face.indices.end(), {a, e, d});
      ++made;
    }
  }
  return face;
}

model::Scene sceneOf(long triangles) {
  model::Scene scene;
  scene.header = {"ProEngineer - bench", "Vexpub Version : 8.0", "BuildCode: 10.3.0.102"};
  model::Configuration config;
  config.name = "Default";
  long left = triangles;
  int row = 0;
  while (left > 0) {
    model::Body body;
    for (int f = 0; f < kFacesPerBody && left > 0; ++f) {
      const int count = int(std::min<long>(left, kTrianglesPerFace));
      body.faces.push_back(stripFace(count, row));
      row += count / 200 + 1;
      left -= count;
    }
    model::Node part;
    part.name = "PART_" + std::to_string(scene.nodes.size());
    part.configuration = 0;
    part.bodies = {model::Index(scene.bodies.size())};
    config.roots.push_back(model::Index(scene.nodes.size()));
    scene.nodes.push_back(part);
    scene.bodies.push_back(std::move(body));
  }
  scene.configurations.push_back(config);
  return scene;
}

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
  const model::Scene scene = sceneOf(state.range(0));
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
