// The writer's shared context and its emitters, one per glTF object, in the order the driver
// (ViewerFileWriter.cpp) runs them: images and textures, meshes with their materials, nodes,
// scenes, animations, and last the VEXTRA_scene extension, which points into all of them.
#pragma once

#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "file/BufferBuilder.h"
#include "file/JsonText.h"
#include "file/SceneJson.h"
#include "file/ViewClip.h"
#include "model/SceneModel.h"

namespace vexcore::file {

inline constexpr const char* kExtension = "VEXTRA_scene";
inline constexpr const char* kUnlit = "KHR_materials_unlit";
inline constexpr const char* kTextureTransform = "KHR_texture_transform";

// A body's primitives as written once: faces without their materials (those depend on the part
// that draws the body), edges complete.
struct BodyPrimitives {
  Json primitives = Json::array();
  std::vector<int> faceOf;  // primitive -> its face, -1 for an edge
  std::vector<bool> open;   // face -> it borders an opening of the body's surface
};

// The appearance a body's faces inherit in one of its meshes (null: none).
struct MeshLook {
  const model::Appearance* inherited = nullptr;
  bool overrides = false;
};

struct WriteContext {
  explicit WriteContext(const model::Scene& s) : scene(s) {}

  const model::Scene& scene;
  BufferBuilder buffer;
  // GlTF nodes as text: the scene's nodes (node i is scene node i), then the helper nodes.
  JsonArrayText sceneNodes, helperNodes;
  Json meshes = Json::array(), materials = Json::array();
  Json textures = Json::array(), samplers = Json::array(), images = Json::array();
  JsonArrayText animations;
  Json scenes = Json::array();
  bool usesUnlit = false;
  bool usesTextureTransform = false;

  // Deduplication keys (the JSON text of the object) to glTF indices.
  std::map<std::string, int> materialByKey, meshByKey, samplerByKey;
  std::map<int, int> imageByView;

  // Per scene object: its glTF counterpart (-1: none).
  std::vector<int> textureOf;                 // model texture -> glTF texture
  std::vector<int> previewImageOf;            // configuration -> glTF image
  std::vector<int> stampImageOf;              // stamp -> glTF image
  std::vector<int> meshOf;                    // body -> the glTF mesh the extension names
  std::vector<MeshLook> meshLookOf;           // body -> what that mesh's faces inherit
  std::vector<BodyPrimitives> bodyPrimitives;  // body -> its primitives
  std::map<std::pair<int, std::string>, int> meshOfContext;  // body, inherited look -> mesh
  std::vector<int> appearanceFrom;            // node -> nearest node with an appearance, or -1
  std::vector<bool> sheetContent;             // body -> 2D content of a drawing sheet or view
  std::vector<Json> bodyFaces, bodyEdges;     // body -> its faces and edges for the extension
  std::vector<int> sceneOf;                   // configuration -> glTF scene
  std::vector<std::vector<int>> animationOf;  // configuration, animation -> glTF animation
};

// Refuses a scene whose references point nowhere or whose node tree is no forest.
void checkSceneStructure(const model::Scene& scene);

void writeImagesAndTextures(WriteContext* ctx);  // images, samplers, textures
void writeMeshes(WriteContext* ctx);             // meshes and their materials

// The mesh drawing `body` in a part whose appearance is `inherited` (null: none): faces without
// an appearance of their own take it, all faces when it `overrides`. -1 when nothing is drawn.
int meshForBody(WriteContext* ctx, model::Index body, const model::Appearance* inherited,
                bool overrides, const std::string& inheritedWhere);
// A mesh of body `body` cut to a view's clip, its faces in the materials they have in `cutFrom`
// (the body's mesh meshForBody gave for the look it is drawn in), or -1 when nothing of it is
// inside.
int writeClippedMesh(WriteContext* ctx, model::Index body, const ClipPlanes& clip, int cutFrom);

// After nodes and scenes: a mesh for each body drawn nowhere, and the faces of each body's mesh
// that show an appearance not their own marked for the extension.
void finishBodyMeshes(WriteContext* ctx);

// Materials (GltfMaterials.cpp). A face's material: its colour from `appearance` (null: the
// host's default colour, with no appearance kept for our reader), its texture, its sides.
int writeFaceMaterial(WriteContext* ctx, const model::Face& face,
                      const model::Appearance* appearance, bool doubleSided,
                      const std::string& where);
// The faces of `body` that touch an edge only one triangle of the body has.
std::vector<bool> facesOnOpenBoundary(const model::Body& body);
// The glTF texture a face shows, or -1 (no texture coordinates, no such texture, or one without
// an image).
int textureForFace(const WriteContext& ctx, const model::Face& face);
// A colour value of the host (sRGB, 0..1) in glTF's linear space.
float srgbToLinear(float value);
// The index of `item` in `list`, appended the first time `key` is seen (GltfMeshes.cpp).
int dedupe(std::map<std::string, int>* byKey, Json* list, Json item, const std::string& key);
void writeNodes(WriteContext* ctx);              // nodes: scene nodes first, then helpers
void writeScenes(WriteContext* ctx);             // configurations, then drawing sheets
void writeAnimations(WriteContext* ctx);         // explode frames
// The glTF index of a helper node added after the scene's nodes.
int addHelperNode(WriteContext* ctx, std::string_view node);
// The extension object as text.
ChunkedText writeSceneExtension(const WriteContext& ctx);

// The node extension (kind, exact transform, appearance ...) of scene node `index`.
void writeNodeExtension(JsonTextWriter* w, const WriteContext& ctx, int index);

}  // namespace vexcore::file
