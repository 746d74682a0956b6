// The glTF binary container: a 12-byte header, the JSON chunk (padded with blanks) and the
// binary chunk (padded with zeros), every chunk 4-byte aligned.
#pragma once

#include <cstddef>
#include <string>

namespace vexcore::file {

inline constexpr char kGlbMagic[4] = {'g', 'l', 'T', 'F'};

// Packs the JSON text and the binary buffer into a GLB. An empty `bin` gives no binary chunk.
std::string packGlb(const std::string& json, const std::string& bin);

// The same GLB in segments, header + JSON + between + bin + tail, so that the JSON and the binary
// chunk are written out without a second copy: the file's header and the JSON chunk's; the
// JSON's padding and the binary chunk's header; the binary chunk's padding.
std::string glbHeader(std::size_t jsonSize, std::size_t binSize);
std::string glbBetween(std::size_t jsonSize, std::size_t binSize);
std::string glbTail(std::size_t binSize);

// The length of the GLB of `jsonSize` and `binSize` bytes (at most 4 GiB can be written).
std::size_t glbLength(std::size_t jsonSize, std::size_t binSize);

// Checks the header and chunk layout of a GLB and returns its two chunks. Fails with a clear
// sentence for a truncated or malformed container (before any JSON is parsed).
bool unpackGlb(const std::string& glb, std::string* json, std::string* bin, std::string* error);

}  // namespace vexcore::file
