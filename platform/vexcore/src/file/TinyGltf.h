// tinygltf as the reader uses it: no file system (a viewer file is read from memory and never
// follows a URI) and no image coder of its own (images are decoded by ImageCodec).
#pragma once

#ifndef TINYGLTF_NO_FS
#define TINYGLTF_NO_FS
#endif
#ifndef TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE
#endif
#ifndef TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#endif
#ifndef TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#endif
#include <fstream>  // the implementation needs it when the file system is off

// Included first so that the JSON types keep one visibility in every file of the library
// (tinygltf would include them with hidden visibility).
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>
