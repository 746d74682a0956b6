// The writer's shared context and its emitters, one per glTF object, in the order the driver
// (ViewerFileWriter.cpp) runs them: images and textures, meshes with their materials, nodes,
// scenes, animations, and last the VEXTRA_scene extension, which points into all of them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "file/BufferBuilder.h"
#include "file/SceneJson.h"
#include "file/ViewClip.h"
#include "model/SceneModel.h"

namespace vexcore::file {

inline constexpr const char* kExtension = "VEXTRA_scene";
inline constexpr const char* kUnlit = "KHR_materials_unlit";
inline constexpr const char* kTextureTransform = "KHR_texture_transform";

struct WriteContext {
  explicit WriteContext(const model::Scene& s) : scene(s) {}

  const model::Scene& scene;
  BufferBuilder buffer;
  Json nodes = Json::array(), meshes = Json::array(), materials = Json::array();
  Json textures = Json::array(), samplers = Json::array(), images = Json::array();
  Json animations = Json::array(), scenes = Json::array();
  bool usesUnlit = false;
  bool usesTextureTransform = false;

  // Deduplication keys (the JSON text of the object) to glTF indices.
  std::map<std::string, int> materialByKey, meshByKey, samplerByKey;
  std::map<int, int> imageByView;

  // Per scene object: its glTF counterpart (-1: none).
  std::vector<int> textureOf;                 // model texture -> glTF texture
  std::vector<int> previewImageOf;            // configuration -> glTF image
  std::vector<int> stampImageOf;              // stamp -> glTF image
  std::vector<int> meshOf;                    // body -> glTF mesh
  std::vector<bool> sheetContent;             // body -> 2D content of a drawing sheet or view
  std::vector<Json> bodyFaces, bodyEdges;     // body -> its faces and edges for the extension
  std::vector<int> sceneOf;                   // configuration -> glTF scene
  std::vector<std::vector<int>> animationOf;  // configuration, animation -> glTF animation
};

// Refuses a scene whose references point nowhere or whose node tree is no forest.
void checkSceneStructure(const model::Scene& scene);

void writeImagesAndTextures(WriteContext* ctx);  // images, samplers, textures
void writeMeshes(WriteContext* ctx);             // meshes and their materials
void writeNodes(WriteContext* ctx);              // nodes: scene nodes first, then helpers
// A mesh of body `body` (written by writeMeshes) cut to a view's clip, or -1 when nothing of it
// is inside.
int writeClippedMesh(WriteContext* ctx, model::Index body, const ClipPlanes& clip);
void writeScenes(WriteContext* ctx);             // configurations, then drawing sheets
void writeAnimations(WriteContext* ctx);         // explode frames
Json writeSceneExtension(const WriteContext& ctx);

// The node extension (kind, exact transform, appearance ...) of scene node `index`.
Json writeNodeExtension(const WriteContext& ctx, int index);

}  // namespace vexcore::file
