// Emitters of images, samplers, textures, edge materials and meshes. Faces become triangle
// primitives (their materials in GltfMaterials.cpp), edges point or line primitives; identical
// meshes and materials are written once; a body gets one mesh per appearance it inherits. The
// views with a clip rectangle get meshes of their own, cut at the rectangle.
#include <algorithm>
#include <cmath>

#include "file/EdgeShapes.h"
#include "file/GltfWriter.h"
#include "file/ImageCodec.h"
#include "file/LineDashes.h"
#include "file/ViewClip.h"

namespace vexcore::file {
namespace {

// Sampler wrap and filter codes as glTF stores them; repeat is glTF's default wrap, so
// writeSampler leaves wrapS and wrapT out for it.
constexpr int kWrapClamp = 33071, kWrapMirror = 33648, kWrapRepeat = 10497;
constexpr int kFilterNearest = 9728, kFilterLinear = 9729, kFilterLinearMipmapLinear = 9987;

// Builds the paths that refusal messages name, e.g. at("textures", 2) gives "textures[2]".
std::string at(const std::string& list, std::size_t index) {
  return list + "[" + std::to_string(index) + "]";
}

void checkImageSize(int32_t width, int32_t height, const std::string& where) {
  // The product is taken in size_t so two large int32 sides cannot overflow before the compare; a
  // 5000 x 4000 image counts as 20,000,000 pixels.
  if (std::size_t(width) * std::size_t(height) > kMaxImagePixels) {
    throw WriteRefusal(where + " is larger than a viewer file holds (" +
                       std::to_string(kMaxImagePixels) + " pixels)");
  }
}

int writePng(WriteContext* ctx, const std::string& png) {
  // imageByView is keyed by buffer view, so if addBlob hands back a view index already listed, the
  // image written for it before is returned and no second image entry is made.
  const int view = ctx->buffer.addBlob(png);
  // The would-be index is the image's position in images, and it is claimed only when the view is
  // new.
  auto [it, inserted] = ctx->imageByView.emplace(view, static_cast<int>(ctx->images.size()));
  if (inserted) {
    ctx->images.push_back({{"bufferView", view}, {"mimeType", "image/png"}});
  }
  return it->second;
}

int writeImage(WriteContext* ctx, const model::Image& image, const std::string& where) {
  // -1 means no image: writeImagesAndTextures then skips the texture, and keeps -1 as the entry
  // for an empty preview or stamp.
  if (image.empty()) return -1;
  // Raw pixels must be exactly four bytes each: a 3 x 2 image needs 24 bytes, and any other count
  // is refused before encoding.
  if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
    throw WriteRefusal(where + " holds " + std::to_string(image.rgba.size()) +
                       " bytes for a " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " image");
  }
  checkImageSize(image.width, image.height, where);
  const std::string png = encodePng(image);
  if (png.empty()) throw WriteRefusal(where + " cannot be encoded as PNG");
  return writePng(ctx, png);
}

// An image encoded when it was taken goes in as it stands: the same pixels, the same bytes.
int writeImage(WriteContext* ctx, const model::EncodedImage& image, const std::string& where) {
  if (image.empty()) return -1;
  // The width and height checked here come from the model, not from the PNG bytes; of the bytes
  // only the signature is tested.
  if (image.width <= 0 || image.height <= 0 || !hasPngSignature(*image.png))
    throw WriteRefusal(where + " is no PNG image");
  checkImageSize(image.width, image.height, where);
  return writePng(ctx, *image.png);
}

int writeSampler(WriteContext* ctx, const model::Texture& texture) {
  // Tiling 0 clamps, 1 mirrors, and every other value, e.g. 5, repeats.
  const int wrap = texture.tiling == 0 ? kWrapClamp : texture.tiling == 1 ? kWrapMirror
                                                                          : kWrapRepeat;
  Json sampler;
  sampler["magFilter"] = texture.nearestFilter ? kFilterNearest : kFilterLinear;
  sampler["minFilter"] = texture.nearestFilter ? kFilterNearest : kFilterLinearMipmapLinear;
  if (wrap != kWrapRepeat) {
    sampler["wrapS"] = wrap;
    sampler["wrapT"] = wrap;
  }
  // The key is the sampler's JSON text, so textures with the same filters and wrap share one
  // sampler index.
  return dedupe(&ctx->samplerByKey, &ctx->samplers, sampler, sampler.dump());
}

int writeEdgeMaterial(WriteContext* ctx, const model::Edge& edge, bool hidden) {
  // -1 makes edgePrimitive write the primitive without a material.
  if (!edge.hasColor) return -1;
  // Colours are packed with red in the low byte, green in the next and blue in the third; the top
  // byte is not read.
  const uint32_t color = hidden ? lighterColor(edge.color) : edge.color;
  // Host colours are sRGB; glTF's base colour is linear, as for faces.
  const float r = srgbToLinear(float(color & 0xFF) / 255.0f),
              g = srgbToLinear(float((color >> 8) & 0xFF) / 255.0f),
              b = srgbToLinear(float((color >> 16) & 0xFF) / 255.0f);
  Json material;
  material["pbrMetallicRoughness"] = {{"baseColorFactor", {r, g, b, 1.0}},
                                      {"metallicFactor", 0.0}};
  material["extensions"][kUnlit] = Json::object();
  ctx->usesUnlit = true;
  // The "E" prefix sets edge keys apart within materialByKey; edges with equal colour and hidden
  // state share one material.
  return dedupe(&ctx->materialByKey, &ctx->materials, material, "E" + material.dump());
}

// Non-unit normals are normalised so the file stays valid; a zero normal cannot be, and the
// face is then written without normals.
bool unitNormals(const std::vector<float>& normals, std::vector<float>* out) {
  *out = normals;
  // A normal whose squared length lies within 1e-4 of 1 stays as given; any other is divided by
  // its length, e.g. (0, 3, 4) has squared length 25, length 5, and becomes (0, 0.6, 0.8).
  for (std::size_t i = 0; i + 2 < out->size(); i += 3) {
    const double x = (*out)[i], y = (*out)[i + 1], z = (*out)[i + 2];
    const double squared = x * x + y * y + z * z;
    if (std::fabs(squared - 1.0) <= 1e-4) continue;
    // The negated compare also catches NaN; returning false drops all of the face's normals, and
    // the partly normalised copy left in out is then not used.
    if (!(squared > 1e-24)) return false;
    const double length = std::sqrt(squared);
    (*out)[i] = float(x / length);
    (*out)[i + 1] = float(y / length);
    (*out)[i + 2] = float(z / length);
  }
  return true;
}

Json writeFacePrimitive(WriteContext* ctx, const model::Face& face, const std::string& where) {
  // Every count, range and finiteness check below runs before anything of this face is added to
  // the buffer, so a refused face writes no accessor.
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
    // With 4 vertices the valid indices are 0 to 3; an index of 4 is refused, naming its position
    // in the list.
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
  // NORMAL is written only when every normal could be made unit length; otherwise the primitive
  // goes without normals rather than being refused.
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
  return primitive;  // its material depends on where the body is drawn (meshForBody)
}

Json faceToJson(const model::Face& face, const std::string& where) {
  // Only fields that differ from their defaults are written, so a plain face becomes {}; the
  // texture transform is compared field by field with a default Transform.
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

// A polyline set drawn as it is keeps its exact points in its primitive's positions only.
Json edgeToJson(const model::Edge& e, bool polygonInPrimitive, const std::string& where) {
  // As for faces, default values are left out, except kind, which is written for every edge.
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
  // Centre and axes are written only when they are not the zero vector.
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
  // When the drawn shape has runs, the polygon's points are already the primitive's positions, so
  // they are not repeated here.
  if (!polygonInPrimitive) floats("polygon", e.polygon);
  if (e.closed) out["closed"] = true;
  if (!e.runs.empty()) out["runs"] = e.runs;
  return out;
}

// Runs that do not add up to the polygon's points cannot be drawn.
void checkRuns(const model::Edge& e, const std::string& where) {
  // Runs split an open polygon into polylines of at least 2 points each; e.g. runs {2, 3} need 5
  // points, i.e. 15 polygon values, and any other count is refused.
  if (e.runs.empty()) return;
  if (e.kind != model::EdgeKind::Polygon || e.closed) {
    throw WriteRefusal(where + " has several polylines but is no open polygon");
  }
  std::size_t total = 0;
  for (std::int32_t run : e.runs) {
    if (run < 2) throw WriteRefusal(where + " has a polyline of fewer than 2 points");
    total += std::size_t(run);
  }
  if (total * 3 != e.polygon.size() || total > 0xFFFFFFFEu) {
    throw WriteRefusal(where + " has polylines of " + std::to_string(total) + " points for " +
                       std::to_string(e.polygon.size() / 3) + " points");
  }
}

// The edge as drawn: 2D content of drawings within the sheet's chord tolerance and its hidden
// edges in dashes just behind the sheet; other curves at the fixed step, in dashes as hidden
// edges are when their line is not solid (centre lines, dashed and dotted lines ...).
EdgeShape drawnEdge(const WriteContext& ctx, std::size_t body, const model::Edge& edge) {
  // Bodies off the sheets use shapeOfEdge's own sampling and any nonzero pattern is dashed; on a
  // sheet only the hidden pattern is dashed, and other patterns are drawn solid.
  if (!ctx.sheetContent[body]) {
    const EdgeShape shape = shapeOfEdge(edge);
    return edge.pattern != 0 ? dashed(shape) : shape;
  }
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
  // Three values make one point; without runs the primitive gets no index list and its points are
  // drawn in the order given.
  const std::size_t points = shape.positions.size() / 3;
  primitive["attributes"]["POSITION"] =
      ctx->buffer.addFloats(shape.positions.data(), points, 3, true, kTargetArray);
  if (!shape.runs.empty()) {
    const std::vector<std::uint32_t> segments = segmentsOfRuns(shape.runs);
    primitive["indices"] = ctx->buffer.addIndices(segments.data(), segments.size(), points);
  }
  primitive["mode"] = shape.mode;
  // The same test as in drawnEdge: only sheet content with the hidden pattern takes the lighter
  // colour.
  const bool hidden = ctx->sheetContent[body] && edge.pattern == kHiddenPattern;
  const int material = writeEdgeMaterial(ctx, edge, hidden);
  if (material >= 0) primitive["material"] = material;
  return primitive;
}

int addMesh(WriteContext* ctx, const model::Body& body, const Json& primitives) {
  Json mesh;
  // The key below is the primitives' text alone, so a later body with equal primitives but another
  // name gets this mesh, under the first body's name.
  if (!body.name.empty()) mesh["name"] = body.name;
  mesh["primitives"] = primitives;
  // Bodies with the same geometry and materials share one mesh, whatever their names.
  return dedupe(&ctx->meshByKey, &ctx->meshes, std::move(mesh), primitives.dump());
}

}  // namespace

int dedupe(std::map<std::string, int>* byKey, Json* list, Json item, const std::string& key) {
  // An item whose key is already present is dropped, and the index of the first item with that key
  // is returned.
  auto [it, inserted] = byKey->emplace(key, static_cast<int>(list->size()));
  if (inserted) list->push_back(std::move(item));
  return it->second;
}

void writeImagesAndTextures(WriteContext* ctx) {
  const model::Scene& scene = ctx->scene;
  // textureOf runs parallel to scene.textures; an entry stays -1 when its texture has no image.
  ctx->textureOf.assign(scene.textures.size(), -1);
  for (std::size_t i = 0; i < scene.textures.size(); ++i) {
    const model::Texture& texture = scene.textures[i];
    const std::string where = at("textures", i);
    // The scale is checked even for a texture that is skipped below.
    finite(texture.scale, where + ".scale");
    const int image = writeImage(ctx, texture.image, where + ".image");
    if (image < 0) continue;  // a texture named without an image keeps only its name
    ctx->textureOf[i] = static_cast<int>(ctx->textures.size());
    ctx->textures.push_back({{"sampler", writeSampler(ctx, texture)}, {"source", image}});
  }
  ctx->previewImageOf.clear();
  // previewImageOf and stampImageOf get one entry per configuration and per stamp, -1 for an empty
  // image, so their indices match the scene's.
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
  // Four bytes per value plus 16 per face; a face with 3 positions, 3 normals, no uv and 3 indices
  // adds (9 + 9 + 0 + 3) * 4 + 16 = 100 bytes.
  std::size_t estimate = 0;  // the face data without sharing, with room for padding
  for (const model::Body& body : scene.bodies) {
    for (const model::Face& face : body.faces) {
      estimate += (face.positions.size() + face.normals.size() + face.uv.size() +
                   face.indices.size()) * 4 + 16;
    }
  }
  ctx->buffer.reserve(estimate);
  // sheetContent marks bodies listed by a sheet or one of its views; drawnEdge and edgePrimitive
  // read it, so it is set before any edge is drawn.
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
  ctx->bodyPrimitives.assign(scene.bodies.size(), BodyPrimitives{});
  ctx->bodyFaces.assign(scene.bodies.size(), Json::array());
  ctx->bodyEdges.assign(scene.bodies.size(), Json::array());
  for (std::size_t b = 0; b < scene.bodies.size(); ++b) {
    const model::Body& body = scene.bodies[b];
    const std::string where = at("bodies", b);
    BodyPrimitives& out = ctx->bodyPrimitives[b];
    for (std::size_t f = 0; f < body.faces.size(); ++f) {
      const model::Face& face = body.faces[f];
      const std::string faceWhere = at(where + ".faces", f);
      Json json = faceToJson(face, faceWhere);
      // A face with vertices or indices gets a primitive; its JSON records the primitive's
      // position and faceOf records the face, so primitive p belongs to face faceOf[p].
      if (face.vertexCount() > 0 || !face.indices.empty()) {
        json["primitive"] = out.primitives.size();
        out.primitives.push_back(writeFacePrimitive(ctx, face, faceWhere));
        out.faceOf.push_back(int(f));
      } else {
        // A face without vertices keeps only its JSON, with its appearance there instead of in a
        // material; normals or texture coordinates would have no vertex to belong to and are
        // refused.
        checkFinite(face.normals.data(), face.normals.size(), faceWhere + ".normals");
        checkFinite(face.uv.data(), face.uv.size(), faceWhere + ".uv");
        if (!face.normals.empty() || !face.uv.empty()) {
          throw WriteRefusal(faceWhere + " has normals or texture coordinates but no vertices");
        }
        if (face.appearance) json["appearance"] = appearanceToJson(*face.appearance, faceWhere);
      }
      ctx->bodyFaces[b].push_back(std::move(json));
    }
    // open is indexed by face number and read by meshForBody when it writes each face's material.
    out.open = facesOnOpenBoundary(body);
    for (std::size_t e = 0; e < body.edges.size(); ++e) {
      const model::Edge& edge = body.edges[e];
      const std::string edgeWhere = at(where + ".edges", e);
      checkRuns(edge, edgeWhere);
      const EdgeShape shape = drawnEdge(*ctx, b, edge);
      // The shape is drawn first because whether it has runs decides whether the polygon goes into
      // the JSON.
      Json json = edgeToJson(edge, !shape.runs.empty(), edgeWhere);
      if (!shape.positions.empty()) {
        checkFinite(shape.positions.data(), shape.positions.size(), edgeWhere + " (as drawn)");
        json["primitive"] = out.primitives.size();
        out.primitives.push_back(edgePrimitive(ctx, b, edge, shape));
        // -1 in faceOf marks an edge primitive, which meshForBody, finishBodyMeshes and
        // writeClippedMesh skip.
        out.faceOf.push_back(-1);
      }
      ctx->bodyEdges[b].push_back(std::move(json));
    }
  }
  // The extension names the mesh a body is first drawn with (finishBodyMeshes).
  ctx->meshOf.assign(scene.bodies.size(), -1);
  // meshOf stays -1 until the first meshForBody call for the body records its mesh and the look it
  // was built in.
  ctx->meshLookOf.assign(scene.bodies.size(), MeshLook{});
}

void finishBodyMeshes(WriteContext* ctx) {
  const model::Scene& scene = ctx->scene;
  for (std::size_t b = 0; b < scene.bodies.size(); ++b) {
    // A body that no earlier meshForBody call drew gets the mesh in its faces' own appearances.
    if (ctx->meshOf[b] < 0) {
      // Drawn nowhere: its faces in their own appearances.
      ctx->meshOf[b] = meshForBody(ctx, model::Index(b), nullptr, false, "");
      continue;
    }
    // Where the mesh shows a face in its part's appearance, the extension says so, and keeps
    // an own appearance that the part's overrides.
    const MeshLook& look = ctx->meshLookOf[b];
    // Nothing is marked when the body's first mesh used no inherited appearance.
    if (!look.inherited) continue;
    const BodyPrimitives& source = ctx->bodyPrimitives[b];
    for (std::size_t p = 0; p < source.faceOf.size(); ++p) {
      const int f = source.faceOf[p];
      if (f < 0) continue;
      const model::Face& face = scene.bodies[b].faces[std::size_t(f)];
      // A face with its own appearance keeps it unless the part's overrides it; only the other
      // faces are marked inherited.
      if (face.appearance && !look.overrides) continue;
      Json& json = ctx->bodyFaces[b][std::size_t(f)];
      json["inherited"] = true;
      if (face.appearance) {
        json["appearance"] = appearanceToJson(*face.appearance,
                                              at(at("bodies", b) + ".faces", std::size_t(f)));
      }
    }
  }
}

int meshForBody(WriteContext* ctx, model::Index body, const model::Appearance* inherited,
                bool overrides, const std::string& inheritedWhere) {
  const BodyPrimitives& source = ctx->bodyPrimitives[std::size_t(body)];
  // A body with no primitives gets -1, and nothing is cached or recorded for it.
  if (source.primitives.empty()) return -1;
  std::string context;
  if (inherited) {
    // The context is empty without an inherited appearance, else that appearance's JSON text, with
    // "!" in front when it overrides; the same appearance with and without override thus gives two
    // meshes.
    context = (overrides ? "!" : "") + appearanceToJson(*inherited, inheritedWhere).dump();
  }
  // Meshes are cached per body and context, so a body drawn under many nodes in one look is built
  // once.
  auto known = ctx->meshOfContext.find({body, context});
  if (known != ctx->meshOfContext.end()) return known->second;
  const model::Body& b = ctx->scene.bodies[std::size_t(body)];
  Json primitives = source.primitives;
  for (std::size_t p = 0; p < primitives.size(); ++p) {
    const int f = source.faceOf[p];
    if (f < 0) continue;
    const model::Face& face = b.faces[std::size_t(f)];
    // The face's own appearance, unless the part's overrides it; else the part's, which does
    // not tint a texture picture of the face.
    const bool own = face.appearance && !(inherited && overrides);
    const bool pictured = textureForFace(*ctx, face) >= 0;
    // Cases: an own appearance not overridden is used; a textured face under a non-overriding part
    // gets none, so the picture stays untinted; every other face takes the inherited one, which
    // may itself be null.
    const model::Appearance* appearance =
        own ? &*face.appearance : (pictured && !overrides) ? nullptr : inherited;
    const std::string where =
        own ? at(at("bodies", std::size_t(body)) + ".faces", std::size_t(f)) + ".appearance"
            : inheritedWhere;
    primitives[p]["material"] =
        writeFaceMaterial(ctx, face, appearance, source.open[std::size_t(f)], where);
  }
  const int index = addMesh(ctx, b, primitives);
  ctx->meshOfContext.emplace(std::make_pair(body, context), index);
  // Only the first mesh built for the body becomes its meshOf, with its look; finishBodyMeshes
  // reads that look.
  if (ctx->meshOf[std::size_t(body)] < 0) {
    ctx->meshOf[std::size_t(body)] = index;
    ctx->meshLookOf[std::size_t(body)] = {inherited, overrides};
  }
  return index;
}

int writeClippedMesh(WriteContext* ctx, model::Index index, const ClipPlanes& clip, int cutFrom) {
  const std::size_t b = std::size_t(index);
  const model::Body& body = ctx->scene.bodies[b];
  const std::string where = at("bodies", b);
  const BodyPrimitives& source = ctx->bodyPrimitives[b];
  // Primitive p of the whole mesh is the same face's: its cut keeps the whole face's material.
  const Json& whole = ctx->meshes.at(std::size_t(cutFrom)).at("primitives");
  // The body was written whole before, so its data has passed every check.
  Json primitives = Json::array();
  // p also counts the edge primitives skipped here, so it keeps pointing at the same slot in
  // whole.
  for (std::size_t p = 0; p < source.faceOf.size(); ++p) {
    const int f = source.faceOf[p];
    if (f < 0) continue;
    const model::Face cut = clipFace(body.faces[std::size_t(f)], clip);
    // Faces the rectangle cuts away entirely are dropped with their materials.
    if (cut.vertexCount() == 0) continue;
    Json primitive = writeFacePrimitive(ctx, cut, at(where + ".faces", std::size_t(f)));
    primitive["material"] = whole[p]["material"];
    primitives.push_back(std::move(primitive));
  }
  for (const model::Edge& edge : body.edges) {
    // Edges are drawn as in the whole mesh and then clipped; an edge left empty adds nothing.
    const EdgeShape shape = clipShape(drawnEdge(*ctx, b, edge), clip);
    if (!shape.positions.empty()) primitives.push_back(edgePrimitive(ctx, b, edge, shape));
  }
  // -1 when the rectangle leaves nothing of the body; addBodyNode then adds no node for it.
  if (primitives.empty()) return -1;
  return addMesh(ctx, body, primitives);
}

}  // namespace vexcore::file
