// The reader's driver: opens the sealed container when there is one, checks the GLB and the
// bounds of its JSON, loads it with tinygltf, and rebuilds the scene. Holds the one compiled
// copy of tinygltf.
#define TINYGLTF_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "file/TinyGltf.h"
#pragma GCC diagnostic pop

#include <cstring>
#include <new>

#include "file/AtomicFile.h"
#include "file/FileCrypto.h"
#include "file/GlbContainer.h"
#include "file/GltfReader.h"
#include "file/ImageCodec.h"
#include "file/PathMap.h"
#include "file/ViewerFile.h"

namespace vexcore::file {
namespace {

// tinygltf calls this for each image; decodeImage always yields 8-bit RGBA, so the component count
// and pixel type are fixed.
bool loadImage(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
  model::Image decoded;
  if (size <= 0 || !decodeImage(bytes, std::size_t(size), &decoded)) {
    // Appends a line of its own to tinygltf's error text; only the first line of that text reaches
    // the caller, through firstLine.
    if (err) *err += "an image cannot be decoded\n";
    return false;
  }
  image->width = decoded.width;
  image->height = decoded.height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded.rgba);
  return true;
}

// True when `bytes` is a strict prefix of `magic` (a file cut inside its first bytes).
bool cutInMagic(const std::string& bytes, const char* magic, std::size_t size) {
  // Example: a two-byte file equal to the magic's first two bytes is reported as cut short.
  return bytes.size() < size && std::memcmp(bytes.data(), magic, bytes.size()) == 0;
}

std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  // An empty first line, as with empty error text, becomes "unknown fault".
  return line.empty() ? "unknown fault" : line;
}

}  // namespace

bool decodeViewerFile(const std::string& bytes, const std::string& password, model::Scene* scene,
                      std::string* error) {
  try {
    // Comes first because an empty string matches every magic in cutInMagic and would otherwise be
    // reported as truncated.
    if (bytes.empty()) {
      *error = "the viewer file is empty";
      return false;
    }
    if (cutInMagic(bytes, kSealedMagic, sizeof kSealedMagic) ||
        cutInMagic(bytes, kGlbMagic, sizeof kGlbMagic)) {
      *error = "the viewer file is truncated (incomplete header)";
      return false;
    }
    std::string opened;
    // Points either at the input or at the opened container, so every later step is the same for
    // plain and sealed files.
    const std::string* glb = &bytes;
    if (isSealed(bytes)) {
      if (password.empty()) {
        *error = "the viewer file is protected by a password";
        return false;
      }
      if (!openSealedBytes(bytes, password, &opened, error)) return false;
      glb = &opened;
    }
    std::string json, bin;
    if (!unpackGlb(*glb, &json, &bin, error)) return false;
    // Parsing with exceptions off gives a discarded value on bad JSON instead of throwing.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
      *error = "the viewer file is damaged: its JSON cannot be parsed";
      return false;
    }
    // Runs on the parsed JSON with the binary chunk's size before tinygltf loads it; any exception
    // from here on becomes the error sentence in the catch clauses below.
    checkGltfBounds(root, bin.size());

    tinygltf::TinyGLTF loader;
    // Must be set before loading so that tinygltf decodes images through ImageCodec.
    loader.SetImageLoader(loadImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&gltf, &err, &warn,
                                     reinterpret_cast<const unsigned char*>(glb->data()),
                                     static_cast<unsigned int>(glb->size()))) {
      *error = "the viewer file is damaged: " + firstLine(err);
      return false;
    }
    // The scene is rebuilt from both the raw JSON tree and tinygltf's model.
    readScene(root, gltf, scene);
    return true;
  } catch (const FormatError& fault) {
    *error = std::string("the viewer file is damaged: ") + fault.what();
  } catch (const std::bad_alloc&) {
    *error = "the viewer file is damaged or too large: out of memory";
  } catch (const std::exception& e) {
    *error = std::string("the viewer file is damaged: ") + e.what();
  }
  return false;
}

bool readViewerFile(const std::string& path, const std::string& password, model::Scene* scene,
                    std::string* error) {
  std::string posix;
  if (!mapPath(path, &posix)) {
    *error = "cannot read \"" + path + "\": the path names no place";
    return false;
  }
  std::string bytes;
  if (!readWholeFile(posix, &bytes, error)) return false;
  if (!decodeViewerFile(bytes, password, scene, error)) {
    *error = "\"" + path + "\": " + *error;
    return false;
  }
  return true;
}

}  // namespace vexcore::file
