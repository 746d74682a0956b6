// Measured child processes and the host's own reading and meshing, for the publish benchmarks.
#include "bench_support.h"

#include <ProArray.h>
#include <ProMdl.h>
#include <ProTessellation.h>
#include <fcntl.h>
#include <host/Session.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vexwin/paths.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "BatchArguments.h"
#include "SaveVextra.h"
#include "assembly/AssemblyModel.h"
#include "part/PartModel.h"
#include "part/TessellationLog.h"

extern char** environ;

namespace vexbench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Elapsed time on the steady clock, so changes to the system clock during a run do not skew it.
double seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The part occurrences of an assembly, depth first in component order.
void partOccurrences(const vexhost::AssemblyModel& assembly,
                     std::vector<vexhost::PartModel*>* out) {
  for (const vexhost::AssemblyComponent& c : assembly.components) {
    // A component whose feature is present but not active is skipped with everything beneath it; a
    // component without a feature is always followed.
    if (c.feature && c.feature->status != vexhost::kFeatureActive) continue;
    if (auto* sub = dynamic_cast<vexhost::AssemblyModel*>(c.model))
      partOccurrences(*sub, out);
    else if (auto* p = dynamic_cast<vexhost::PartModel*>(c.model))
      out->push_back(p);
  }
}

HostFigures hostAloneInProcess(const fs::path& model, int quality) {
  auto& session = vexhost::Session::instance();
  session.setPlugin("", "");
  // Cleared before the publish so that the requests read afterwards come from this publish alone.
  vexhost::clearTessellationRequests();
  std::string argument = "+tessellation=" + std::to_string(quality);
  char* argv[] = {argument.data()};
  PublishOptions options;
  options.version = 300;
  options.reserved1 = options.reserved2 = 1;
  // The quality travels as the single batch argument, just as the host's command line would pass
  // it.
  parseBatchArguments(1, argv, &options);
  std::string in = vexwin::toWindowsPath(model.string());
  std::string out = vexwin::toWindowsPath((fs::current_path() / "in-process").string());
  HostFigures figures;
  // A failed publish returns the figures untouched, ok false and every number zero.
  if (SAVE_VEXTRA(in.c_str(), out.c_str(), &options) != 0) return figures;
  std::vector<vexhost::TessellationRequest> requests = vexhost::tessellationRequests();
  std::string error;
  double start = processCpuSeconds();
  vexhost::Model* fresh = session.loadModel(model.string(), &error);
  figures.readSeconds = processCpuSeconds() - start;
  // Only a model that resolves to a part goes on to meshing; otherwise the read time comes back
  // with ok still false.
  vexhost::PartModel* part = fresh ? vexhost::partOf(fresh->handle()) : nullptr;
  if (!part) return figures;
  figures.metresPerUnit = part->geometry->lengthUnit.siFactor;
  // The publish meshes each part model once, where the component tree first shows it; every
  // occurrence of the model shows that mesh, so its triangles count once per occurrence.
  std::vector<vexhost::PartModel*> occurrences;
  if (auto* assembly = vexhost::assemblyOf(fresh->handle()))
    partOccurrences(*assembly, &occurrences);
  else
    occurrences.push_back(part);
  std::vector<vexhost::PartModel*> meshed;
  std::map<vexhost::PartModel*, long> shown;
  for (vexhost::PartModel* p : occurrences)
    if (shown[p]++ == 0) meshed.push_back(p);
  size_t next = 0;
  for (const auto& r : requests) {
    // Only whole-part requests (surfaceId -1) are paired, in order, with the meshed parts;
    // requests beyond the last part are ignored.
    if (r.surfaceId != -1) continue;
    if (next == meshed.size()) break;
    vexhost::PartModel* target = meshed[next++];
    // Overwritten on every match, so the figures keep the chord and angle of the last part meshed.
    figures.chord = r.chord;
    figures.angle = r.angle;
    figures.ok = true;
    ProSurfaceTessellationData* data = nullptr;
    start = processCpuSeconds();
    ProPartTessellate(static_cast<ProPart>(target->handle()), r.chord, r.angle,
                      r.quilts ? PRO_B_TRUE : PRO_B_FALSE, &data);
    figures.meshSeconds += processCpuSeconds() - start;
    int count = 0;
    if (data) ProArraySizeGet(data, &count);
    // Facets are weighted by the number of occurrences: 100 facets on a part shown twice add 200
    // triangles.
    for (int i = 0; i < count; ++i) figures.triangles += data[i].n_facets * shown[target];
    ProPartTessellationFree(&data);
  }
  ProMdlErase(fresh->handle());
  return figures;
}

}  // namespace

