// PNG through stb_image_write into memory, and decoding through stb_image.
#include "file/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>

namespace vexcore::file {
namespace {

// stb's write callback: each chunk of PNG bytes is appended to the std::string passed as context,
// so the whole file builds up in memory.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

}  // namespace

std::string encodePng(const model::Image& image) {
  std::string out;
  // Four channels with rows width * 4 bytes apart, the tightly packed RGBA layout of model::Image.
  stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                         image.width * 4);
  return out;
}

model::EncodedImage encodeImage(const model::Image& image) {
  model::EncodedImage encoded;
  if (image.empty()) return encoded;
  encoded.width = image.width;
  encoded.height = image.height;
  // Held as a shared const string, so copies of the encoded image share one PNG.
  encoded.png = std::make_shared<const std::string>(encodePng(image));
  return encoded;
}

bool decodeImage(const unsigned char* bytes, std::size_t size, model::Image* image) {
  // stb takes the length as an int, so zero and anything above INT_MAX are refused before the
  // cast.
  if (size == 0 || size > std::size_t(INT_MAX)) return false;
  int width = 0, height = 0, channels = 0;
  // The header first: a small file can claim a picture of many gigabytes.
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels) ||
      std::size_t(width) * std::size_t(height) > kMaxImagePixels) {
    return false;
  }
  unsigned char* pixels =
      stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
  if (!pixels) return false;
  image->width = width;
  image->height = height;
  // Copies width * height * 4 bytes (a 2 x 3 picture gives 24) before stb's buffer is freed.
  image->rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
  stbi_image_free(pixels);
  return true;
}

bool decodeImage(const model::EncodedImage& encoded, model::Image* image) {
  if (encoded.empty()) return false;
  return decodeImage(reinterpret_cast<const unsigned char*>(encoded.png->data()),
                     encoded.png->size(), image);
}

bool hasPngSignature(const std::string& bytes) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The minus one drops the array's terminating null, leaving the 8 signature bytes to compare.
  return bytes.compare(0, sizeof kSignature - 1, kSignature, sizeof kSignature - 1) == 0;
}

}  // namespace vexcore::file
