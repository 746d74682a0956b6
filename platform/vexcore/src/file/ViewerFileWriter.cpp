// The writer's driver: checks the scene, runs the emitters (binary data first, then the JSON that
// points into it), packs the GLB, seals it when a password is given, and replaces the target.
#include <new>

#include "file/AtomicFile.h"
#include "file/FileCrypto.h"
#include "file/GlbContainer.h"
#include "file/GltfWriter.h"
#include "file/PathMap.h"
#include "file/ViewerFile.h"

namespace vexcore::file {
namespace {

// The JSON chunk and the binary chunk of the scene's GLB.
void buildGlb(const model::Scene& scene, std::string* json, std::string* bin) {
  checkSceneStructure(scene);
  WriteContext ctx(scene);
  writeImagesAndTextures(&ctx);
  writeMeshes(&ctx);
  writeNodes(&ctx);
  writeScenes(&ctx);
  writeAnimations(&ctx);
  finishBodyMeshes(&ctx);
  Json extension = writeSceneExtension(ctx);

  // Root members in a fixed order; empty arrays are left out, as the validator asks.
  Json root;
  root["asset"] = {{"generator", "vexcore"}, {"version", "2.0"}};
  Json used = Json::array({kExtension});
  if (ctx.usesUnlit) used.push_back(kUnlit);
  if (ctx.usesTextureTransform) used.push_back(kTextureTransform);
  root["extensionsUsed"] = std::move(used);
  root["extensions"][kExtension] = std::move(extension);
  if (!ctx.scenes.empty()) root["scene"] = 0;
  for (auto [key, list] : {std::pair<const char*, Json*>{"scenes", &ctx.scenes},
                           {"nodes", &ctx.nodes},
                           {"meshes", &ctx.meshes},
                           {"materials", &ctx.materials},
                           {"textures", &ctx.textures},
                           {"samplers", &ctx.samplers},
                           {"images", &ctx.images},
                           {"animations", &ctx.animations}}) {
    if (!list->empty()) root[key] = std::move(*list);
  }
  ctx.buffer.emit(&root);
  // Texts that are not valid UTF-8 are written with U+FFFD rather than failing the write.
  *json = root.dump(-1, ' ', false, Json::error_handler_t::replace);
  *bin = ctx.buffer.takeBin();
}

bool buildChecked(const model::Scene& scene, std::string* json, std::string* bin,
                  std::string* error) {
  try {
    buildGlb(scene, json, bin);
    if (glbLength(json->size(), bin->size()) > 0xFFFFFFFFull) {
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
  std::string json, bin;
  if (!buildChecked(scene, &json, &bin, error)) return false;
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
  // A plain file goes out in segments, so the binary chunk is never copied.
  std::string json, bin;
  if (!buildChecked(scene, &json, &bin, error)) return false;
  const std::string head = glbHead(json, bin.size()), tail = glbTail(bin.size());
  json.clear();
  json.shrink_to_fit();
  return writeFileAtomically(posix, {head, bin, tail}, error);
}

}  // namespace vexcore::file
