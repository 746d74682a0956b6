// The self-viewing package's layout: the stub program, then the viewer file's bytes, then a
// trailer naming the file: its name, then the name's length (4 bytes), the file's length
// (8 bytes), its CRC-32 (4 bytes) and the magic "VXPACKv1" (8 bytes), numbers little-endian.
// Shared by the control that writes packages and the stub that reads itself.
#pragma once

#include <cstdint>
#include <string>

namespace vexview {

inline constexpr char kPackageMagic[8] = {'V', 'X', 'P', 'A', 'C', 'K', 'v', '1'};
inline constexpr std::size_t kTrailerFixedSize = 4 + 8 + 4 + 8;

// CRC-32 (the zip and PNG polynomial, reflected 0xEDB88320) of the bytes.
std::uint32_t crc32Of(const char* data, std::size_t size);

// The trailer for a viewer file named `name` of these bytes.
std::string packageTrailer(const std::string& name, const std::string& payload);

// Where the viewer file lies in a package of `size` bytes whose last bytes (at most
// kTrailerFixedSize + 4096) are `tail`.
struct PackageEntry {
  std::string name;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::uint32_t crc = 0;
};

// Reads the trailer. False with *error naming the fault when the magic is missing, the lengths
// do not fit in the package, or the name is no plain file name.
bool readPackageTrailer(const std::string& tail, std::uint64_t packageSize, PackageEntry* entry,
                        std::string* error);

}  // namespace vexview
