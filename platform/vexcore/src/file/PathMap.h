// Paths given to the scene library: Windows form ("Z:\tmp\a.bmp", mapped by the win32 stand-in)
// or POSIX ("/tmp/a.bmp", taken as it is).
#pragma once

#include <string>

namespace vexcore {

// The POSIX path of `path`; false for a path that names no place (empty, unmapped drive,
// forbidden characters).
bool mapPath(const std::string& path, std::string* posix);

// The file-name part of a Windows or POSIX path (no folder, no drive).
std::string fileNameOf(const std::string& path);

}  // namespace vexcore
