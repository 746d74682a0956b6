// The headless publish of an assembly holding N instances of one part: the staged host's wall
// time and peak memory per N, to show how the publish grows with the instances of one part.
// The part is a small drilled plate (two through holes, so the hole search has work to do).
// Relative paths are taken from the current folder; the stage from VEXTRA_STAGE, else the one of
// the build this program belongs to.
//   instanced_assembly_bench [N ...]        (default: 1000 10000 100000)
//   instanced_assembly_bench --write N FOLDER   -> FOLDER/drilled.prt, FOLDER/instances_N.asm
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPitch = 30;  // millimetres between instances

bool writePart(const fs::path& file) {
  std::ofstream out(file);
  out << R"({
  "type": "part",
  "units": {"length": "mm", "mass": "kg"},
  "material": {"name": "STEEL", "density": 7.8e-6},
  "features": [
    {"id": 1, "type": "protrusion", "name": "BLOCK", "add": {"box": {"corner": [0, 0, 0], "size": [20, 20, 8]}}},
    {"id": 2, "type": "hole", "name": "HOLE_A", "hole": {"point": [6, 10, 8], "diameter": 4, "depth": "through"}},
    {"id": 3, "type": "hole", "name": "HOLE_B", "hole": {"point": [14, 10, 8], "diameter": 4, "depth": "through"}}
  ]
}
)";
  out.close();
  return bool(out);
}

// N components of the part on a square grid, each its own placement.
bool writeAssembly(const fs::path& file, long count) {
  std::ofstream out(file);
  long side = std::lround(std::ceil(std::sqrt(double(count))));
  out << "{\n  \"type\": \"assembly\",\n  \"units\": {\"length\": \"mm\", \"mass\": \"kg\"},\n"
      << "  \"components\": [";
  for (long i = 0; i < count; ++i) {
    out << (i ? ",\n" : "\n") << "    {\"id\": " << 1000 + i << ", \"name\": \"BLOCK_" << i
        << "\", \"file\": \"drilled.prt\", \"placement\": {\"origin\": [" << kPitch * (i % side)
        << ", " << kPitch * (i / side) << ", 0]}}";
  }
  out << "\n  ]\n}\n";
  out.close();
  return bool(out);
}

fs::path assemblyName(long count) {
  return "instances_" + std::to_string(count) + ".asm";
}

bool writeModels(long count, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return writePart(folder / "drilled.prt") && writeAssembly(folder / assemblyName(count), count);
}

// One publish of `count` instances; false when it failed.
bool report(long count, const fs::path& folder, const fs::path& stage) {
  if (!writeModels(count, folder)) {
    std::printf("%8ld  the models could not be written in %s\n", count, folder.c_str());
    return false;
  }
  std::string output = "instances_" + std::to_string(count);
  std::vector<std::string> args{(stage / "cadhost").string(), "+batchvdrw",
                                "+input=" + (folder / assemblyName(count)).string(),
                                "+output=" + (folder / output).string()};
  vexbench::RunFigures run = vexbench::runMeasured(args, folder);
  std::error_code ec;
  uintmax_t bytes = fs::file_size(folder / (output + ".vASM"), ec);
  if (ec) bytes = 0;
  std::printf(
      "%8ld  exit %d  wall %8.2f s  cpu %8.2f s  peak %8.1f MiB  file %7.1f MiB  "
      "%7.3f ms per instance\n",
      count, run.exitCode, run.wallSeconds, run.cpuSeconds, run.peakKiB / 1024.0, bytes / 1048576.0,
      1000.0 * run.wallSeconds / double(count));
  std::fflush(stdout);
  return run.exitCode == 0 && bytes > 0;
}

long countOf(const char* text) {
  char* end = nullptr;
  long count = std::strtol(text, &end, 10);
  return end && *end == '\0' && count >= 1 && count <= 10000000 ? count : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--write") == 0) {
    long count = argc == 4 ? countOf(argv[2]) : 0;
    if (!count) {
      std::fprintf(stderr, "usage: instanced_assembly_bench --write N FOLDER\n");
      return 2;
    }
    if (!writeModels(count, argv[3])) {
      std::fprintf(stderr, "instanced_assembly_bench: %s: the models could not be written\n",
                   argv[3]);
      return 1;
    }
    std::printf("%s\n", (fs::path(argv[3]) / assemblyName(count)).c_str());
    return 0;
  }
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i) {
    long count = countOf(argv[i]);
    if (!count) {
      std::fprintf(stderr, "instanced_assembly_bench: not a count of instances: %s\n", argv[i]);
      return 2;
    }
    counts.push_back(count);
  }
  if (counts.empty()) counts = {1000, 10000, 100000};
  const fs::path stage = vexbench::stageDir();  // before the bench folder is current
  fs::path folder = vexbench::makeBenchFolder("instanced_bench_");
  if (folder.empty()) return 1;
  std::printf("headless publish of an assembly of N instances of one part\n");
  bool ok = true;
  for (long count : counts) ok = report(count, folder, stage) && ok;
  fs::remove_all(folder);
  return ok ? 0 : 1;
}
