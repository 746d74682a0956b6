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

namespace {

// The edges of `face` that only one of its triangles has, as pairs of its vertex indices. The
// edges of each vertex are gathered in one array (counted first, then placed), so the cost is
// linear in the triangles and no hash holds the interior edges.
std::vector<std::pair<uint32_t, uint32_t>> rimEdges(const model::Face& face) {
  const std::size_t vertices = face.vertexCount();
  const auto& indices = face.indices;
  std::vector<uint32_t> start(vertices + 1, 0);
  auto forEachEdge = [&](auto&& visit) {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = indices[t + k], b = indices[t + (k + 1) % 3];
        if (a != b) visit(std::min(a, b), std::max(a, b));
      }
    }
  };
  forEachEdge([&](uint32_t low, uint32_t) { ++start[low + 1]; });
  for (std::size_t v = 0; v < vertices; ++v) start[v + 1] += start[v];
  std::vector<uint32_t> fill(start.begin(), start.end() - 1), other(start[vertices]);
  forEachEdge([&](uint32_t low, uint32_t high) { other[fill[low]++] = high; });
  std::vector<std::pair<uint32_t, uint32_t>> rim;
  for (uint32_t v = 0; v < vertices; ++v) {
    // A vertex has a handful of edges: count each partner by a scan.
    for (uint32_t i = start[v]; i < start[v + 1]; ++i) {
      int uses = 0;
      for (uint32_t j = start[v]; j < start[v + 1]; ++j) uses += other[j] == other[i];
      if (uses == 1) rim.push_back({v, other[i]});
    }
  }
  return rim;
}

}  // namespace

std::vector<bool> facesOnOpenBoundary(const model::Body& body) {
  // Faces meet on the same points but not on shared vertices: the rim edges of all faces are
  // matched by the exact positions of their ends.
  struct Point {
    float p[3];
    bool operator==(const Point& o) const { return std::memcmp(p, o.p, sizeof p) == 0; }
  };
  struct PointHash {
    std::size_t operator()(const Point& k) const {
      std::size_t h = 1469598103934665603ull;
      const auto* bytes = reinterpret_cast<const unsigned char*>(k.p);
      for (std::size_t i = 0; i < sizeof k.p; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
      return h;
    }
  };
  std::unordered_map<Point, uint32_t, PointHash> welded;
  auto pointId = [&](const model::Face& face, uint32_t v) {
    Point key{{face.positions[3 * v], face.positions[3 * v + 1], face.positions[3 * v + 2]}};
    for (float& c : key.p) c = c == 0.0f ? 0.0f : c;  // -0 and +0 are one point
    return welded.emplace(key, uint32_t(welded.size())).first->second;
  };
  std::vector<std::vector<uint64_t>> rims(body.faces.size());
  std::unordered_map<uint64_t, uint32_t> uses;
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    const model::Face& face = body.faces[f];
    for (const auto& [a, b] : rimEdges(face)) {
      const uint32_t pa = pointId(face, a), pb = pointId(face, b);
      if (pa == pb) continue;
      const uint64_t key = pa < pb ? (uint64_t(pa) << 32) | pb : (uint64_t(pb) << 32) | pa;
      rims[f].push_back(key);
      ++uses[key];
    }
  }
  std::vector<bool> open(body.faces.size(), false);
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    for (uint64_t key : rims[f]) open[f] = open[f] || uses[key] == 1;
  }
  return open;
}

}  // namespace vexcore::file
