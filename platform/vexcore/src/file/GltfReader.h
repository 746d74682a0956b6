// The reader's parts: the structural check of the glTF JSON against the binary chunk (run before
// tinygltf sees the file, which trusts offsets), typed reads of accessors with every bound checked,
// and the rebuilding of the scene from the glTF objects and the VEXTRA_scene extension.
#pragma once

#include <string>
#include <vector>

#include "file/SceneJson.h"
#include "model/SceneModel.h"

namespace tinygltf {
class Model;
}

namespace vexcore::file {

// Throws FormatError when a buffer, buffer view, accessor or image points outside the data.
void checkGltfBounds(const Json& root, std::size_t binSize);

// Accessor reads; throw FormatError for a wrong type or a range outside the buffer.
std::vector<float> readFloatAccessor(const tinygltf::Model& gltf, int accessor, int width,
                                     const std::string& where);
std::vector<std::uint32_t> readIndexAccessor(const tinygltf::Model& gltf, int accessor,
                                             const std::string& where);

// Rebuilds the scene. `root` is the parsed JSON (for the extension); `gltf` the loaded glTF.
// Throws FormatError for anything a viewer file cannot hold.
void readScene(const Json& root, const tinygltf::Model& gltf, model::Scene* scene);

}  // namespace vexcore::file
