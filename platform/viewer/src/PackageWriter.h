// Writing packages of a viewer file: a `.zip` with the file as its one entry (libzip), or a
// self-viewing program (the stub, the file, the trailer; mode 0755). Both are written to a new
// file in the target's folder and renamed over the target, so a failed write leaves the old one;
// the temporaries that killed saves left in that folder are removed first.
#pragma once

#include <string>

namespace vexview {

// `folder`, `target` are POSIX paths; the file goes in under `name`, its bytes unchanged.
// False with *error naming the step that failed; nothing is left behind then.
bool writeZipPackage(const std::string& target, const std::string& name, const std::string& bytes,
                     std::string* error);
bool writeSelfViewingPackage(const std::string& target, const std::string& stub,
                             const std::string& name, const std::string& bytes,
                             std::string* error);

}  // namespace vexview
