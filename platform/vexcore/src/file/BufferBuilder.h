// The binary buffer of a viewer file: typed blocks laid out 4-byte aligned, one buffer view per
// block, accessors with their bounds. Identical blocks are stored once, so instances of the same
// geometry share accessors. Emits the "accessors", "bufferViews" and "buffers" arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "file/JsonText.h"

namespace vexcore::file {

inline constexpr int kComponentUShort = 5123;
inline constexpr int kComponentUInt = 5125;
inline constexpr int kComponentFloat = 5126;
inline constexpr int kTargetNone = 0;
inline constexpr int kTargetArray = 34962;
inline constexpr int kTargetElementArray = 34963;

class BufferBuilder {
 public:
  // `count` float vectors of `width` (1..4) components. With `bounds`, min and max are written
  // (glTF asks them for positions and animation times). `target` is kTargetArray for vertex
  // data, kTargetNone for animation data. Returns the accessor. `count` must be above 0.
  int addFloats(const float* values, std::size_t count, int width, bool bounds, int target);

  // Index data; 16-bit while the vertex count leaves 65535 unused (the largest value of a type
  // is reserved), else 32-bit. Returns the accessor. `count` must be above 0.
  int addIndices(const std::uint32_t* indices, std::size_t count, std::size_t vertexCount);

  // An untyped block such as an encoded image. Returns the buffer view.
  int addBlob(const std::string& bytes);

  // Reserves room for `bytes` of blocks, so that a large buffer is not copied as it grows
  // (reserved pages that stay unused are never touched).
  void reserve(std::size_t bytes) { bin_.reserve(bytes); }

  const std::string& bin() const { return bin_; }
  // Hands the buffer over (after emit); the builder is then empty.
  std::string takeBin() { return std::move(bin_); }

  // Adds the three arrays to `root` (left out when empty, as the validator asks).
  void emit(JsonObjectText* root) const;

 private:
  struct View {
    std::size_t offset, length;
    int target;
  };
  struct Accessor {
    int view;
    int componentType;
    std::size_t count;
    int width;
    std::vector<double> min, max;
  };

  // Stores the block once per (bytes, layout); `layout` tells blocks of equal bytes apart.
  int addBlock(const void* data, std::size_t length, int target, std::uint64_t layout,
               bool* reused);

  std::string bin_;
  std::vector<View> views_;
  std::vector<Accessor> accessors_;
  std::vector<int> accessorOfView_;  // -1 for blobs
  std::vector<std::uint64_t> layoutOfView_;
  std::unordered_multimap<std::size_t, int> viewsByHash_;
};

}  // namespace vexcore::file
