// The whole headless publish of a STEP part or assembly and of a generated part of at least
// 10^6 triangles: wall time, CPU time and peak memory of the staged host running it, the
// triangles published, and the share of its CPU time spent outside the host's meshing (the
// same meshing timed on its own).
// Relative paths are taken from the current folder; the stage is the one of the build this
// program belongs to (build/<dir>/bench/..), unless VEXTRA_STAGE names another. Exits 1 when a
// publish fails.
//   headless_publish_bench [STEP file] [quality 1..100]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

// A plate carrying a grid of spheres: each sphere is many small facets at a fine quality.
void writeGeneratedPart(const fs::path& file, int rows, int columns) {
  std::ofstream out(file);
  out << "{\n  \"type\": \"part\",\n  \"units\": {\"length\": \"mm\", \"mass\": \"kg\"},\n"
      << "  \"features\": [\n    {\"id\": 1, \"type\": \"protrusion\", \"name\": \"BASE\", "
      << "\"add\": {\"box\": {\"corner\": [0, 0, 0], \"size\": [" << columns * 10 << ", "
      << rows * 10 << ", 2]}}}";
  int id = 2;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c, ++id)
      out << ",\n    {\"id\": " << id << ", \"type\": \"protrusion\", \"name\": \"BALL_" << id
          << "\", \"add\": {\"sphere\": {\"centre\": [" << c * 10 + 5 << ", " << r * 10 + 5
          << ", 6], \"radius\": 4}}}";
  out << "\n  ]\n}\n";
}

// True when the host published the model.
bool report(const char* name, const fs::path& model, const fs::path& folder, const fs::path& stage,
            int quality) {
  std::vector<std::string> args{(stage / "cadhost").string(), "+batchvdrw",
                                "+input=" + model.string(), "+output=" + (folder / name).string(),
                                "+tessellation=" + std::to_string(quality)};
  vexbench::RunFigures host = vexbench::runMeasured(args, folder);
  vexbench::HostFigures mesh = vexbench::measureHostAlone(model, folder, quality);
  uintmax_t bytes = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(name, 0) == 0) bytes = e.file_size();
  std::printf(
      "%-10s exit %d  wall %7.2f s  cpu %7.2f s  peak %7.1f MiB  triangles %9ld  file %7.1f MiB  "
      "meshing %6.2f s  outside meshing %5.1f %%\n",
      name, host.exitCode, host.wallSeconds, host.cpuSeconds, host.peakKiB / 1024.0, mesh.triangles,
      bytes / 1048576.0, mesh.meshSeconds,
      host.cpuSeconds > 0 ? 100.0 * (host.cpuSeconds - mesh.meshSeconds) / host.cpuSeconds : 0.0);
  std::fflush(stdout);
  if (host.exitCode != 0 || !mesh.ok) {
    std::fprintf(stderr, "%s: the publish failed (host exit %d)\n", model.c_str(), host.exitCode);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  if (vexbench::runHostAlone(argc, argv, &exitCode)) return exitCode;
  fs::path source = std::getenv("VEXTRA_SOURCE") ? std::getenv("VEXTRA_SOURCE") : ".";
  fs::path step =
      argc > 1 ? fs::path(argv[1])
               : source / ".." / "shared" / "data" / "step" / "face_recognition_sample_part.stp";
  int quality = argc > 2 ? std::atoi(argv[2]) : 100;
  step = fs::absolute(step);  // before the bench folder becomes the current one
  fs::path stage = vexbench::stageDir();
  if (!fs::is_regular_file(stage / "cadhost")) {
    std::fprintf(stderr, "%s: no staged host here (set VEXTRA_STAGE)\n", stage.c_str());
    return 1;
  }
  fs::path folder = vexbench::makeBenchFolder("headless_bench_");
  if (folder.empty()) return 1;
  fs::path generated = folder / "spheres.prt";
  writeGeneratedPart(generated, 10, 12);
  std::printf(
      "headless publish at +tessellation=%d (host wall and CPU time and peak memory; meshing "
      "CPU time taken alone in a process of its own)\n",
      quality);
  bool ok = true;
  if (fs::exists(step)) {
    ok = report("step", step, folder, stage, quality);
  } else {
    std::fprintf(stderr, "%s: no such file\n", step.c_str());
    ok = false;
  }
  ok = report("generated", generated, folder, stage, quality) && ok;
  fs::remove_all(folder);
  return ok ? 0 : 1;
}
