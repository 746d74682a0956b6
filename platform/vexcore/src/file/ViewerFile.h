// Writing and reading a viewer file: the scene as glTF 2.0 binary (GLB) with the VEXTRA_scene
// extension, sealed whole when a password is given. The mapping is in platform/vexcore/README.md.
#pragma once

#include <string>

namespace vexcore::model {
struct Scene;
}

namespace vexcore::file {

// Writes `scene` to `path` (Windows form "Z:\..." or POSIX). An empty `password` writes a plain
// GLB; any other seals the file (the password itself is never stored). The file is written to a
// temporary sibling and renamed into place, so a failed write leaves an existing file untouched
// and no temporary file behind. Non-finite numbers and inconsistent geometry (an index past the
// vertices) are refused. Returns false with a sentence naming the fault in `error`.
bool writeViewerFile(const model::Scene& scene, const std::string& path,
                     const std::string& password, std::string* error);

// Reads a viewer file into `scene` (replacing its contents). A sealed file needs its password;
// a missing or wrong password, a truncated or damaged file give false and a clear sentence in
// `error`, never a crash. The file is never trusted: every index and count is checked.
bool readViewerFile(const std::string& path, const std::string& password, model::Scene* scene,
                    std::string* error);

// The same on bytes in memory (no file, no path mapping): the GLB or sealed container.
bool encodeViewerFile(const model::Scene& scene, const std::string& password, std::string* bytes,
                      std::string* error);
bool decodeViewerFile(const std::string& bytes, const std::string& password, model::Scene* scene,
                      std::string* error);

}  // namespace vexcore::file
