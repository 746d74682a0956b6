// A viewer file packaged as a .zip, side by side: the staged converter VexWrap.exe (at time scale
// 0, so its closing pause costs nothing) against Info-ZIP's `zip -6` on the same file, each run
// RUNS times in pairs; the medians of wall and CPU time, peak memory, the package sizes and the
// ratios. The stage is VEXTRA_STAGE or the one beside this program; `zip` on the PATH (left out,
// with a note, when missing). The generated file is written by a child run of this program, so
// that this process stays small: each child starts as a copy of it.
//   package_zip_bench [VIEWER-FILE] [RUNS]   (default: a generated viewer file of 1,000,000
//   triangles, about 12 MB; 5 runs)
//   package_zip_bench --write FILE   (writes that generated viewer file)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "file/ViewerFile.h"
#include "tiled_scene.h"

namespace {

namespace fs = std::filesystem;

using vexbench::median;

// The program of that name in a folder of the PATH; empty when there is none.
fs::path onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t from = 0; from <= folders.size();) {
    size_t to = folders.find(':', from);
    if (to == std::string::npos) to = folders.size();
    fs::path candidate = fs::path(folders.substr(from, to - from)) / name;
    if (to > from && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return {};
}

struct Figures {
  std::vector<double> wall, cpu, peakMiB;
  double bytes = 0;
};

int writeGenerated(const char* file) {
  std::string error;
  if (vexcore::file::writeViewerFile(vexbench::tiledScene(1000000), file, "", &error)) return 0;
  std::fprintf(stderr, "package_zip_bench: the viewer file cannot be written: %s\n",
               error.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write") return writeGenerated(argv[2]);
  if (argc > 3 || (argc > 1 && !*argv[1])) {
    std::fprintf(stderr, "usage: package_zip_bench [VIEWER-FILE] [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const fs::path stage = vexbench::stageDir();
  const fs::path converter = stage / "VexWrap.exe";
  const fs::path given = argc > 1 ? fs::absolute(argv[1]) : fs::path();
  if (runs < 1 || !fs::exists(converter) || (!given.empty() && !fs::is_regular_file(given))) {
    std::fprintf(stderr, "package_zip_bench: %s\n",
                 runs < 1                 ? "RUNS must be 1 or more"
                 : !fs::exists(converter) ? ("no converter at " + converter.string()).c_str()
                                          : (given.string() + ": no such file").c_str());
    return 2;
  }
  setenv("VEXTRA_TIME_SCALE", "0", 1);
  const fs::path folder = vexbench::makeBenchFolder("package_zip_bench_");
  if (folder.empty()) return 2;
  fs::path source = folder / "source.vPRT";
  if (!given.empty()) {
    fs::copy_file(given, source);
  } else if (vexbench::runMeasured({fs::canonical("/proc/self/exe").string(), "--write",
                                    source.string()},
                                   folder)
                 .exitCode != 0) {
    return 1;
  }
  const fs::path zip = onPath("zip");
  if (zip.empty())
    std::printf("no zip on the PATH (Debian package zip): the converter is timed alone\n");

  // The converter deletes its input: each run works on a fresh copy, named as the viewer file.
  const fs::path input = folder / "model.vPRT";
  const fs::path ours = folder / "ours.zip", peer = folder / "peer.zip";
  // One run on a fresh copy of the viewer file; false, and said, when it fails.
  auto timed = [&](const std::vector<std::string>& args, const fs::path& package, const char* name,
                   Figures* into) {
    fs::copy_file(source, input, fs::copy_options::overwrite_existing);
    fs::remove(package);  // zip adds to an archive that is there
    vexbench::RunFigures r = vexbench::runMeasured(args, folder);
    if (r.exitCode != 0 || !fs::exists(package)) {
      std::fprintf(stderr, "package_zip_bench: %s failed (exit %d)\n", name, r.exitCode);
      return false;
    }
    into->wall.push_back(r.wallSeconds);
    into->cpu.push_back(r.cpuSeconds);
    into->peakMiB.push_back(r.peakKiB / 1024.0);
    into->bytes = double(fs::file_size(package));
    return true;
  };
  Figures wrap, info;
  bool failed = false;
  for (int run = 0; run < runs && !failed; ++run) {
    // The writer's command line: argument 1 is the input with one character more.
    failed = !timed({converter.string(), "Z:" + input.string() + "\"", "Z:" + ours.string()}, ours,
                    "the converter", &wrap) ||
             (!zip.empty() && !timed({zip.string(), "-q", "-6", peer.filename().string(),
                                      input.filename().string()},
                                     peer, "zip -6", &info));
  }
  const double inputBytes = double(fs::file_size(source));
  fs::remove_all(folder);
  if (failed) return 1;

  std::printf("viewer file of %.2f MB, median of %d runs (seconds)\n", inputBytes / 1e6, runs);
  std::printf("  VexWrap .zip  wall %7.3f  cpu %7.3f  peak %7.1f MiB  package %.3f MB\n",
              median(wrap.wall), median(wrap.cpu), median(wrap.peakMiB), wrap.bytes / 1e6);
  if (zip.empty()) return 0;
  std::printf("  zip -6        wall %7.3f  cpu %7.3f  peak %7.1f MiB  package %.3f MB\n",
              median(info.wall), median(info.cpu), median(info.peakMiB), info.bytes / 1e6);
  std::vector<double> wallRatio, cpuRatio;
  for (size_t i = 0; i < wrap.wall.size(); ++i) {
    wallRatio.push_back(wrap.wall[i] / info.wall[i]);
    cpuRatio.push_back(wrap.cpu[i] / info.cpu[i]);
  }
  std::printf(
      "  VexWrap / zip -6: wall %.2fx, cpu %.2fx (medians of the paired ratios), size "
      "%+.2f %%; VexWrap's peak %.2fx the viewer file\n",
      median(wallRatio), median(cpuRatio), 100.0 * (wrap.bytes / info.bytes - 1),
      median(wrap.peakMiB) * 1048576.0 / inputBytes);
  return 0;
}
