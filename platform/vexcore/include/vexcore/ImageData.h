// ImageData: a decoded image, 8-bit RGBA, rows top first. Filled by ImageReader; an empty one
// (no pixels) stands for "no image".
#pragma once

#include <cstdint>
#include <vector>

class ImageData {
 public:
  ImageData() = default;
  ImageData(int width, int height, std::vector<uint8_t> rgba);

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  const std::vector<uint8_t>& getPixels() const { return rgba_; }  // width * height * 4
  bool isEmpty() const { return width_ <= 0 || height_ <= 0 || rgba_.empty(); }
  void clear();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgba_;
};
