// tinygltf's strict load of a viewer file as the tests use it: every glTF requirement checked,
// images taken as they are (PNG only), nothing decoded. Include after <tiny_gltf.h>.
#pragma once

#include <cstring>
#include <string>

namespace vextest {

// The image hook: a PNG is kept as it is, anything else is an error.
inline bool acceptPng(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) {
    *err += "not a PNG";
    return false;
  }
  image->as_is = true;
  return true;
}

// Loads the GLB bytes with every check tinygltf has; false with `err` filled when it refuses them.
inline bool loadStrictly(const std::string& bytes, tinygltf::Model* model, std::string* err,
                         std::string* warn) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(acceptPng, nullptr);
  return loader.LoadBinaryFromMemory(model, err, warn,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     unsigned(bytes.size()), "", tinygltf::REQUIRE_ALL);
}

}  // namespace vextest
