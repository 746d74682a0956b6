// ImageReader: image files decoded by stb_image into 8-bit RGBA.
#include "vexcore/ImageReader.h"

#include <stb_image.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "api/ImageFiles.h"
#include "api/SceneState.h"
#include "file/PathMap.h"

namespace vexcore {

OUTCOME readImageFile(const char* path, ImageData* data, bool flipVertical, const char* call) {
  // Clearing first means that every failure below leaves a non-null `data` empty.
  if (data) data->clear();
  if (!path || !*path || !data) return fail(VX_BAD_ARGUMENT, call, "no image path");
  std::string posix;
  if (!mapPath(path, &posix)) return fail(VX_NOT_FOUND, call, std::string("bad path ") + path);
  struct stat st {};
  // Only a regular file counts: a folder or a path that `stat` cannot reach gives VX_NOT_FOUND,
  // not VX_IO_ERROR.
  if (::stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return fail(VX_NOT_FOUND, call, std::string("no image file ") + path);
  int w = 0, h = 0, n = 0;
  // stb_image keeps the flip setting process-wide, so it is set just for this load and put back to
  // 0 at once; later loads elsewhere are not flipped.
  stbi_set_flip_vertically_on_load(flipVertical ? 1 : 0);
  // Asking for 4 channels makes stb_image return RGBA whatever the file holds; `n` only receives
  // the file's own channel count.
  unsigned char* pixels = stbi_load(posix.c_str(), &w, &h, &n, 4);
  stbi_set_flip_vertically_on_load(0);
  if (!pixels) {
    return fail(VX_IO_ERROR, call,
                std::string("not a readable image: ") + path + " (" + stbi_failure_reason() + ")");
  }
  // The byte count is computed in size_t: a 2 x 3 image copies 2 * 3 * 4 = 24 bytes.
  std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  *data = ImageData(w, h, std::move(rgba));
  return data->isEmpty() ? fail(VX_IO_ERROR, call, std::string("empty image ") + path) : VX_SUCCESS;
}

// Empty data gives a default model image, without reading the width, height or pixels.
model::Image toModelImage(const ImageData& data) {
  model::Image image;
  if (data.isEmpty()) return image;
  image.width = data.getWidth();
  image.height = data.getHeight();
  image.rgba = data.getPixels();
  return image;
}

}  // namespace vexcore

OUTCOME ImageReader::getImageData(const char* path, ImageData& data, bool flipVertical) {
  return vexcore::readImageFile(path, &data, flipVertical, "ImageReader::getImageData");
}
