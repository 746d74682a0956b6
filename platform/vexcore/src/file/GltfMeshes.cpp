// Emitters of images, samplers, textures, materials and meshes. Faces become triangle
// primitives, edges point or line primitives; identical meshes and materials are written once.
// The views with a clip rectangle get meshes of their own, cut at the rectangle.
#include <algorithm>
#include <cmath>

#include "file/EdgeShapes.h"
#include "file/GltfWriter.h"
#include "file/ImageCodec.h"
#include "file/LineDashes.h"
#include "file/ViewClip.h"

namespace vexcore::file {
namespace {

bool isIdentityMap(const model::Transform& t) {
  return t.scale == 1.0 && t.rotation[0] == 1 && t.rotation[1] == 0 && t.rotation[3] == 0 &&
         t.rotation[4] == 1 && t.translation.x == 0 && t.translation.y == 0;
}

constexpr int kWrapClamp = 33071, kWrapMirror = 33648, kWrapRepeat = 10497;
constexpr int kFilterNearest = 9728, kFilterLinear = 9729, kFilterLinearMipmapLinear = 9987;

std::string at(const std::string& list, std::size_t index) {
  return list + "[" + std::to_string(index) + "]";
}

int dedupe(std::map<std::string, int>* byKey, Json* list, Json item, const std::string& key) {
  auto [it, inserted] = byKey->emplace(key, static_cast<int>(list->size()));
  if (inserted) list->push_back(std::move(item));
  return it->second;
}

int writeImage(WriteContext* ctx, const model::Image& image, const std::string& where) {
  if (image.empty()) return -1;
  if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
    throw WriteRefusal(where + " holds " + std::to_string(image.rgba.size()) +
                       " bytes for a " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " image");
  }
  if (std::size_t(image.width) * std::size_t(image.height) > kMaxImagePixels) {
    throw WriteRefusal(where + " is larger than a viewer file holds (" +
                       std::to_string(kMaxImagePixels) + " pixels)");
  }
  const std::string png = encodePng(image);
  if (png.empty()) throw WriteRefusal(where + " cannot be encoded as PNG");
  const int view = ctx->buffer.addBlob(png);
  auto [it, inserted] = ctx->imageByView.emplace(view, static_cast<int>(ctx->images.size()));
  if (inserted) {
    ctx->images.push_back({{"bufferView", view}, {"mimeType", "image/png"}});
  }
  return it->second;
}

int writeSampler(WriteContext* ctx, const model::Texture& texture) {
  const int wrap = texture.tiling == 0 ? kWrapClamp : texture.tiling == 1 ? kWrapMirror
                                                                          : kWrapRepeat;
  Json sampler;
  sampler["magFilter"] = texture.nearestFilter ? kFilterNearest : kFilterLinear;
  sampler["minFilter"] = texture.nearestFilter ? kFilterNearest : kFilterLinearMipmapLinear;
  if (wrap != kWrapRepeat) {
    sampler["wrapS"] = wrap;
    sampler["wrapT"] = wrap;
  }
  return dedupe(&ctx->samplerByKey, &ctx->samplers, sampler, sampler.dump());
}

// The glTF texture a face names, or -1 (no such texture, or one without an image).
int textureForFace(const WriteContext& ctx, const model::Face& face) {
  if (face.textureName.empty() || face.uv.empty()) return -1;
  const auto& textures = ctx.scene.textures;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    if (textures[i].name == face.textureName) return ctx.textureOf[i];
  }
  return -1;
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

int writeFaceMaterial(WriteContext* ctx, const model::Face& face, const std::string& where) {
  const int texture = textureForFace(*ctx, face);
  if (!face.appearance && texture < 0) return -1;
  Json pbr;
  Json material;
  if (face.appearance) {
    const model::Appearance& a = *face.appearance;
    material["extensions"][kExtension]["appearance"] =
        appearanceToJson(a, where + ".appearance");
    const bool diffuse = a.flags & model::Appearance::kDiffuse;
    const bool transparent = (a.flags & model::Appearance::kTransparency) && a.transparency > 0;
    if (diffuse || transparent) {
      const float alpha = transparent ? clamp01(1.0f - a.transparency) : 1.0f;
      pbr["baseColorFactor"] =
          diffuse ? Json::array({clamp01(a.diffuse[0]), clamp01(a.diffuse[1]),
                                 clamp01(a.diffuse[2]), alpha})
                  : Json::array({1.0, 1.0, 1.0, alpha});
      if (alpha < 1.0f) material["alphaMode"] = "BLEND";
    }
    if (a.flags & model::Appearance::kShininess) {
      // Shininess is 0..1 or a percentage, depending on the host's setting.
      const float shine = a.shininess > 1.0f ? a.shininess / 100.0f : a.shininess;
      pbr["roughnessFactor"] = clamp01(1.0f - shine);
    }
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
  // Keys in a fixed order so the dedupe key does not depend on insertion order.
  Json ordered;
  for (const char* key : {"pbrMetallicRoughness", "alphaMode", "extensions"}) {
    if (material.contains(key)) ordered[key] = material[key];
  }
  return dedupe(&ctx->materialByKey, &ctx->materials, ordered, "F" + ordered.dump());
}

int writeEdgeMaterial(WriteContext* ctx, const model::Edge& edge, bool hidden) {
  if (!edge.hasColor) return -1;
  const uint32_t color = hidden ? lighterColor(edge.color) : edge.color;
  const double r = (color & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0,
               b = ((color >> 16) & 0xFF) / 255.0;
  Json material;
  material["pbrMetallicRoughness"] = {{"baseColorFactor", {r, g, b, 1.0}},
                                      {"metallicFactor", 0.0}};
  material["extensions"][kUnlit] = Json::object();
  ctx->usesUnlit = true;
  return dedupe(&ctx->materialByKey, &ctx->materials, material, "E" + material.dump());
}

// Non-unit normals are normalised so the file stays valid; a zero normal cannot be, and the
// face is then written without normals.
bool unitNormals(const std::vector<float>& normals, std::vector<float>* out) {
  *out = normals;
  for (std::size_t i = 0; i + 2 < out->size(); i += 3) {
    const double x = (*out)[i], y = (*out)[i + 1], z = (*out)[i + 2];
    const double squared = x * x + y * y + z * z;
    if (std::fabs(squared - 1.0) <= 1e-4) continue;
    if (!(squared > 1e-24)) return false;
    const double length = std::sqrt(squared);
    (*out)[i] = float(x / length);
    (*out)[i + 1] = float(y / length);
    (*out)[i + 2] = float(z / length);
  }
  return true;
}

Json writeFacePrimitive(WriteContext* ctx, const model::Face& face, const std::string& where) {
  const std::size_t vertices = face.vertexCount();
  if (face.positions.size() % 3 != 0) {
    throw WriteRefusal(where + " has " + std::to_string(face.positions.size()) +
                       " position values, not three per vertex");
  }
  if (!face.normals.empty() && face.normals.size() != face.positions.size()) {
    throw WriteRefusal(where + " has " + std::to_string(face.normals.size() / 3) +
                       " normals for " + std::to_string(vertices) + " vertices");
  }
  if (!face.uv.empty() && face.uv.size() != vertices * 2) {
    throw WriteRefusal(where + " has " + std::to_string(face.uv.size() / 2) +
                       " texture coordinates for " + std::to_string(vertices) + " vertices");
  }
  if (face.indices.size() % 3 != 0) {
    throw WriteRefusal(where + " has an index list that is not three per triangle");
  }
  for (std::size_t i = 0; i < face.indices.size(); ++i) {
    if (face.indices[i] >= vertices) {
      throw WriteRefusal(where + ".indices[" + std::to_string(i) + "] is " +
                         std::to_string(face.indices[i]) + ", past its " +
                         std::to_string(vertices) + " vertices");
    }
  }
  checkFinite(face.positions.data(), face.positions.size(), where + ".positions");
  checkFinite(face.normals.data(), face.normals.size(), where + ".normals");
  checkFinite(face.uv.data(), face.uv.size(), where + ".uv");

  Json primitive;
  Json& attributes = primitive["attributes"];
  attributes["POSITION"] =
      ctx->buffer.addFloats(face.positions.data(), vertices, 3, true, kTargetArray);
  std::vector<float> normals;
  if (!face.normals.empty() && unitNormals(face.normals, &normals)) {
    attributes["NORMAL"] = ctx->buffer.addFloats(normals.data(), vertices, 3, false, kTargetArray);
  }
  if (!face.uv.empty()) {
    attributes["TEXCOORD_0"] =
        ctx->buffer.addFloats(face.uv.data(), vertices, 2, false, kTargetArray);
  }
  if (!face.indices.empty()) {
    primitive["indices"] =
        ctx->buffer.addIndices(face.indices.data(), face.indices.size(), vertices);
  } else {
    primitive["mode"] = kModePoints;  // vertices without triangles are kept as points
  }
  const int material = writeFaceMaterial(ctx, face, where);
  if (material >= 0) primitive["material"] = material;
  return primitive;
}

Json faceToJson(const model::Face& face, const std::string& where) {
  static const model::Transform kDefault;
  Json out = Json::object();
  if (!face.name.empty()) out["name"] = face.name;
  if (face.flag) out["flag"] = true;
  if (!face.textureName.empty()) out["textureName"] = face.textureName;
  if (face.textureScale != 1.0) out["textureScale"] = finite(face.textureScale, where);
  const auto& t = face.textureTransform;
  if (t.rotation != kDefault.rotation || t.translation.x != 0 || t.translation.y != 0 ||
      t.translation.z != 0 || t.scale != 1.0 || t.flags != kDefault.flags) {
    out["textureTransform"] = transformToJson(t, where + ".textureTransform");
  }
  return out;
}

Json edgeToJson(const model::Edge& e, const std::string& where) {
  Json out = Json::object();
  if (!e.name.empty()) out["name"] = e.name;
  if (e.flag) out["flag"] = true;
  out["kind"] = static_cast<int>(e.kind);
  if (e.hasColor) out["hasColor"] = true;
  if (e.color != 0) out["color"] = e.color;
  if (e.pattern != 0) out["pattern"] = e.pattern;
  if (!e.points.empty()) {
    Json points = Json::array();
    for (std::size_t i = 0; i < e.points.size(); ++i) {
      points.push_back(vecToJson(e.points[i], at(where + ".points", i)));
    }
    out["points"] = std::move(points);
  }
  if (e.fullCircle) out["fullCircle"] = true;
  auto vec = [&](const char* key, const model::Vec3& v) {
    if (v.x != 0 || v.y != 0 || v.z != 0) out[key] = vecToJson(v, where + "." + key);
  };
  vec("centre", e.centre);
  vec("axis1", e.axis1);
  vec("axis2", e.axis2);
  if (e.startAngle != 0) out["startAngle"] = finite(e.startAngle, where + ".startAngle");
  if (e.endAngle != 0) out["endAngle"] = finite(e.endAngle, where + ".endAngle");
  if (e.degree != 0) out["degree"] = e.degree;
  auto floats = [&](const char* key, const std::vector<float>& v) {
    if (!v.empty()) out[key] = floatsToJson(v, where + "." + key);
  };
  floats("controlPoints", e.controlPoints);
  floats("weights", e.weights);
  floats("knots", e.knots);
  floats("polygon", e.polygon);
  if (e.closed) out["closed"] = true;
  return out;
}

// The edge as drawn: 2D content of drawings within the sheet's chord tolerance and its hidden
// edges in dashes just behind the sheet; other curves at the fixed step.
EdgeShape drawnEdge(const WriteContext& ctx, std::size_t body, const model::Edge& edge) {
  if (!ctx.sheetContent[body]) return shapeOfEdge(edge);
  EdgeShape shape = shapeOfEdge(edge, Sampling{kSheetChord});
  if (edge.pattern == kHiddenPattern) {
    shape = dashed(shape);
    moveAlongZ(&shape, -kHiddenDepth);
  }
  return shape;
}

// The line or point primitive of a drawn edge, with the edge's colour (lighter when hidden).
Json edgePrimitive(WriteContext* ctx, std::size_t body, const model::Edge& edge,
                   const EdgeShape& shape) {
  Json primitive;
  primitive["attributes"]["POSITION"] = ctx->buffer.addFloats(
      shape.positions.data(), shape.positions.size() / 3, 3, true, kTargetArray);
  primitive["mode"] = shape.mode;
  const bool hidden = ctx->sheetContent[body] && edge.pattern == kHiddenPattern;
  const int material = writeEdgeMaterial(ctx, edge, hidden);
  if (material >= 0) primitive["material"] = material;
  return primitive;
}

int addMesh(WriteContext* ctx, const model::Body& body, const Json& primitives) {
  Json mesh;
  if (!body.name.empty()) mesh["name"] = body.name;
  mesh["primitives"] = primitives;
  // Bodies with the same geometry share one mesh, whatever their names.
  return dedupe(&ctx->meshByKey, &ctx->meshes, std::move(mesh), primitives.dump());
}

}  // namespace

void writeImagesAndTextures(WriteContext* ctx) {
  const model::Scene& scene = ctx->scene;
  ctx->textureOf.assign(scene.textures.size(), -1);
  for (std::size_t i = 0; i < scene.textures.size(); ++i) {
    const model::Texture& texture = scene.textures[i];
    const std::string where = at("textures", i);
    finite(texture.scale, where + ".scale");
    const int image = writeImage(ctx, texture.image, where + ".image");
    if (image < 0) continue;  // a texture named without an image keeps only its name
    ctx->textureOf[i] = static_cast<int>(ctx->textures.size());
    ctx->textures.push_back({{"sampler", writeSampler(ctx, texture)}, {"source", image}});
  }
  ctx->previewImageOf.clear();
  for (std::size_t i = 0; i < scene.configurations.size(); ++i) {
    ctx->previewImageOf.push_back(
        writeImage(ctx, scene.configurations[i].preview, at("configurations", i) + ".preview"));
  }
  ctx->stampImageOf.clear();
  for (std::size_t i = 0; i < scene.stamps.size(); ++i) {
    ctx->stampImageOf.push_back(
        writeImage(ctx, scene.stamps[i].image, at("stamps", i) + ".image"));
  }
}

void writeMeshes(WriteContext* ctx) {
  const model::Scene& scene = ctx->scene;
  std::size_t estimate = 0;  // the face data without sharing, with room for padding
  for (const model::Body& body : scene.bodies) {
    for (const model::Face& face : body.faces) {
      estimate += (face.positions.size() + face.normals.size() + face.uv.size() +
                   face.indices.size()) * 4 + 16;
    }
  }
  ctx->buffer.reserve(estimate);
  ctx->meshOf.assign(scene.bodies.size(), -1);
  ctx->sheetContent.assign(scene.bodies.size(), false);
  if (scene.drawing) {
    auto mark = [&](const std::vector<model::Index>& bodies) {
      for (model::Index body : bodies) ctx->sheetContent[std::size_t(body)] = true;
    };
    for (const model::Sheet& sheet : scene.drawing->sheets) {
      mark(sheet.bodies);
      for (const model::View& view : sheet.views) mark(view.bodies);
    }
  }
  ctx->bodyFaces.assign(scene.bodies.size(), Json::array());
  ctx->bodyEdges.assign(scene.bodies.size(), Json::array());
  for (std::size_t b = 0; b < scene.bodies.size(); ++b) {
    const model::Body& body = scene.bodies[b];
    const std::string where = at("bodies", b);
    Json primitives = Json::array();
    for (std::size_t f = 0; f < body.faces.size(); ++f) {
      const model::Face& face = body.faces[f];
      const std::string faceWhere = at(where + ".faces", f);
      Json json = faceToJson(face, faceWhere);
      if (face.vertexCount() > 0 || !face.indices.empty()) {
        json["primitive"] = primitives.size();
        primitives.push_back(writeFacePrimitive(ctx, face, faceWhere));
      } else {
        checkFinite(face.normals.data(), face.normals.size(), faceWhere + ".normals");
        checkFinite(face.uv.data(), face.uv.size(), faceWhere + ".uv");
        if (!face.normals.empty() || !face.uv.empty()) {
          throw WriteRefusal(faceWhere + " has normals or texture coordinates but no vertices");
        }
        if (face.appearance) json["appearance"] = appearanceToJson(*face.appearance, faceWhere);
      }
      ctx->bodyFaces[b].push_back(std::move(json));
    }
    for (std::size_t e = 0; e < body.edges.size(); ++e) {
      const model::Edge& edge = body.edges[e];
      const std::string edgeWhere = at(where + ".edges", e);
      Json json = edgeToJson(edge, edgeWhere);
      const EdgeShape shape = drawnEdge(*ctx, b, edge);
      if (!shape.positions.empty()) {
        checkFinite(shape.positions.data(), shape.positions.size(), edgeWhere + " (as drawn)");
        json["primitive"] = primitives.size();
        primitives.push_back(edgePrimitive(ctx, b, edge, shape));
      }
      ctx->bodyEdges[b].push_back(std::move(json));
    }
    if (primitives.empty()) continue;
    ctx->meshOf[b] = addMesh(ctx, body, primitives);
  }
}

int writeClippedMesh(WriteContext* ctx, model::Index index, const ClipPlanes& clip) {
  const std::size_t b = std::size_t(index);
  const model::Body& body = ctx->scene.bodies[b];
  const std::string where = at("bodies", b);
  // The body was written whole before, so its data has passed every check.
  Json primitives = Json::array();
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    const model::Face cut = clipFace(body.faces[f], clip);
    if (cut.vertexCount() == 0) continue;
    primitives.push_back(writeFacePrimitive(ctx, cut, at(where + ".faces", f)));
  }
  for (const model::Edge& edge : body.edges) {
    const EdgeShape shape = clipShape(drawnEdge(*ctx, b, edge), clip);
    if (!shape.positions.empty()) primitives.push_back(edgePrimitive(ctx, b, edge, shape));
  }
  if (primitives.empty()) return -1;
  return addMesh(ctx, body, primitives);
}

}  // namespace vexcore::file