fs::path stageDir() {
  const char* named = std::getenv("VEXTRA_STAGE");
  // Without VEXTRA_STAGE, the folder two levels above the running executable, plus "stage".
  return named ? fs::absolute(named)
               : fs::canonical("/proc/self/exe").parent_path().parent_path() / "stage";
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Taken by value, so the sort leaves the caller's vector as it was: {3, 1, 2, 4} sorts to 1, 2,
  // 3, 4 and gives (2 + 3) / 2 = 2.5.
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

fs::path makeBenchFolder(const std::string& prefix) {
  // The process id in the name keeps concurrent runs out of each other's folders.
  fs::path folder = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || chdir(folder.c_str()) != 0) return {};
  // Set in this process's environment, so every child started by runMeasured inherits it through
  // fork and execv.
  setenv("VEXTRA_REGISTRY", (folder / "registry.json").c_str(), 1);
  return folder;
}

RunFigures runMeasured(const std::vector<std::string>& args, const fs::path& cwd,
                       const fs::path& output) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // The pointers point into args, which outlives the exec; execv needs the closing null.
  argv.push_back(nullptr);
  const char* outputPath = output.empty() ? "/dev/null" : output.c_str();
  // /dev/null is opened as it is, while an output file is created or truncated.
  const int outputFlags = output.empty() ? O_WRONLY : O_WRONLY | O_CREAT | O_TRUNC;
  RunFigures figures;
  auto start = Clock::now();
  // A fork rather than a spawn: a spawned child shares this process's memory until it runs the
  // program, and its peak would never read below this process's own.
  pid_t pid = fork();
  if (pid < 0) return figures;
  if (pid == 0) {
    // Any setup failure in the child exits with 127, which the parent reports as the exit code;
    // _exit keeps the parent's copied stdio buffers from being flushed twice.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    int fd = open(outputPath, outputFlags, 0644);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
    if (fd != 1) close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // Retried when a signal interrupts the wait, so the usage is always the child's final one.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  figures.wallSeconds = seconds(start);
  // A child ended by a signal reports -1.
  figures.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  figures.peakKiB = usage.ru_maxrss;
  figures.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return figures;
}

std::vector<double> readFigures(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  const std::string marker = kFiguresMarker;
  while (std::getline(in, line))
    if (line.rfind(marker, 0) == 0) last = line.substr(marker.size());
  std::vector<double> out;
  std::istringstream numbers(last);
  // Reading stops at the first token that is not a number.
  for (double d; numbers >> d;) out.push_back(d);
  return out;
}

HostFigures measureHostAlone(const fs::path& model, const fs::path& folder, int quality) {
  fs::path output = folder / "host-alone.txt";
  RunFigures run = runMeasured(
      {fs::canonical("/proc/self/exe").string(), "--host", model.string(), std::to_string(quality)},
      folder, output);
  std::vector<double> v = readFigures(output);
  HostFigures figures;
  // Exactly six numbers are expected, in the order runHostAlone prints them.
  if (run.exitCode != 0 || v.size() != 6) return figures;
  // ok, chord, angle, metres per unit, read and mesh seconds, then triangles, which is printed as
  // an integer.
  figures = {true, v[0], v[1], v[2], v[3], v[4], long(v[5])};
  return figures;
}

bool runHostAlone(int argc, char** argv, int* exitCode) {
  if (argc != 4 || std::string(argv[1]) != "--host") return false;
  HostFigures f = hostAloneInProcess(argv[2], std::atoi(argv[3]));
  // %.17g prints enough digits for each double to read back unchanged.
  std::printf("%s %.17g %.17g %.17g %.6f %.6f %ld\n", kFiguresMarker, f.chord, f.angle,
              f.metresPerUnit, f.readSeconds, f.meshSeconds, f.triangles);
  *exitCode = f.ok ? 0 : 1;
  return true;
}

void writeFourViewDrawing(const std::filesystem::path& file, const std::string& model) {
  std::ofstream out(file);
  std::string name = std::filesystem::path(model).stem().string();
  out << "{\"type\": \"drawing\", \"models\": [\"" << model << "\"], \"sheets\": [{\"size\": "
      << "[1189, 841], \"views\": [";
  for (int i = 0; i < 4; ++i)
    out << (i ? ", " : "") << "{\"name\": \"V" << i << "\", \"model\": \"" << name
        << "\", \"orientation\": \"" << kFourViews[i] << "\", \"scale\": 1, \"place\": ["
        << 300 + 500 * (i % 2) << ", " << 200 + 400 * (i / 2) << "], \"hidden_lines\": \"dashed\"}";
  out << "]}]}\n";
}

}  // namespace vexbench
