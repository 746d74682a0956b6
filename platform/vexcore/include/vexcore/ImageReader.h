// ImageReader: reads an image file (BMP, PNG, JPEG, TGA, GIF, PPM ...) into an ImageData. The path
// may be in Windows form ("Z:\tmp\a.bmp") or POSIX.
#pragma once

#include "vexcore/ImageData.h"
#include "vexcore/Outcome.h"

class ImageReader {
 public:
  // VX_SUCCESS with `data` filled; VX_BAD_ARGUMENT for a null path, VX_NOT_FOUND for a missing
  // file, VX_IO_ERROR for a file that is not a readable image (data is then empty).
  // `flipVertical` turns the rows upside down (bottom row first).
  OUTCOME getImageData(const char* path, ImageData& data, bool flipVertical);
};
