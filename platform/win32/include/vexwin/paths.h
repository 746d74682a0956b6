// Windows paths and their POSIX files, for the other stand-ins (system code uses the Windows
// calls instead). The rules are in platform/win32/README.md ("Paths").
#pragma once

#include <windows.h>

#include <string>

namespace vexwin {

// Maps a Windows path (absolute, drive-relative or relative to the process's current
// directory) to the POSIX path of the file it names. A component that does not exist as written
// is looked up case-insensitively. Returns false and sets *error (if given) to the Windows error:
// ERROR_PATH_NOT_FOUND for an empty, drive-less absolute or UNC path or an unmapped drive,
// ERROR_INVALID_NAME for a name with a character Windows forbids.
bool toPosixPath(const std::string& windowsPath, std::string* posix, DWORD* error);

// The absolute Windows form of a POSIX path ("Z:\..." unless it lies in a mapped drive's
// folder); a relative path is taken against the POSIX working directory, which is the
// process's current directory (SetCurrentDirectoryA changes both).
std::string toWindowsPath(const std::string& posixPath);

// The absolute, normalised Windows form of a Windows path, without touching the disk: drive
// letter upper case, separators '\', "." and ".." resolved. False as for toPosixPath.
bool fullWindowsPath(const std::string& windowsPath, std::string* full, DWORD* error);

// The Windows error for an errno value.
DWORD errorFromErrno(int err);

}  // namespace vexwin
