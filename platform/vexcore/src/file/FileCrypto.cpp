// Sealing and opening of the encrypted viewer-file container with libsodium. The key is wiped
// after use; the header is authenticated as associated data so no field of it can be altered.
#include "file/FileCrypto.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>

namespace vexcore::file {
namespace {

// The container version written at offset 8; opening refuses any other value before the password
// is used.
constexpr std::uint32_t kVersion = 1;
// The salt follows magic (8), version (4), reserved (4) and length (8): 8 + 4 + 4 + 8 = 24.
constexpr std::size_t kSaltOffset = 24;
// The nonce follows the 16-byte salt: 24 + 16 = 40.
constexpr std::size_t kNonceOffset = 40;
// These asserts tie libsodium's sizes to the fixed layout; the nonce ends at 40 + 24 = 64, so the
// ciphertext starts right after the header.
static_assert(crypto_pwhash_SALTBYTES == 16);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == 24);
static_assert(kNonceOffset + 24 == kSealedHeaderSize);

// Writes the low `bytes` bytes of `value`, least significant first; 1 in 4 bytes becomes 01 00 00
// 00.
void putLe(unsigned char* at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The inverse of putLe: walks from the highest byte down, shifting 8 bits each step, so 01 00 00
// 00 reads back as 1.
std::uint64_t getLe(const unsigned char* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

// RAII holder for the derived key, so it is wiped on every path.
struct Key {
  unsigned char bytes[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
  // Runs on every return path of the callers, including failures after derivation.
  ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// The same password and the salt stored in the header give the same key again, which is how
// openSealedBytes recovers it; false when crypto_pwhash reports failure.
bool deriveKey(const std::string& password, const unsigned char* salt, Key* key) {
  return crypto_pwhash(key->bytes, sizeof key->bytes, password.data(), password.size(), salt,
                       crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

}  // namespace

// Checks only the first 8 bytes; the header length and the rest are checked by openSealedBytes.
bool isSealed(const std::string& bytes) {
  return bytes.size() >= sizeof kSealedMagic &&
         std::memcmp(bytes.data(), kSealedMagic, sizeof kSealedMagic) == 0;
}

bool sealBytes(const std::string& plain, const std::string& password, std::string* sealed,
               std::string* error) {
  // libsodium returns a negative value only when it cannot start; repeated calls are allowed.
  if (sodium_init() < 0) {
    *error = "cannot start the encryption library";
    return false;
  }
  const std::size_t tag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
  // Zero-filled, so the reserved bytes 12..15 stay 0; 100 plain bytes give 64 + 100 + 16 = 180
  // bytes.
  std::string out(kSealedHeaderSize + plain.size() + tag, '\0');
  auto* head = reinterpret_cast<unsigned char*>(out.data());
  std::memcpy(head, kSealedMagic, sizeof kSealedMagic);
  putLe(head + 8, kVersion, 4);
  putLe(head + 16, plain.size(), 8);
  // A fresh salt and nonce each time, so sealing the same bytes twice gives different output.
  randombytes_buf(head + kSaltOffset, crypto_pwhash_SALTBYTES);
  randombytes_buf(head + kNonceOffset, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);

  Key key;
  if (!deriveKey(password, head + kSaltOffset, &key)) {
    *error = "cannot derive the file key (out of memory)";
    return false;
  }
  unsigned long long written = 0;
  // Encrypts into the bytes after the header and passes the whole 64-byte header as associated
  // data, so changing any header field makes opening fail.
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      head + kSealedHeaderSize, &written, reinterpret_cast<const unsigned char*>(plain.data()),
      plain.size(), head, kSealedHeaderSize, nullptr, head + kNonceOffset, key.bytes);
  // Trims to the header plus what was actually written (plain bytes and tag).
  out.resize(kSealedHeaderSize + std::size_t(written));
  *sealed = std::move(out);
  return true;
}

bool openSealedBytes(const std::string& sealed, const std::string& password, std::string* plain,
                     std::string* error) {
  if (sodium_init() < 0) {
    *error = "cannot start the encryption library";
    return false;
  }
  const std::size_t tag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
  // Both the magic and a full header are needed before any field is read.
  if (!isSealed(sealed) || sealed.size() < kSealedHeaderSize) {
    *error = "the encrypted file is truncated (incomplete header)";
    return false;
  }
  const auto* head = reinterpret_cast<const unsigned char*>(sealed.data());
  std::uint64_t version = getLe(head + 8, 4);
  if (version != kVersion) {
    *error = "the encrypted file has an unknown container version " + std::to_string(version);
    return false;
  }
  std::uint64_t length = getLe(head + 16, 8);
  std::uint64_t body = sealed.size() - kSealedHeaderSize;
  // The body must be exactly length + 16; a 180-byte file has body 116, so length must be 100.
  // Less is truncation, more is trailing bytes.
  if (body < tag || length != body - tag) {
    *error = body < tag || length > body - tag ? "the encrypted file is truncated"
                                               : "the encrypted file has bytes past its end";
    return false;
  }
  // The password is needed only once the container is known to be whole.
  Key key;
  if (!deriveKey(password, head + kSaltOffset, &key)) {
    *error = "cannot derive the file key (out of memory)";
    return false;
  }
  // Sized from the header length, which now equals body minus the tag, so the plaintext fits.
  std::string out(std::size_t(length), '\0');
  unsigned long long opened = 0;
  // Authenticates the ciphertext, the tag and the header together before returning plaintext.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(out.data()), &opened, nullptr,
          head + kSealedHeaderSize, body, head, kSealedHeaderSize, head + kNonceOffset,
          key.bytes) != 0) {
    // Any output is zeroed before it is dropped.
    sodium_memzero(out.data(), out.size());
    *error = "wrong password, or the encrypted file is damaged";
    return false;
  }
  // Trims to the length libsodium reports.
  out.resize(std::size_t(opened));
  *plain = std::move(out);
  return true;
}

}  // namespace vexcore::file
