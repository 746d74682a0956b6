// Shared by the headless publish benchmarks: a program run from an argument vector with its wall
// time and peak memory, and the host's own reading and meshing of a model at the chord and angle
// the plug-in asks for, measured in a child process of the benchmark itself.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vexbench {

// Makes a fresh folder under the temporary folder (named by the prefix and this process), makes
// it the current folder (the plug-in keeps its crash list there) and the registry's home. Empty
// on failure.
std::filesystem::path makeBenchFolder(const std::string& prefix);

// The stage the benchmarks run: VEXTRA_STAGE when set, else the stage of the build this program
// belongs to (build/<dir>/bench/../stage); absolute either way, since the programs run in their
// own folders.
std::filesystem::path stageDir();

// The median of the figures of several runs (0 when there are none).
double median(std::vector<double> v);

struct RunFigures {
  int exitCode = -1;
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user and system time: less disturbed by other work on the machine
  long peakKiB = 0;
};

// Runs args[0] (a path, no shell) in `cwd` with standard output to `output` (/dev/null when
// empty) and waits for it. The peak memory is the child's own, but for this process's private
// memory at the fork: a child starts as a copy of it.
RunFigures runMeasured(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                       const std::filesystem::path& output = {});

struct HostFigures {
  bool ok = false;
  double chord = 0, angle = 0;  // the plug-in's whole-part request, model units and radians
  double metresPerUnit = 0;     // the model's length unit
  double readSeconds = 0;       // the host loading the model (CPU time)
  double meshSeconds = 0;       // the host meshing it at the request (CPU time)
  long triangles = 0;
};

// The CPU time this process has used so far: phases timed with it are less disturbed by other
// work on the machine than by a clock on the wall.
double processCpuSeconds();

// Runs this program again as "PROGRAM --host MODEL QUALITY" in `folder`: it publishes the model
// in process as the host's command line would (to learn the meshing request), then loads it
// afresh and times the host's reading and meshing alone.
HostFigures measureHostAlone(const std::filesystem::path& model,
                             const std::filesystem::path& folder, int quality);

// The "--host" run itself: true (and *exitCode set) when the arguments ask for it.
bool runHostAlone(int argc, char** argv, int* exitCode);

// The line a figures-printing child marks its figures with, and its reader: the numbers after
// the marker on the last line that starts with it.
constexpr const char* kFiguresMarker = "figures:";
std::vector<double> readFigures(const std::filesystem::path& file);

// The drawing benchmarks' sheet: four views of `model` (a file beside it), in the order of
// kFourViews, hidden lines dashed.
constexpr const char* kFourViews[] = {"front", "top", "right", "iso"};
void writeFourViewDrawing(const std::filesystem::path& file, const std::string& model);

}  // namespace vexbench
