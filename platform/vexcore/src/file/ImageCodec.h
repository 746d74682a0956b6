// PNG encoding and decoding of the scene's RGBA images (stb, compiled once in the library).
#pragma once

#include <cstddef>
#include <string>

#include "model/SceneModel.h"

namespace vexcore::file {

// The PNG of a non-empty image; the same pixels give the same bytes.
std::string encodePng(const model::Image& image);

// The image with its PNG; empty for an empty image.
model::EncodedImage encodeImage(const model::Image& image);

// The largest picture read: 64 Mpixel (256 MiB of RGBA).
inline constexpr std::size_t kMaxImagePixels = std::size_t(1) << 26;

// Decodes PNG (or any format stb reads) bytes into 8-bit RGBA. False for bytes that are no image
// and for pictures larger than kMaxImagePixels.
bool decodeImage(const unsigned char* bytes, std::size_t size, model::Image* image);
bool decodeImage(const model::EncodedImage& encoded, model::Image* image);

// Whether `bytes` begin as a PNG file does.
bool hasPngSignature(const std::string& bytes);

}  // namespace vexcore::file
