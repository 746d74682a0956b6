// VXEngine: hands a scene to the viewer, shows the viewer's help and checks for updates.
#pragma once

#include <string>
#include <vector>

#include "vexcore/ExportParams.h"
#include "vexcore/Outcome.h"

class VXScene;

class VXEngine {
 public:
  VXEngine();
  ~VXEngine();  // removes the temporary files that publish left for this engine
  VXEngine(const VXEngine&) = delete;
  VXEngine& operator=(const VXEngine&) = delete;

  // Writes the scene to a temporary viewer file named after `name`'s file name (in a private
  // folder under TMPDIR) and starts the program named by VEXTRA_VIEWER with that file as its one
  // argument, waiting for it to end; the file is removed then. VX_SUCCESS when the file was
  // written and the viewer exited with 0. Without VEXTRA_VIEWER the path is logged and the file
  // stays until the engine is destroyed.
  OUTCOME publish(VXScene* scene, const ExportParams& params, const char* name);
  // Shows the viewer's help (recorded; the stand-in has no help window).
  OUTCOME displayHelp();
  // Checks for a newer release of `product` than `build`. The stand-in has no update service:
  // it records the request and shows `upToDateText` (the release is the newest it knows).
  OUTCOME checkForUpdates(const char* product, const char* build, const char* caption,
                          const char* upToDateText, const char* failureText);

  // The temporary file of the last publish ("" when none is kept).
  const std::string& getLastFile() const { return lastFile_; }

 private:
  void removeTemporaryFiles();
  std::vector<std::string> tempFiles_;
  std::vector<std::string> tempDirs_;
  std::string lastFile_;
};
