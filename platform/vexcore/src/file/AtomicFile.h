// Whole-file reading and the atomic replace of a viewer file: the bytes go to a temporary file in
// the target's folder, every write, fsync and close is checked, and only then is it renamed into
// place. On any failure the temporary file is removed and an existing target is left untouched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexcore::file {

// Writes `bytes` to the POSIX path `path` atomically. Refuses a target that is a folder or a
// read-only file (as Windows does). Returns false with a sentence naming the file in `error`.
// The temporary file is removed on every road but success, an exception's included; temporaries
// of the same target that no running write holds (a killed write's) are removed first.
// Failure injection (vex_control.h): "vexcore.open", "vexcore.write", "vexcore.fsync",
// "vexcore.close", "vexcore.rename"; the injected status is taken as the errno (0 gives ENOSPC).
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

// The same for a file made of segments written one after the other.
bool writeFileAtomically(const std::string& path, const std::vector<std::string_view>& segments,
                         std::string* error);

// Reads the whole POSIX file `path` into `bytes`. Returns false with a sentence in `error`.
bool readWholeFile(const std::string& path, std::string* bytes, std::string* error);

}  // namespace vexcore::file
