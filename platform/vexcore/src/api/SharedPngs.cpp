// Pictures are told apart by a BLAKE2b digest of their size and pixels: hashing costs far less
// than encoding.
#include "api/SharedPngs.h"

#include <sodium.h>

#include <cstdint>

#include "file/ImageCodec.h"

namespace vexcore {

model::EncodedImage SharedPngs::encode(const model::Image& image) {
  if (image.empty() || sodium_init() < 0) return file::encodeImage(image);
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
  const std::int32_t size[2] = {image.width, image.height};
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(size), sizeof size);
  crypto_generichash_update(&state, image.rgba.data(), image.rgba.size());
  std::string digest(crypto_generichash_BYTES, '\0');
  crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(digest.data()), digest.size());

  auto known = byPixels_.find(digest);
  if (known != byPixels_.end()) return {image.width, image.height, known->second};
  model::EncodedImage encoded = file::encodeImage(image);
  byPixels_.emplace(std::move(digest), encoded.png);
  return encoded;
}

}  // namespace vexcore
