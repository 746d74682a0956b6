// The host's record of drawings made from templates: each ProDrawingFromTmpltCreate call with
// what it was given, the working directory then, and its status. No kernel types, so cadhost
// can print it.
#pragma once

#include <string>
#include <vector>

namespace vexhost {

struct DrawingCreation {
  std::wstring name;          // the new drawing's
  std::wstring templateName;  // as given
  std::wstring solid;         // "plate.PRT"
  std::string workingDirectory;
  int status = 0;
  std::string fault;  // why the host refused it (-57), else empty
};

// In call order since the start or the last clear (tests clear it with the session).
std::vector<DrawingCreation>& drawingCreations();

// Lines ending in '\n' for cadhost --summary; empty without creations.
std::string drawingCreationsSummary();

}  // namespace vexhost
