// VXEngine (publish to the viewer, help, update check) and VXHelp. The viewer is the program
// named by VEXTRA_VIEWER, started directly (posix_spawn, no shell) with the viewer file as its
// one argument.
#include "vexcore/VXEngine.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vex_control.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "api/SceneState.h"
#include "file/PathMap.h"
#include "vexcore/Logger.h"
#include "vexcore/VXHelp.h"
#include "vexcore/VXScene.h"

extern char** environ;

using vexcore::fail;
using vexcore::injectedOutcome;

namespace {

// The file-name part of a Windows or POSIX path, "scene" when it names none.
std::string viewerFileNameOf(const char* path) {
  std::string name = vexcore::fileNameOf(path ? path : "");
  return name.empty() || name == "." || name == ".." ? "scene" : name;
}

// Runs `program` with one argument and waits for it; its exit status, or -1 when it could not
// be started or did not exit normally.
int runViewer(const std::string& program, const std::string& file, std::string* error) {
  std::string arg0 = program, arg1 = file;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  int rc = program.find('/') == std::string::npos
               ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)
               : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    *error = "cannot start " + program + ": " + std::strerror(rc);
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *error = std::string("waiting for the viewer: ") + std::strerror(errno);
      return -1;
    }
  }
  if (!WIFEXITED(status)) {
    *error = program + " did not exit normally";
    return -1;
  }
  return WEXITSTATUS(status);
}

}  // namespace

VXEngine::VXEngine() = default;

VXEngine::~VXEngine() { removeTemporaryFiles(); }

void VXEngine::removeTemporaryFiles() {
  std::error_code ignored;
  for (const std::string& f : tempFiles_) std::filesystem::remove(f, ignored);
  for (const std::string& d : tempDirs_) std::filesystem::remove_all(d, ignored);
  tempFiles_.clear();
  tempDirs_.clear();
  lastFile_.clear();
}

OUTCOME VXEngine::publish(VXScene* scene, const ExportParams& params, const char* name) {
  const char* call = "VXEngine::publish";
  if (!scene) return fail(VX_BAD_ARGUMENT, call, "null scene");
  if (!name) return fail(VX_BAD_ARGUMENT, call, "null name");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  removeTemporaryFiles();

  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  std::string pattern = (tmp / "vexpub-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return fail(VX_IO_ERROR, call, "cannot make a temporary folder in " + tmp.string());
  tempDirs_.push_back(pattern);
  std::string file = pattern + "/" + viewerFileNameOf(name);
  tempFiles_.push_back(file);

  OUTCOME written = scene->serialize(file.c_str(), params);
  if (written != VX_SUCCESS) {
    removeTemporaryFiles();
    return written;
  }

  const char* viewer = std::getenv("VEXTRA_VIEWER");
  if (!viewer || !*viewer) {
    lastFile_ = file;
    std::string line = "VXEngine::publish: no viewer (VEXTRA_VIEWER) set; viewer file " + file;
    Logger::getLogger("vexcore")->info(line.c_str());
    // Without a viewer nobody sees the file, and it goes with the engine: say so where a
    // screenless host's user looks.
    std::fprintf(stderr,
                 "Vextra viewer: VEXTRA_VIEWER is not set, so %s is not shown; set it to a viewer "
                 "program to see the published model\n",
                 viewerFileNameOf(name).c_str());
    std::fflush(stderr);
    return VX_SUCCESS;
  }
  std::string error;
  int status = runViewer(viewer, file, &error);
  removeTemporaryFiles();
  if (status > 0) error = std::string(viewer) + " exited with " + std::to_string(status);
  if (status == 0) return VX_SUCCESS;
  // The viewer's own window would show why; without it the reason goes to standard error.
  std::fprintf(stderr, "Vextra viewer: %s\n", error.c_str());
  std::fflush(stderr);
  return fail(VX_FAILURE, call, error);
}

OUTCOME VXEngine::displayHelp() {
  const char* call = "VXEngine::displayHelp";
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  Logger::getLogger("vexcore")->info("VXEngine::displayHelp: viewer help shown");
  vexctl::uiRecord("viewer help");
  return VX_SUCCESS;
}

OUTCOME VXEngine::checkForUpdates(const char* product, const char* build, const char* caption,
                                  const char* upToDateText, const char* failureText) {
  const char* call = "VXEngine::checkForUpdates";
  if (!product || !build) return fail(VX_BAD_ARGUMENT, call, "null product or build");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  auto text = [](const char* t) { return std::string(t ? t : ""); };
  std::string line = std::string(call) + ": " + product + " " + build + " [" + text(caption) +
                     "] [" + text(upToDateText) + "] [" + text(failureText) + "]";
  Logger::getLogger("vexcore")->info(line.c_str());
  // No update service here: the release at hand is the newest known.
  vexctl::uiRecord("update check: " + text(caption) + ": " + text(upToDateText));
  return VX_SUCCESS;
}

bool VXHelp::displayFile(const char* path) {
  const char* call = "VXHelp::displayFile";
  if (!path || !*path) {
    fail(VX_BAD_ARGUMENT, call, "no path");
    return false;
  }
  int status = 0;
  if (vexctl::injected(call, &status)) return false;
  std::string posix;
  struct stat st {};
  if (!vexcore::mapPath(path, &posix) || ::stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    fail(VX_NOT_FOUND, call, std::string("no help file ") + path);
    return false;
  }
  std::string line = std::string(call) + ": " + path;
  Logger::getLogger("vexcore")->info(line.c_str());
  vexctl::uiRecord(std::string("help file: ") + path);
  return true;
}
