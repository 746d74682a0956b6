// FloatAppearance: two colour triples and two single values as floats, each present only when its
// flag bit is set: specular colour (1), diffuse colour (2), shininess (16), transparency (32,
// 0 opaque .. 1 invisible). A new one has no bit set.
#pragma once

#include <cstdint>

class FloatAppearance {
 public:
  static constexpr uint32_t kSpecular = 1;
  static constexpr uint32_t kDiffuse = 2;
  static constexpr uint32_t kShininess = 16;
  static constexpr uint32_t kTransparency = 32;
  static constexpr uint32_t kAllFlags = kSpecular | kDiffuse | kShininess | kTransparency;

  float specular[3] = {0.0f, 0.0f, 0.0f};  // the first colour triple
  float diffuse[3] = {0.0f, 0.0f, 0.0f};   // the second colour triple
  float shininess = 0.0f;
  float transparency = 0.0f;
  uint32_t flags = 0;

  void setSpecular(float r, float g, float b) {
    specular[0] = r; specular[1] = g; specular[2] = b; flags |= kSpecular;
  }
  void setDiffuse(float r, float g, float b) {
    diffuse[0] = r; diffuse[1] = g; diffuse[2] = b; flags |= kDiffuse;
  }
  void setShininess(float s) { shininess = s; flags |= kShininess; }
  void setTransparency(float t) { transparency = t; flags |= kTransparency; }
  bool has(uint32_t flag) const { return (flags & flag) == flag; }
  // Every present value finite and no unknown flag bit.
  bool isValid() const;
};
