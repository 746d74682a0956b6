// Emitters of the core glTF materials of faces, and the test for faces that bound an
// open surface. A face's material says its colour the way any glTF viewer reads it: the
// appearance's diffuse colour taken from sRGB into linear values, its transparency as alpha; the
// exact appearance stays in the material's VEXTRA_scene extension for our own reader.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "file/GltfWriter.h"

namespace vexcore::file {
namespace {

bool isIdentityMap(const model::Transform& t) {
  return t.scale == 1.0 && t.rotation[0] == 1 && t.rotation[1] == 0 && t.rotation[3] == 0 &&
         t.rotation[4] == 1 && t.translation.x == 0 && t.translation.y == 0;
}

int dedupe(std::map<std::string, int>* byKey, Json* list, Json item, const std::string& key) {
  auto [it, inserted] = byKey->emplace(key, static_cast<int>(list->size()));
  if (inserted) list->push_back(std::move(item));
  return it->second;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The face's texture transform as KHR_texture_transform (offset, rotation, scale in the
// texture's plane), or null when it is the identity or has a shear glTF cannot say.
Json textureTransformOf(const model::Transform& t) {
  if (isIdentityMap(t)) return nullptr;
  // (u, v) -> scale * (u, v) * rotation + translation, as columns: m = scale * rotation^T.
  const double m00 = t.scale * t.rotation[0], m01 = t.scale * t.rotation[3];
  const double m10 = t.scale * t.rotation[1], m11 = t.scale * t.rotation[4];
  // KHR_texture_transform is m = [[cos r, sin r], [-sin r, cos r]] * diag(sx, sy).
  const double sx = std::hypot(m00, m10);
  if (!(sx > 0)) return nullptr;
  const double c = m00 / sx, s = -m10 / sx;
  const double sy = m01 * s + m11 * c;
  if (std::fabs(m01 - sy * s) > 1e-9 * (1 + std::fabs(sy)) ||
      std::fabs(m11 - sy * c) > 1e-9 * (1 + std::fabs(sy))) {
    return nullptr;
  }
  return {{"offset", {t.translation.x, t.translation.y}},
          {"rotation", std::atan2(s, c)},
          {"scale", {sx, sy}}};
}

// The host's default appearance (white at diffuse 0.9, highlight 0.5, shininess 0.5): the colour
// a face without any appearance is drawn in.
model::Appearance defaultAppearance() {
  model::Appearance a;
  a.specular = {0.5f, 0.5f, 0.5f};
  a.diffuse = {0.9f, 0.9f, 0.9f};
  a.shininess = 0.5f;
  a.flags = model::Appearance::kSpecular | model::Appearance::kDiffuse |
            model::Appearance::kShininess;
  return a;
}

}  // namespace

int textureForFace(const WriteContext& ctx, const model::Face& face) {
  if (face.textureName.empty() || face.uv.empty()) return -1;
  const auto& textures = ctx.scene.textures;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    if (textures[i].name == face.textureName) return ctx.textureOf[i];
  }
  return -1;
}

float srgbToLinear(float value) {
  const double c = clamp01(value);
  return float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

int writeFaceMaterial(WriteContext* ctx, const model::Face& face,
                      const model::Appearance* appearance, bool doubleSided,
                      const std::string& where) {
  const int texture = textureForFace(*ctx, face);
  static const model::Appearance kDefault = defaultAppearance();
  static const model::Appearance kNone;
  // Without an appearance a texture shows as it is; a face with neither is in the default colour.
  const model::Appearance& a = appearance ? *appearance : texture >= 0 ? kNone : kDefault;
  Json pbr;
  Json material;
  if (appearance) material["extensions"][kExtension]["appearance"] = appearanceToJson(a, where);
  const bool diffuse = a.flags & model::Appearance::kDiffuse;
  const bool transparent = (a.flags & model::Appearance::kTransparency) && a.transparency > 0;
  if (diffuse || transparent) {
    const float alpha = transparent ? clamp01(1.0f - a.transparency) : 1.0f;
    pbr["baseColorFactor"] =
        diffuse ? Json::array({srgbToLinear(a.diffuse[0]), srgbToLinear(a.diffuse[1]),
                               srgbToLinear(a.diffuse[2]), alpha})
                : Json::array({1.0, 1.0, 1.0, alpha});
    if (alpha < 1.0f) material["alphaMode"] = "BLEND";
  }
  if (a.flags & model::Appearance::kShininess) {
    // Shininess is 0..1 or a percentage, depending on the host's setting.
    const float shine = a.shininess > 1.0f ? a.shininess / 100.0f : a.shininess;
    pbr["roughnessFactor"] = clamp01(1.0f - shine);
  }
  if (texture >= 0) {
    Json info = {{"index", texture}};
    Json transform = textureTransformOf(face.textureTransform);
    if (!transform.is_null()) {
      info["extensions"][kTextureTransform] = std::move(transform);
      ctx->usesTextureTransform = true;
    }
    pbr["baseColorTexture"] = std::move(info);
  }
  pbr["metallicFactor"] = 0.0;
  material["pbrMetallicRoughness"] = std::move(pbr);
  // An open surface is seen from both sides.
  if (doubleSided) material["doubleSided"] = true;
  // Keys in a fixed order so the dedupe key does not depend on insertion order.
  Json ordered;
  for (const char* key : {"pbrMetallicRoughness", "alphaMode", "doubleSided", "extensions"}) {
    if (material.contains(key)) ordered[key] = material[key];
  }
  return dedupe(&ctx->materialByKey, &ctx->materials, ordered, "F" + ordered.dump());
}

std::vector<bool> facesOnOpenBoundary(const model::Body& body) {
  // Vertices are welded by their exact position: faces of one solid meet on the same points.
  struct Key {
    float p[3];
    bool operator==(const Key& o) const { return std::memcmp(p, o.p, sizeof p) == 0; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = 1469598103934665603ull;
      const auto* bytes = reinterpret_cast<const unsigned char*>(k.p);
      for (std::size_t i = 0; i < sizeof k.p; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
      return h;
    }
  };
  std::unordered_map<Key, uint32_t, KeyHash> welded;
  std::vector<std::vector<uint32_t>> ids(body.faces.size());
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    const model::Face& face = body.faces[f];
    if (face.indices.empty()) continue;
    ids[f].reserve(face.vertexCount());
    for (std::size_t v = 0; v < face.vertexCount(); ++v) {
      Key key{{face.positions[3 * v], face.positions[3 * v + 1], face.positions[3 * v + 2]}};
      for (float& c : key.p) c = c == 0.0f ? 0.0f : c;  // -0 and +0 are one point
      ids[f].push_back(welded.emplace(key, uint32_t(welded.size())).first->second);
    }
  }
  // Each undirected edge with the number of triangles on it.
  std::unordered_map<uint64_t, uint32_t> uses;
  auto edgeKey = [](uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
  };
  auto forEachEdge = [&](std::size_t f, auto&& visit) {
    const auto& indices = body.faces[f].indices;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = ids[f][indices[t + k]], b = ids[f][indices[t + (k + 1) % 3]];
        if (a != b) visit(edgeKey(a, b));
      }
    }
  };
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    forEachEdge(f, [&](uint64_t key) { ++uses[key]; });
  }
  std::vector<bool> open(body.faces.size(), false);
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    bool boundary = false;
    forEachEdge(f, [&](uint64_t key) { boundary = boundary || uses[key] == 1; });
    open[f] = boundary;
  }
  return open;
}

}  // namespace vexcore::file
