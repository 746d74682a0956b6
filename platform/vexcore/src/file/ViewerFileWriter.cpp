// The writer's driver: checks the scene, runs the emitters (binary data first, then the JSON that
// points into it), packs the GLB, seals it when a password is given, and replaces the target.
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "file/AtomicFile.h"
#include "file/FileCrypto.h"
#include "file/GlbContainer.h"
#include "file/GltfWriter.h"
#include "file/PathMap.h"
#include "file/ViewerFile.h"

namespace vexcore::file {
namespace {

// The JSON chunk (in pieces, to be written one after the other) and the binary chunk of the
// scene's GLB.
void buildGlb(const model::Scene& scene, std::vector<std::string>* json, std::string* bin) {
  checkSceneStructure(scene);
  WriteContext ctx(scene);
  writeImagesAndTextures(&ctx);
  writeMeshes(&ctx);
  writeNodes(&ctx);
  writeScenes(&ctx);
  writeAnimations(&ctx);
  finishBodyMeshes(&ctx);
  // Root members in a fixed order; empty arrays are left out, as the validator asks.
  JsonObjectText root;
  root.add("asset", {{"generator", "vexcore"}, {"version", "2.0"}});
  Json used = Json::array({kExtension});
  if (ctx.usesUnlit) used.push_back(kUnlit);
  if (ctx.usesTextureTransform) used.push_back(kTextureTransform);
  root.add("extensionsUsed", used);
  JsonObjectText extensions;
  extensions.addText(kExtension, writeSceneExtension(ctx));
  root.addObject("extensions", &extensions);
  if (!ctx.scenes.empty()) root.add("scene", 0);
  auto addUnlessEmpty = [&root](const char* key, const Json& list) {
    if (!list.empty()) root.add(key, list);
  };
  addUnlessEmpty("scenes", ctx.scenes);
  ctx.sceneNodes.append(&ctx.helperNodes);
  root.addList("nodes", &ctx.sceneNodes);
  addUnlessEmpty("meshes", ctx.meshes);
  addUnlessEmpty("materials", ctx.materials);
  addUnlessEmpty("textures", ctx.textures);
  addUnlessEmpty("samplers", ctx.samplers);
  addUnlessEmpty("images", ctx.images);
  root.addList("animations", &ctx.animations);
  ctx.buffer.emit(&root);
  *json = root.takePieces();
  *bin = ctx.buffer.takeBin();
}

std::size_t sizeOf(const std::vector<std::string>& pieces) {
  std::size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  return size;
}

bool buildChecked(const model::Scene& scene, std::vector<std::string>* json, std::string* bin,
                  std::string* error) {
  try {
    buildGlb(scene, json, bin);
    if (glbLength(sizeOf(*json), bin->size()) > 0xFFFFFFFFull) {
      *error = "the scene is too large for a viewer file (over 4 GiB)";
      return false;
    }
    return true;
  } catch (const WriteRefusal& refusal) {
    *error = std::string("the scene cannot be written: ") + refusal.what();
  } catch (const std::bad_alloc&) {
    *error = "out of memory while writing the scene";
  } catch (const std::exception& e) {
    *error = std::string("the scene cannot be written: ") + e.what();
  }
  return false;
}

}  // namespace

bool encodeViewerFile(const model::Scene& scene, const std::string& password, std::string* bytes,
                      std::string* error) {
  std::vector<std::string> pieces;
  std::string bin;
  if (!buildChecked(scene, &pieces, &bin, error)) return false;
  std::string json;
  json.reserve(sizeOf(pieces));
  for (const std::string& piece : pieces) json += piece;
  pieces.clear();
  std::string glb = packGlb(json, bin);
  if (password.empty()) {
    *bytes = std::move(glb);
    return true;
  }
  return sealBytes(glb, password, bytes, error);
}

bool writeViewerFile(const model::Scene& scene, const std::string& path,
                     const std::string& password, std::string* error) {
  std::string posix;
  if (!mapPath(path, &posix)) {
    *error = "cannot write \"" + path + "\": the path names no place";
    return false;
  }
  if (!password.empty()) {
    std::string bytes;
    if (!encodeViewerFile(scene, password, &bytes, error)) return false;
    return writeFileAtomically(posix, bytes, error);
  }
  // A plain file goes out in segments, so neither chunk is copied.
  std::vector<std::string> json;
  std::string bin;
  if (!buildChecked(scene, &json, &bin, error)) return false;
  const std::size_t jsonSize = sizeOf(json);
  const std::string header = glbHeader(jsonSize, bin.size()),
                    between = glbBetween(jsonSize, bin.size()), tail = glbTail(bin.size());
  std::vector<std::string_view> segments{header};
  segments.insert(segments.end(), json.begin(), json.end());
  segments.insert(segments.end(), {between, bin, tail});
  return writeFileAtomically(posix, segments, error);
}

}  // namespace vexcore::file
