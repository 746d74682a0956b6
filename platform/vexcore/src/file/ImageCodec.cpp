// PNG through stb_image_write into memory, and decoding through stb_image.
#include "file/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>

namespace vexcore::file {
namespace {

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

}  // namespace

std::string encodePng(const model::Image& image) {
  std::string out;
  stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                         image.width * 4);
  return out;
}

bool decodeImage(const unsigned char* bytes, std::size_t size, model::Image* image) {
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
  image->rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace vexcore::file
