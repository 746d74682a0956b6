// The whole headless publish of a STEP part and of a generated part of at least 10^6 triangles:
// wall time and peak memory of the staged host running it, the triangles published, and the
// share of the time spent outside the host's meshing (the same meshing timed on its own).
//   headless_publish_bench [STEP file] [quality 1..100]
#include <ProArray.h>
#include <ProMdl.h>
#include <ProTessellation.h>
#include <fcntl.h>
#include <host/Session.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vexwin/paths.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BatchArguments.h"
#include "SaveVextra.h"
#include "part/TessellationLog.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A plate carrying a grid of spheres: each sphere is many small facets at a fine quality.
void writeGeneratedPart(const fs::path& file, int rows, int columns) {
  std::ofstream out(file);
  out << "{\n  \"type\": \"part\",\n  \"units\": {\"length\": \"mm\", \"mass\": \"kg\"},\n"
      << "  \"features\": [\n    {\"id\": 1, \"type\": \"protrusion\", \"name\": \"BASE\", "
      << "\"add\": {\"box\": {\"corner\": [0, 0, 0], \"size\": [" << columns * 10 << ", "
      << rows * 10 << ", 2]}}}";
  int id = 2;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      out << ",\n    {\"id\": " << id++ << ", \"type\": \"protrusion\", \"name\": \"BALL_" << id
          << "\", \"add\": {\"sphere\": {\"centre\": [" << c * 10 + 5 << ", " << r * 10 + 5
          << ", 6], \"radius\": 4}}}";
  out << "\n  ]\n}\n";
}

struct HostRunFigures {
  int exitCode = -1;
  double wallSeconds = 0;
  long peakKiB = 0;
};

// Runs a program from an argument vector, output to /dev/null; its time and peak memory.
HostRunFigures runMeasured(const std::vector<std::string>& args, const fs::path& cwd) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  HostRunFigures figures;
  auto start = Clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return figures;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  figures.wallSeconds = seconds(start);
  figures.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  figures.peakKiB = usage.ru_maxrss;
  return figures;
}

struct MeshFigures {
  double seconds = 0;
  long triangles = 0;
};

// In this process: publishes the model as the host would (to learn the meshing parameters the
// plug-in asks for), then loads it afresh and times the host's meshing alone.
MeshFigures meshAlone(const fs::path& model, const fs::path& folder, int quality) {
  auto& session = vexhost::Session::instance();
  vexhost::clearTessellationRequests();
  std::string argument = "+tessellation=" + std::to_string(quality);
  char* argv[] = {argument.data()};
  PublishOptions options;
  options.version = 300;
  options.reserved1 = options.reserved2 = 1;
  parseBatchArguments(1, argv, &options);
  std::string in = vexwin::toWindowsPath(model.string());
  std::string out = vexwin::toWindowsPath((folder / "in-process").string());
  MeshFigures figures;
  if (SAVE_VEXTRA(in.c_str(), out.c_str(), &options) != 0) return figures;
  std::vector<vexhost::TessellationRequest> requests = vexhost::tessellationRequests();
  std::string error;
  vexhost::Model* fresh = session.loadModel(model.string(), &error);
  if (!fresh) return figures;
  for (const auto& r : requests) {
    if (r.surfaceId != -1) continue;
    ProSurfaceTessellationData* data = nullptr;
    auto start = Clock::now();
    ProPartTessellate(static_cast<ProPart>(fresh->handle()), r.chord, r.angle,
                      r.quilts ? PRO_B_TRUE : PRO_B_FALSE, &data);
    figures.seconds += seconds(start);
    int count = 0;
    if (data) ProArraySizeGet(data, &count);
    for (int i = 0; i < count; ++i) figures.triangles += data[i].n_facets;
    ProPartTessellationFree(&data);
  }
  ProMdlErase(fresh->handle());
  return figures;
}

void report(const char* name, const fs::path& model, const fs::path& folder, int quality) {
  fs::path stage = std::getenv("VEXTRA_STAGE") ? std::getenv("VEXTRA_STAGE") : "build/stage";
  std::vector<std::string> args{(stage / "cadhost").string(), "+batchvdrw",
                                "+input=" + model.string(), "+output=" + (folder / name).string(),
                                "+tessellation=" + std::to_string(quality)};
  HostRunFigures host = runMeasured(args, folder);
  MeshFigures mesh = meshAlone(model, folder, quality);
  uintmax_t bytes = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(name, 0) == 0) bytes = e.file_size();
  std::printf(
      "%-10s exit %d  wall %7.2f s  peak %7.1f MiB  triangles %9ld  file %7.1f MiB  "
      "meshing %6.2f s  outside meshing %5.1f %%\n",
      name, host.exitCode, host.wallSeconds, host.peakKiB / 1024.0, mesh.triangles,
      bytes / 1048576.0, mesh.seconds,
      host.wallSeconds > 0 ? 100.0 * (host.wallSeconds - mesh.seconds) / host.wallSeconds : 0.0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path source = std::getenv("VEXTRA_SOURCE") ? std::getenv("VEXTRA_SOURCE") : ".";
  fs::path step =
      argc > 1 ? fs::path(argv[1])
               : source / ".." / "shared" / "data" / "step" / "face_recognition_sample_part.stp";
  int quality = argc > 2 ? std::atoi(argv[2]) : 100;
  fs::path folder = fs::temp_directory_path() / ("headless_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // The plug-in keeps its crash list in the current folder.
  if (chdir(folder.c_str()) != 0) return 1;
  setenv("VEXTRA_REGISTRY", (folder / "registry.json").c_str(), 1);
  vexhost::Session::instance().setPlugin("", "");
  fs::path generated = folder / "spheres.prt";
  writeGeneratedPart(generated, 10, 12);
  std::printf(
      "headless publish at +tessellation=%d (host wall time and peak memory; meshing "
      "timed alone in the bench process)\n",
      quality);
  if (fs::exists(step))
    report("step", fs::absolute(step), folder, quality);
  else
    std::printf("no STEP file at %s\n", step.c_str());
  report("generated", generated, folder, quality);
  fs::remove_all(folder);
  return 0;
}
