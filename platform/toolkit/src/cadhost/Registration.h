// The host's registration file of a plug-in ("protk.dat"): where the plug-in library and its
// text folder are. Format in platform/toolkit/README.md.
#pragma once

#include <string>

namespace vexhost {

struct Registration {
  std::string name;
  std::string execFile;    // absolute POSIX path of the plug-in library
  std::string textFolder;  // absolute POSIX path of the text folder (may be empty)
};

// Reads the file; relative paths are taken against the file's folder. False with *error
// ("file:line: reason") when the file is missing or malformed.
bool readRegistration(const std::string& path, Registration* out, std::string* error);

}  // namespace vexhost
