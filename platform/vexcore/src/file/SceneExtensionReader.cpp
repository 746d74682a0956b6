// Rebuilding the scene from a loaded viewer file: the VEXTRA_scene extension gives the objects
// and their exact data, the glTF meshes give the faces' geometry, materials their appearance and
// images the pixels. Every index read is checked before it is used.
#include "file/TinyGltf.h"

#include "file/EdgeShapes.h"
#include "file/GltfReader.h"
#include "file/GltfWriter.h"
#include "file/ImageCodec.h"

namespace vexcore::file {
namespace {

// Failures that are raised here become a FormatError reading "where: what". Because it is
// noreturn, callers need no value after a call.
[[noreturn]] void bad(const std::string& where, const std::string& what) {
  throw FormatError(where + ": " + what);
}

// Builds a location for messages; for example, at("nodes", 3) is "nodes[3]".
std::string at(const std::string& list, std::size_t index) {
  return list + "[" + std::to_string(index) + "]";
}

// The largest int32. Int32 fields are read in [-kMaxIndex - 1, kMaxIndex], the full int32 range,
// and index fields in [0, kMaxIndex].
constexpr std::int64_t kMaxIndex = 0x7FFFFFFF;

// Holds references only, so it must not outlive the parsed JSON root or the tinygltf model it was
// built from.
struct ReadContext {
  const Json& root;
  const tinygltf::Model& gltf;
};

// Every entry must be an integer in [0, size). With size 3, the list [0, 2] passes and [3] throws;
// with size 0, any entry throws. Duplicates are kept.
std::vector<model::Index> indexList(const JsonObject& o, const char* key, std::size_t size) {
  std::vector<model::Index> out;
  const Json& list = o.array(key);
  for (const Json& item : list) {
    if (!item.is_number_integer()) bad(o.where(key), "indices are expected");
    const std::int64_t v = item.get<std::int64_t>();
    // The sign test comes first, so the unsigned cast only sees non-negative values.
    if (v < 0 || std::uint64_t(v) >= size) bad(o.where(key), "an index is out of range");
    out.push_back(model::Index(v));
  }
  return out;
}

// An absent key gives kNone; a present one is read in the range [0, size - 1].
model::Index optionalIndex(const JsonObject& o, const char* key, std::size_t size) {
  if (!o.has(key)) return model::kNone;
  return model::Index(o.integer(key, 0, std::int64_t(size) - 1));
}

// Only an 8-bit, four-channel image whose pixel buffer is exactly width × height × 4 bytes is
// accepted, so a 2 × 3 image needs 24 bytes. An absent key gives an empty Image and no error.
model::Image readImage(const ReadContext& ctx, const JsonObject& o, const char* key) {
  model::Image image;
  if (!o.has(key)) return image;
  const auto index = std::size_t(o.integer(key, 0, std::int64_t(ctx.gltf.images.size()) - 1));
  const tinygltf::Image& source = ctx.gltf.images[index];
  if (source.component != 4 || source.bits != 8 || source.width <= 0 || source.height <= 0 ||
      source.image.size() != std::size_t(source.width) * std::size_t(source.height) * 4) {
    bad(o.where(key), "the image could not be decoded");
  }
  image.width = source.width;
  image.height = source.height;
  image.rgba = source.image;
  return image;
}

// Returns a pointer into `object`, valid while that object lives. It is null when there is no
// extensions object or the object has no kExtension entry.
const Json* gltfExtension(const Json& object) {
  auto ext = object.find("extensions");
  if (ext == object.end() || !ext->is_object()) return nullptr;
  auto ours = ext->find(kExtension);
  return ours == ext->end() ? nullptr : &*ours;
}

std::vector<model::HoleRecord> readHoles(const JsonObject& o) {
  std::vector<model::HoleRecord> out;
  for (const JsonObject& h : o.objects("holes")) {
    model::HoleRecord r;
    r.end1 = vecFromJson(h.raw("end1"), h.where("end1"));
    r.end2 = vecFromJson(h.raw("end2"), h.where("end2"));
    r.diameter = h.number("diameter");
    out.push_back(r);
  }
  return out;
}

model::ExportSettings readExportParams(const JsonObject& o) {
  model::ExportSettings p;
  // Byte settings must lie in 0..255, int32 settings anywhere in the int32 range, and
  // backgroundColor in the full unsigned 32-bit range. Only "present" is given a default here.
  auto byte = [&](const char* key) { return std::uint8_t(o.integer(key, 0, 255)); };
  auto int32 = [&](const char* key) {
    return std::int32_t(o.integer(key, -kMaxIndex - 1, kMaxIndex));
  };
  p.present = o.boolean("present", false);
  p.previousExportCrashed = byte("previousExportCrashed");
  p.shadedSolids = byte("shadedSolids");
  p.enableViewerTools = byte("enableViewerTools");
  p.measure = byte("measure");
  p.stl = byte("stl");
  p.shaded = byte("shaded");
  p.hiddenLines = byte("hiddenLines");
  p.unitCode = int32("unitCode");
  p.displayMode = int32("displayMode");
  p.sceneKind = int32("sceneKind");
  p.viewTransform = transformFromJson(o.raw("viewTransform"), o.where("viewTransform"));
  p.backgroundColor = std::uint32_t(o.integer("backgroundColor", 0, 0xFFFFFFFFLL));
  return p;
}

// Geometry comes from the glTF accessors. Positions are required and give the vertex count (floats
// / 3). Normals, when present, must match positions one for one, and texture coordinates need two
// floats per vertex.
void readFacePrimitive(const ReadContext& ctx, const tinygltf::Primitive& primitive,
                       const std::string& where, model::Face* face) {
  // Gives the accessor index of an attribute, or -1 when the primitive lacks it.
  auto attribute = [&](const char* name) {
    auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
  };
  const int position = attribute("POSITION");
  if (position < 0) bad(where, "the face has no positions");
  face->positions = readFloatAccessor(ctx.gltf, position, 3, where + ".POSITION");
  const std::size_t vertices = face->positions.size() / 3;
  if (attribute("NORMAL") >= 0) {
    face->normals = readFloatAccessor(ctx.gltf, attribute("NORMAL"), 3, where + ".NORMAL");
    if (face->normals.size() != face->positions.size()) bad(where, "normals do not match");
  }
  if (attribute("TEXCOORD_0") >= 0) {
    face->uv = readFloatAccessor(ctx.gltf, attribute("TEXCOORD_0"), 2, where + ".TEXCOORD_0");
    if (face->uv.size() != vertices * 2) bad(where, "texture coordinates do not match");
  }
  // Triangles need an index list of whole triangles, with every index below the vertex count. With
  // 4 vertices, {0, 1, 2, 2, 3, 4} fails on 4.
  if (primitive.mode == kModeTriangles) {
    if (primitive.indices < 0) bad(where, "the triangles have no indices");
    face->indices = readIndexAccessor(ctx.gltf, primitive.indices, where + ".indices");
    if (face->indices.size() % 3 != 0) bad(where, "the indices are not three per triangle");
    for (std::uint32_t index : face->indices) {
      if (index >= vertices) bad(where, "an index is past the vertices");
    }
  } else if (primitive.mode != kModePoints || primitive.indices >= 0) {
    bad(where, "a face is neither triangles nor bare vertices");
  }
  // The appearance is taken from our extension on the material in the raw JSON. A material without
  // that extension leaves the face's appearance unset.
  if (primitive.material >= 0) {
    const Json& materials = ctx.root.at("materials");
    if (std::size_t(primitive.material) >= materials.size()) bad(where, "no such material");
    const Json* ext = gltfExtension(materials[std::size_t(primitive.material)]);
    if (ext) {
      JsonObject o(*ext, "materials[" + std::to_string(primitive.material) + "]." + kExtension);
      if (o.has("appearance")) {
        face->appearance = appearanceFromJson(o.raw("appearance"), o.where("appearance"));
      }
    }
  }
}

// Kind must be 0 to 6, and each run an integer from 2 to kMaxIndex. Most other fields may be
// absent, and then default to zero, false or empty.
model::Edge readEdge(const JsonObject& o) {
  model::Edge e;
  e.name = o.text("name");
  e.flag = o.boolean("flag", false);
  e.kind = model::EdgeKind(o.integer("kind", 0, 6));
  e.hasColor = o.boolean("hasColor", false);
  e.color = std::uint32_t(o.integer("color", 0, 0xFFFFFFFFLL, 0));
  e.pattern = std::int32_t(o.integer("pattern", -kMaxIndex - 1, kMaxIndex, 0));
  const Json& points = o.array("points");
  for (std::size_t i = 0; i < points.size(); ++i) {
    e.points.push_back(vecFromJson(points[i], at(o.where("points"), i)));
  }
  e.fullCircle = o.boolean("fullCircle", false);
  auto vec = [&](const char* key) {
    return o.has(key) ? vecFromJson(o.raw(key), o.where(key)) : model::Vec3{};
  };
  e.centre = vec("centre");
  e.axis1 = vec("axis1");
  e.axis2 = vec("axis2");
  e.startAngle = o.has("startAngle") ? o.single("startAngle") : 0.0f;
  e.endAngle = o.has("endAngle") ? o.single("endAngle") : 0.0f;
  e.degree = std::int32_t(o.integer("degree", -kMaxIndex - 1, kMaxIndex, 0));
  auto floats = [&](const char* key) {
    return o.has(key) ? floatsFromJson(o.raw(key), o.where(key)) : std::vector<float>{};
  };
  e.controlPoints = floats("controlPoints");
  e.weights = floats("weights");
  e.knots = floats("knots");
  e.polygon = floats("polygon");
  e.closed = o.boolean("closed", false);
  for (const Json& run : o.array("runs")) {
    // A count below two is refused, so runs [3, 1] fail at 1.
    if (!run.is_number_integer() || run.get<std::int64_t>() < 2 ||
        run.get<std::int64_t>() > kMaxIndex) {
      bad(o.where("runs"), "point counts of 2 or more are expected");
    }
    e.runs.push_back(std::int32_t(run.get<std::int64_t>()));
  }
  return e;
}

// A polyline set without its points in the extension has them in its primitive's positions;
// either way its runs must add up to them.
void readPolylinePoints(const ReadContext& ctx, const tinygltf::Primitive* primitive,
                        const JsonObject& o, model::Edge* e) {
  // Only a polyline set has runs, so any other edge returns at once.
  if (e->runs.empty()) return;
  if (e->kind != model::EdgeKind::Polygon || e->closed) {
    bad(o.where("runs"), "only an open polygon holds several polylines");
  }
  // Points stored in the extension's polygon take precedence. Only when they are absent are the
  // primitive's positions read into polygon.
  if (!o.has("polygon")) {
    if (!primitive) bad(o.where("runs"), "the polylines have no points");
    auto position = primitive->attributes.find("POSITION");
    if (position == primitive->attributes.end()) bad(o.where("primitive"), "no positions");
    e->polygon = readFloatAccessor(ctx.gltf, position->second, 3, o.where("primitive"));
  }
  std::size_t total = 0;
  // The runs must account for every point, three floats each: runs [2, 3] need 5 points, which is
  // 15 floats.
  for (std::int32_t run : e->runs) total += std::size_t(run);
  if (total * 3 != e->polygon.size())
    bad(o.where("runs"), "the counts do not add up to the points");
}

// The body's mesh index is range-checked once. Each face or edge may then name a primitive of that
// mesh; naming one when the body has no mesh is an error.
model::Body readBody(const ReadContext& ctx, const JsonObject& o) {
  model::Body body;
  body.name = o.text("name");
  body.alias = o.text("alias");
  body.flag = o.boolean("flag", false);
  body.kind = model::BodyKind(o.integer("kind", 0, 1));
  if (o.has("transform")) body.transform = transformFromJson(o.raw("transform"), o.where("transform"));
  const tinygltf::Mesh* mesh = nullptr;
  if (o.has("mesh")) {
    mesh = &ctx.gltf.meshes[std::size_t(
        o.integer("mesh", 0, std::int64_t(ctx.gltf.meshes.size()) - 1))];
  }
  auto primitiveOf = [&](const JsonObject& item) -> const tinygltf::Primitive* {
    if (!item.has("primitive")) return nullptr;
    if (!mesh) bad(item.where("primitive"), "the body has no mesh");
    return &mesh->primitives[std::size_t(
        item.integer("primitive", 0, std::int64_t(mesh->primitives.size()) - 1))];
  };
  for (const JsonObject& f : o.objects("faces")) {
    model::Face face;
    face.name = f.text("name");
    face.flag = f.boolean("flag", false);
    face.textureName = f.text("textureName");
    face.textureScale = f.number("textureScale", 1.0);
    if (f.has("textureTransform")) {
      face.textureTransform =
          transformFromJson(f.raw("textureTransform"), f.where("textureTransform"));
    }
    if (const tinygltf::Primitive* primitive = primitiveOf(f)) {
      readFacePrimitive(ctx, *primitive, f.where("primitive"), &face);
      // A face drawn in its part's appearance: the material's appearance is not its own.
      if (f.boolean("inherited", false)) face.appearance.reset();
    }
    // An appearance written on the face itself is read last, so it replaces both the material's
    // appearance and an inherited reset.
    if (f.has("appearance")) {
      face.appearance = appearanceFromJson(f.raw("appearance"), f.where("appearance"));
    }
    body.faces.push_back(std::move(face));
  }
  for (const JsonObject& e : o.objects("edges")) {
    // The drawn form; the exact data is in the extension, but for a polyline set's points.
    const tinygltf::Primitive* primitive = primitiveOf(e);
    // readEdge runs first because readPolylinePoints needs the edge's kind, closed flag and runs.
    model::Edge edge = readEdge(e);
    readPolylinePoints(ctx, primitive, e, &edge);
    body.edges.push_back(std::move(edge));
  }
  return body;
}

// The scene data comes from the node's extension in the raw JSON, while the name and children come
// from tinygltf's node at the same index. That index is below nodeCount, which readScene keeps at
// most the glTF node count. Bodies and configurations must already be in scene, since the node's
// indices are checked against their counts.
model::Node readNode(const ReadContext& ctx, std::size_t index, const model::Scene& scene,
                     std::size_t nodeCount) {
  const Json& json = ctx.root.at("nodes").at(index);
  const std::string where = at("nodes", index);
  const Json* ext = gltfExtension(json);
  if (!ext) bad(where, "the node has no scene data");
  JsonObject o(*ext, where + "." + kExtension);
  model::Node node;
  node.kind = model::NodeKind(o.integer("kind", 0, 2));
  node.name = ctx.gltf.nodes[index].name;
  node.alias = o.text("alias");
  if (o.has("flags")) {
    const Json& flags = o.raw("flags");
    // When given, flags must be exactly two booleans; when absent, the node keeps its default
    // flags.
    if (!flags.is_array() || flags.size() != 2 || !flags[0].is_boolean() ||
        !flags[1].is_boolean()) {
      bad(o.where("flags"), "two flags are expected");
    }
    node.flags = {flags[0].get<bool>(), flags[1].get<bool>()};
  }
  node.parent = optionalIndex(o, "parent", nodeCount);
  node.configuration = optionalIndex(o, "configuration", scene.configurations.size());
  // Sheet and view are only bounded to [0, kMaxIndex] here and default to kNone; the drawing they
  // point into is read after the nodes.
  node.sheet = model::Index(o.integer("sheet", 0, kMaxIndex, model::kNone));
  node.view = model::Index(o.integer("view", 0, kMaxIndex, model::kNone));
  if (o.has("transform")) node.transform = transformFromJson(o.raw("transform"), o.where("transform"));
  if (o.has("appearance")) {
    node.appearance = appearanceFromJson(o.raw("appearance"), o.where("appearance"));
  }
  node.appearanceOverride = o.boolean("appearanceOverride", false);
  node.bodies = indexList(o, "bodies", scene.bodies.size());
  // A negative child is an error. glTF children at or past nodeCount are dropped, so only nodes of
  // the scene are kept as children.
  for (int child : ctx.gltf.nodes[index].children) {
    if (child < 0) bad(where, "a child index is negative");
    if (std::size_t(child) < nodeCount) node.children.push_back(child);
  }
  return node;
}

model::Configuration readConfiguration(const ReadContext& ctx, const JsonObject& o,
                                       std::size_t nodeCount) {
  model::Configuration c;
  c.name = o.text("name");
  c.previewPath = o.text("previewPath");
  c.previewWidth = std::int32_t(o.integer("previewWidth", -kMaxIndex - 1, kMaxIndex, 0));
  c.previewHeight = std::int32_t(o.integer("previewHeight", -kMaxIndex - 1, kMaxIndex, 0));
  // The preview arrives as raw RGBA from a glTF image and is encoded again for the model. With no
  // preview key, readImage gives an empty Image to encode.
  c.preview = encodeImage(readImage(ctx, o, "preview"));
  c.roots = indexList(o, "roots", nodeCount);
  for (const JsonObject& a : o.objects("animations")) {
    model::Animation animation;
    animation.exploded = a.boolean("exploded", false);
    for (const JsonObject& f : a.objects("frames")) {
      // Frame nodes, like visibility nodes below, must lie in [0, nodeCount - 1].
      animation.frames.push_back(
          {model::Index(f.integer("node", 0, std::int64_t(nodeCount) - 1)),
           transformFromJson(f.raw("transform"), f.where("transform"))});
    }
    c.animations.push_back(std::move(animation));
  }
  for (const JsonObject& b : o.objects("boms")) {
    model::Bom bom;
    for (const JsonObject& column : b.objects("columns")) {
      bom.columns.push_back({column.text("header"),
                             std::int32_t(column.integer("width", -kMaxIndex - 1, kMaxIndex))});
    }
    bom.scale = b.number("scale");
    const Json& rows = b.array("rows");
    // Each row must be an array whose cells are all strings; an empty row passes.
    for (const Json& row : rows) {
      if (!row.is_array()) bad(b.where("rows"), "rows of texts are expected");
      std::vector<std::string> cells;
      for (const Json& cell : row) {
        if (!cell.is_string()) bad(b.where("rows"), "rows of texts are expected");
        cells.push_back(cell.get<std::string>());
      }
      bom.rows.push_back(std::move(cells));
    }
    bom.published = b.boolean("published", false);
    c.boms.push_back(std::move(bom));
  }
  for (const JsonObject& m : o.objects("massProperties")) {
    model::MassRecord r;
    r.mass = m.number("mass");
    r.volume = m.number("volume");
    r.area = m.number("area");
    r.density = m.number("density");
    r.centreOfGravity = vecFromJson(m.raw("centreOfGravity"), m.where("centreOfGravity"));
    r.text = m.text("text");
    c.massProperties.push_back(std::move(r));
  }
  c.holes = readHoles(o);
  for (const JsonObject& v : o.objects("visibility")) {
    // visible defaults to true, so an entry without it shows its node.
    c.visibility.push_back({model::Index(v.integer("node", 0, std::int64_t(nodeCount) - 1)),
                            v.boolean("visible", true)});
  }
  return c;
}

// Node and body indices of sheets and views are checked against the counts passed in. A clip must
// be exactly four numbers, read as x1, y1, x2, y2.
model::Drawing readDrawing(const JsonObject& o, std::size_t nodeCount, std::size_t bodyCount) {
  model::Drawing drawing;
  for (const JsonObject& s : o.objects("sheets")) {
    model::Sheet sheet;
    sheet.name = s.text("name");
    sheet.transform = transformFromJson(s.raw("transform"), s.where("transform"));
    sheet.bodies = indexList(s, "bodies", bodyCount);
    for (const JsonObject& v : s.objects("views")) {
      model::View view;
      view.name = v.text("name");
      view.corner1 = vecFromJson(v.raw("corner1"), v.where("corner1"));
      view.corner2 = vecFromJson(v.raw("corner2"), v.where("corner2"));
      view.transform = transformFromJson(v.raw("transform"), v.where("transform"));
      view.scale = v.single("scale");
      view.backgroundColor = std::uint32_t(v.integer("backgroundColor", 0, 0xFFFFFFFFLL));
      view.flag = v.boolean("flag", false);
      if (v.has("clip")) {
        std::vector<float> clip = floatsFromJson(v.raw("clip"), v.where("clip"));
        if (clip.size() != 4) bad(v.where("clip"), "four numbers are expected");
        view.clip = model::ClipRectangle{clip[0], clip[1], clip[2], clip[3]};
      }
      view.roots = indexList(v, "roots", nodeCount);
      view.bodies = indexList(v, "bodies", bodyCount);
      view.holes = readHoles(v);
      sheet.views.push_back(std::move(view));
    }
    drawing.sheets.push_back(std::move(sheet));
  }
  return drawing;
}

}  // namespace

// The scene is built in a local and moved into *out only at the end, so on any error *out is left
// as it was.
void readScene(const Json& root, const tinygltf::Model& gltf, model::Scene* out) {
  const Json* ext = gltfExtension(root);
  if (!ext) throw FormatError("the file is glTF but holds no scene (VEXTRA_scene is missing)");
  JsonObject o(*ext, kExtension);
  // Only version 1 of the extension data is read; any other number is refused.
  if (o.integer("version", 0, kMaxIndex) != 1) {
    bad(o.where("version"), "this version of the scene data is not known");
  }
  ReadContext ctx{root, gltf};
  model::Scene scene;
  const JsonObject header = o.object("header");
  scene.header = {header.text("title"), header.text("version"), header.text("build")};
  scene.displayFileName = o.text("displayFileName");
  scene.exportSettings = readExportParams(o.object("exportParams"));

  const std::size_t nodeCount = std::size_t(o.integer("nodeCount", 0, kMaxIndex));
  // nodeCount may be below the glTF node count but not above it, because readNode reads glTF node
  // i for each i below it.
  if (nodeCount > gltf.nodes.size()) bad(o.where("nodeCount"), "more than the glTF nodes");

  // Bodies come first, then configurations, then nodes, because readNode checks body and
  // configuration indices against what has already been read.
  for (const JsonObject& b : o.objects("bodies")) scene.bodies.push_back(readBody(ctx, b));
  for (const JsonObject& c : o.objects("configurations")) {
    scene.configurations.push_back(readConfiguration(ctx, c, nodeCount));
  }
  for (std::size_t i = 0; i < nodeCount; ++i) {
    scene.nodes.push_back(readNode(ctx, i, scene, nodeCount));
  }
  for (const JsonObject& t : o.objects("textures")) {
    model::Texture texture;
    texture.name = t.text("name");
    texture.scale = t.number("scale");
    texture.tiling = std::int32_t(t.integer("tiling", -kMaxIndex - 1, kMaxIndex));
    texture.nearestFilter = t.boolean("nearestFilter", false);
    // A texture names a glTF texture whose source image index is checked. The image is then read
    // through readImage by way of a one-key JSON object, so the same pixel checks and messages
    // apply.
    if (t.has("texture")) {
      const auto index =
          std::size_t(t.integer("texture", 0, std::int64_t(gltf.textures.size()) - 1));
      const int source = gltf.textures[index].source;
      if (source < 0 || std::size_t(source) >= gltf.images.size()) {
        bad(t.where("texture"), "the texture has no image");
      }
      Json ref = {{"image", source}};
      texture.image = readImage(ctx, JsonObject(ref, t.where("texture")), "image");
    }
    scene.textures.push_back(std::move(texture));
  }
  if (o.has("drawing")) {
    scene.drawing = readDrawing(o.object("drawing"), nodeCount, scene.bodies.size());
  }
  for (const JsonObject& s : o.objects("stamps")) {
    model::Stamp stamp;
    stamp.name = s.text("name");
    stamp.imagePath = s.text("imagePath");
    stamp.alignment = std::int32_t(s.integer("alignment", -kMaxIndex - 1, kMaxIndex));
    // These two booleans default to true when absent.
    stamp.doNotResize = s.boolean("doNotResize", true);
    stamp.maintainAspectRatio = s.boolean("maintainAspectRatio", true);
    stamp.image = readImage(ctx, s, "image");
    scene.stamps.push_back(std::move(stamp));
  }
  // What the writer guarantees holds for what is read, or the file is damaged.
  try {
    // A structural breach is reported as a FormatError, the same as the checks above.
    checkSceneStructure(scene);
  } catch (const WriteRefusal& refusal) {
    throw FormatError(refusal.what());
  }
  *out = std::move(scene);
}

}  // namespace vexcore::file
