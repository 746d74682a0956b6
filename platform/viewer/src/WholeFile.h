// A file read whole into memory with one read of its size, rather than piece by piece into a
// buffer that grows: the viewer file a package is made of, and the package program.
#pragma once

#include <string>

namespace vexview {

enum class WholeFileRead { kRead, kNotOpened, kFailed };

// The file's bytes in *bytes. kNotOpened when it cannot be opened, kFailed when a read fails.
WholeFileRead readWholeFile(const std::string& path, std::string* bytes);

}  // namespace vexview
