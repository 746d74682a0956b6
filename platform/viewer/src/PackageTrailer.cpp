// The self-viewing package's trailer: CRC-32, writing it, and reading it back with every length
// checked against the package.
#include "PackageTrailer.h"

#include <array>
#include <cstring>

namespace vexview {
namespace {

// The table for a CRC taken a byte at a time: entry n is n after eight shift-and-xor steps, so
// crc32Of does one lookup per byte.
std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void putLittle(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Reads from the last byte down, so the first byte ends up lowest (bytes 02 01 give 0x0102); the
// unsigned char cast keeps bytes above 0x7F from spreading sign bits.
std::uint64_t getLittle(const char* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(at[i]);
  return value;
}

}  // namespace

std::uint32_t crc32Of(const char* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = makeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i)
    c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The name comes before the fixed fields, so the fixed part always ends the package and a reader
// finds the name just before it.
std::string packageTrailer(const std::string& name, const std::string& payload) {
  std::string out = name;
  putLittle(out, name.size(), 4);
  putLittle(out, payload.size(), 8);
  putLittle(out, crc32Of(payload.data(), payload.size()), 4);
  out.append(kPackageMagic, sizeof kPackageMagic);
  return out;
}

bool readPackageTrailer(const std::string& tail, std::uint64_t packageSize, PackageEntry* entry,
                        std::string* error) {
  if (tail.size() < kTrailerFixedSize || packageSize < tail.size()) {
    *error = "too short to be a package";
    return false;
  }
  // In the fixed part, the name length is at 0, the file length at 4, the CRC at 12 and the magic
  // at 16.
  const char* fixed = tail.data() + tail.size() - kTrailerFixedSize;
  if (std::memcmp(fixed + 16, kPackageMagic, sizeof kPackageMagic) != 0) {
    *error = "no package trailer (magic missing)";
    return false;
  }
  std::uint64_t nameLength = getLittle(fixed, 4);
  std::uint64_t length = getLittle(fixed + 4, 8);
  std::uint32_t crc = static_cast<std::uint32_t>(getLittle(fixed + 12, 4));
  if (nameLength == 0 || nameLength > tail.size() - kTrailerFixedSize) {
    *error = "file name length out of range";
    return false;
  }
  std::uint64_t trailerSize = kTrailerFixedSize + nameLength;
  // Since trailerSize is at most tail.size(), and that is at most packageSize, this subtraction
  // cannot wrap.
  if (length > packageSize - trailerSize) {
    *error = "file length past the start of the package";
    return false;
  }
  std::string name(fixed - nameLength, nameLength);
  if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    *error = "file name is not a plain name";
    return false;
  }
  entry->name = name;
  entry->length = length;
  // For example, a package of 1000 bytes with a 10-byte name has a 34-byte trailer, so a 500-byte
  // file starts at offset 466.
  entry->offset = packageSize - trailerSize - length;
  entry->crc = crc;
  return true;
}

}  // namespace vexview
