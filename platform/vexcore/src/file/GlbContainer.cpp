// GLB packing and the structural check of a GLB before it is parsed.
#include "file/GlbContainer.h"

#include <cstdint>
#include <cstring>

namespace vexcore::file {
namespace {

// Compared with the 4-byte type word after each chunk's length, as getU32 reads it.
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;   // "BIN\0"

// Appends `value` as 4 little-endian bytes.
void putU32(std::string* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}

// Reads 4 little-endian bytes at `at`; callers make sure at + 4 is within `in`.
std::uint32_t getU32(const std::string& in, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + i]);
  return value;
}

// Rounds up to a multiple of 4: 5 becomes 8, 8 stays 8.
std::size_t padded(std::size_t size) { return (size + 3) & ~std::size_t(3); }

}  // namespace

// 12-byte file header, 8-byte JSON chunk header and padded JSON, plus a padded bin chunk only when
// bin is non-empty; JSON 10 and bin 6 give 12 + 8 + 12 + 8 + 8 = 48.
std::size_t glbLength(std::size_t jsonSize, std::size_t binSize) {
  return 12 + 8 + padded(jsonSize) + (binSize == 0 ? 0 : 8 + padded(binSize));
}

// Magic, version 2, total length, then the JSON chunk's padded length and type: 20 bytes.
std::string glbHeader(std::size_t jsonSize, std::size_t binSize) {
  std::string out;
  out.append(kGlbMagic, 4);
  putU32(&out, 2);
  putU32(&out, static_cast<std::uint32_t>(glbLength(jsonSize, binSize)));
  putU32(&out, static_cast<std::uint32_t>(padded(jsonSize)));
  putU32(&out, kJsonChunk);
  return out;
}

std::string glbBetween(std::size_t jsonSize, std::size_t binSize) {
  // JSON is padded with spaces; the bin chunk header is added only when glbLength counted it.
  std::string out(padded(jsonSize) - jsonSize, ' ');
  if (binSize != 0) {
    putU32(&out, static_cast<std::uint32_t>(padded(binSize)));
    putU32(&out, kBinChunk);
  }
  return out;
}

std::string glbTail(std::size_t binSize) { return std::string(padded(binSize) - binSize, '\0'); }

// One reservation of the final size, so the appends do not reallocate.
std::string packGlb(const std::string& json, const std::string& bin) {
  std::string out;
  out.reserve(glbLength(json.size(), bin.size()));
  out += glbHeader(json.size(), bin.size());
  out += json;
  out += glbBetween(json.size(), bin.size());
  out += bin;
  out += glbTail(bin.size());
  return out;
}

bool unpackGlb(const std::string& glb, std::string* json, std::string* bin, std::string* error) {
  if (glb.size() < 12) {
    *error = "the viewer file is truncated (incomplete header)";
    return false;
  }
  if (std::memcmp(glb.data(), kGlbMagic, 4) != 0) {
    *error = "not a viewer file (unknown format)";
    return false;
  }
  if (getU32(glb, 4) != 2) {
    *error = "the viewer file has an unsupported container version " +
             std::to_string(getU32(glb, 4));
    return false;
  }
  // The declared total must match the input size exactly, in both directions.
  const std::uint64_t total = getU32(glb, 8);
  if (total > glb.size()) {
    *error = "the viewer file is truncated (" + std::to_string(glb.size()) + " of " +
             std::to_string(total) + " bytes)";
    return false;
  }
  if (total < glb.size()) {
    *error = "the viewer file has bytes past its end";
    return false;
  }
  json->clear();
  bin->clear();
  std::size_t at = 12;
  int index = 0;
  while (at < total) {
    // At least 8 bytes must remain for a chunk header; this also keeps total - at - 8 below from
    // wrapping.
    if (total - at < 8) {
      *error = "the viewer file has a malformed chunk header";
      return false;
    }
    const std::uint64_t size = getU32(glb, at);
    const std::uint32_t type = getU32(glb, at + 4);
    // The chunk must fit in what remains and keep 4-byte alignment.
    if (size > total - at - 8 || size % 4 != 0) {
      *error = "the viewer file has a malformed chunk length";
      return false;
    }
    if (index == 0 && type != kJsonChunk) {
      *error = "the viewer file does not start with its JSON chunk";
      return false;
    }
    if (index == 0) json->assign(glb, at + 8, size);
    // Only a second chunk of type BIN is kept; later chunks are bounds-checked and skipped.
    if (index == 1 && type == kBinChunk) bin->assign(glb, at + 8, size);
    at += 8 + size;
    ++index;
  }
  // Reached only when total is exactly 12, with no chunk at all.
  if (index == 0) {
    *error = "the viewer file has no JSON chunk";
    return false;
  }
  return true;
}

}  // namespace vexcore::file
