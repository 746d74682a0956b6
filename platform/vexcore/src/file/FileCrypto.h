// The encrypted viewer-file container: the whole GLB sealed with XChaCha20-Poly1305 under a key
// that Argon2id (interactive limits) derives from the password. The password is never stored.
#pragma once

#include <cstddef>
#include <string>

namespace vexcore::file {

// Layout, little-endian, 64-byte header then the sealed payload:
//   0  8  magic "VXSEALED"
//   8  4  container version (1: Argon2id13 interactive limits, XChaCha20-Poly1305-IETF)
//  12  4  reserved, 0
//  16  8  payload length (plain bytes; the sealed payload is 16 bytes longer)
//  24 16  Argon2id salt
//  40 24  XChaCha20 nonce
//  64  .  ciphertext followed by the 16-byte Poly1305 tag; the header is the associated data
inline constexpr char kSealedMagic[8] = {'V', 'X', 'S', 'E', 'A', 'L', 'E', 'D'};
inline constexpr std::size_t kSealedHeaderSize = 64;

// True when `bytes` begins like a sealed container (whatever follows).
bool isSealed(const std::string& bytes);

// Seals `plain` under `password` (fresh random salt and nonce). False with `error` only when the
// key cannot be derived (out of memory).
bool sealBytes(const std::string& plain, const std::string& password, std::string* sealed,
               std::string* error);

// Opens a sealed container. Fails with a clear sentence for a truncated or damaged header, an
// unknown version, and a wrong password or damaged content (the two cannot be told apart).
bool openSealedBytes(const std::string& sealed, const std::string& password, std::string* plain,
                     std::string* error);

}  // namespace vexcore::file
