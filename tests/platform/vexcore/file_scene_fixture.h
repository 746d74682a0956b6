// Scenes for the viewer-file tests, built as the library's plain model: one holding every object
// kind with every field set away from its default, and small helpers around the writer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file/GlbContainer.h"
#include "file/ImageCodec.h"
#include "file/SceneDump.h"
#include "model/SceneModel.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace filetest {

namespace model = vexcore::model;

// The glTF JSON of a viewer file's bytes, as a client reads it.
inline nlohmann::ordered_json glbJson(const std::string& bytes) {
  std::string json, bin, error;
  // unpackGlb splits the container into its JSON and binary chunks; only the JSON is returned,
  // parsed so keys keep their file order.
  EXPECT_TRUE(vexcore::file::unpackGlb(bytes, &json, &bin, &error)) << error;
  return nlohmann::ordered_json::parse(json);
}

// An RGBA image of width times height pixels, four bytes each, whose bytes depend on position and
// seed.
inline model::Image patternImage(int width, int height, int seed) {
  model::Image image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height * 4; ++i) {
    // Byte i is (i * 37 + seed * 11) mod 256; for example i = 1 with seed 3 gives 70.
    image.rgba.push_back(static_cast<std::uint8_t>((i * 37 + seed * 11) & 0xFF));
  }
  return image;
}

// A rotation by angle about z, then a move and a uniform scale.
inline model::Transform turnedTransform(double angle, model::Vec3 move, double scale) {
  model::Transform t;
  const double c = std::cos(angle), s = std::sin(angle);
  // Nine entries of a rotation about z; angle 0 gives the identity.
  t.rotation = {c, s, 0, -s, c, 0, 0, 0, 1};
  t.translation = move;
  t.scale = scale;
  // The third flag is set only when the scale is not 1; 0.75 sets it and 1.0 leaves it clear.
  t.flags = {true, true, scale != 1.0};
  return t;
}

// An appearance with all four parts set and marked, so each one is written; base 0.6 gives
// specular (0.6, 0.3, 0.25).
inline model::Appearance fullAppearance(float base) {
  model::Appearance a;
  a.specular = {base, base / 2, 0.25f};
  a.diffuse = {0.1f, base, 0.7f};
  a.shininess = 0.35f;
  a.transparency = 0.2f;
  a.flags = model::Appearance::kSpecular | model::Appearance::kDiffuse |
            model::Appearance::kShininess | model::Appearance::kTransparency;
  return a;
}

// A square of two triangles in the z = 0 plane, facing +z.
inline model::Face squareFace(const std::string& name, float size) {
  model::Face f;
  f.name = name;
  // Four corners, counterclockwise seen from +z, in x, y, z order.
  f.positions = {0, 0, 0, size, 0, 0, size, size, 0, 0, size, 0};
  f.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  // Triangles (0, 1, 2) and (0, 2, 3) cover the square.
  f.indices = {0, 1, 2, 0, 2, 3};
  return f;
}

// A body of three faces: a textured top with every face field set, a smaller untextured square and
// a face with no triangles.
inline model::Body plateBody(const std::string& name) {
  model::Body body;
  body.name = name;
  body.alias = "alias of " + name;
  body.flag = true;
  // The body's transform turns and moves it but keeps scale 1, so its third flag stays clear.
  body.transform = turnedTransform(0.5, {0.01, 0.02, 0.03}, 1.0);
  model::Face textured = squareFace("top", 0.1f);
  textured.flag = true;
  textured.appearance = fullAppearance(0.6f);
  textured.textureName = "wood";
  textured.textureScale = 2.5;
  textured.uv = {0, 0, 1, 0, 1, 1, 0, 1};
  textured.textureTransform = turnedTransform(0.25, {0.5, 0.25, 0}, 3.0);
  // Entry 4 is the second diagonal entry, so after this the texture map stretches one axis more
  // than the other.
  textured.textureTransform.rotation[4] = 2.0;  // a non-uniform scale, as texture maps have
  body.faces.push_back(textured);
  model::Face plain = squareFace("", 0.05f);
  // Lifts vertex 0 of the small square to z = 0.01, so its four corners no longer lie in one
  // plane.
  plain.positions[2] = 0.01f;
  body.faces.push_back(plain);
  // A face with an appearance but no positions or indices.
  model::Face bare;
  bare.name = "no triangles";
  bare.appearance = fullAppearance(0.9f);
  body.faces.push_back(bare);
  return body;
}

// One edge of the given kind with that kind's geometry; every kind except None gets a colour and
// pattern 4.
inline model::Edge edgeOf(model::EdgeKind kind) {
  model::Edge e;
  e.kind = kind;
  e.name = "edge " + std::to_string(static_cast<int>(kind));
  e.hasColor = true;
  // Adding the kind's number gives each kind its own colour.
  e.color = 0x00336699u + static_cast<std::uint32_t>(kind);
  e.pattern = 4;
  switch (kind) {
    case model::EdgeKind::None:
      // The None kind carries no colour, no pattern and no geometry.
      e.hasColor = false;
      e.pattern = 0;
      break;
    case model::EdgeKind::Point:
      e.points = {{0.1, 0.2, 0.3}};
      break;
    case model::EdgeKind::Line:
      e.points = {{0, 0, 0}, {0.1, 0.05, 1.0 / 3.0}};
      e.flag = true;
      break;
    case model::EdgeKind::Arc:
      e.centre = {0.01, 0.02, 0.03};
      e.axis1 = {0.05, 0, 0};
      e.axis2 = {0, 0.03, 0};
      e.startAngle = 0.25f;
      e.endAngle = 2.75f;
      break;
    case model::EdgeKind::CircularArc:
      e.points = {{0.1, 0, 0}, {0, 0.1, 0}, {-0.1, 0, 0}};
      e.fullCircle = true;
      e.pattern = 0;  // solid: drawn whole, a loop (its open copy a strip)
      break;
    case model::EdgeKind::Spline:
      // Four control points with four weights; a degree 2 spline needs 4 + 2 + 1 = 7 knots.
      e.degree = 2;
      e.controlPoints = {0, 0, 0, 0.1f, 0.2f, 0, 0.2f, 0, 0.1f, 0.3f, 0.1f, 0};
      e.weights = {1, 0.5f, 2, 1};
      e.knots = {0, 0, 0, 0.5f, 1, 1, 1};
      break;
    case model::EdgeKind::Polygon:
      e.polygon = {0, 0, 0, 0.1f, 0, 0, 0.1f, 0.1f, 0, 0, 0.1f, 0};
      e.closed = true;
      break;
  }
  return e;
}

// A curves body holding one edge of each kind, at indices 0 to 6, then an open circular arc at
// index 7.
inline model::Body curveBody() {
  model::Body body;
  body.name = "curves";
  body.kind = model::BodyKind::Curves;
  // The seven kinds the switch in edgeOf handles are taken as enum values 0 to 6; the refusal
  // tests find the arc at 3, the spline at 5 and the polygon at 6.
  for (int k = 0; k <= 6; ++k) body.edges.push_back(edgeOf(model::EdgeKind(k)));
  model::Edge open = edgeOf(model::EdgeKind::CircularArc);
  open.fullCircle = false;
  // Three points a quarter turn apart on a circle of radius 0.1 about the origin.
  open.points = {{0.1, 0, 0}, {0.0707, 0.0707, 0}, {0, 0.1, 0}};
  body.edges.push_back(open);
  return body;
}

// A node with kind, name, parent index and configuration index set; model::kNone stands for
// neither.
inline model::Node makeNode(model::NodeKind kind, const std::string& name, model::Index parent,
                            model::Index configuration) {
  model::Node n;
  n.kind = kind;
  n.name = name;
  n.parent = parent;
  n.configuration = configuration;
  return n;
}

// A scene holding at least one of every object kind.
inline model::Scene fullScene() {
  // Builds the full scene: five bodies, two textures, six nodes, two configurations, one drawing
  // and one stamp.
  model::Scene scene;
  scene.header = {"ProEngineer - 10.0 - Grüße", "Vexpub Version : 8.0", "BuildCode: 10.3.0.102"};
  scene.displayFileName = "Z:\\work\\bracket.vPRT";
  auto& p = scene.exportSettings;
  p.present = true;
  p.previousExportCrashed = 1;
  p.shadedSolids = 1;
  p.enableViewerTools = 1;
  p.measure = 0;
  p.stl = 1;
  p.shaded = 0;
  p.hiddenLines = 1;
  p.unitCode = 3;
  p.displayMode = 2;
  p.sceneKind = 1;
  p.viewTransform = turnedTransform(1.0, {0.5, -0.25, 2.0}, 0.75);
  p.backgroundColor = 0x009B5D00;

  scene.bodies.push_back(plateBody("plate"));
  // Bodies 0 and 1 are equal, which the shared-mesh test needs.
  scene.bodies.push_back(plateBody("plate"));  // a second occurrence: same geometry
  scene.bodies.push_back(curveBody());
  model::Body sheetLines;
  sheetLines.name = "border";
  sheetLines.kind = model::BodyKind::Curves;
  sheetLines.edges.push_back(edgeOf(model::EdgeKind::Polygon));
  scene.bodies.push_back(sheetLines);
  // A copy of the border that is moved and gets a line edge after its polygon.
  model::Body viewLines = sheetLines;
  viewLines.name = "view lines";
  viewLines.transform = turnedTransform(0, {0.2, 0.1, 0}, 1.0);
  viewLines.edges.push_back(edgeOf(model::EdgeKind::Line));
  scene.bodies.push_back(viewLines);

  model::Texture wood;
  wood.name = "wood";
  wood.scale = 2.0;
  wood.tiling = 1;
  wood.nearestFilter = true;
  wood.image = patternImage(8, 8, 3);
  scene.textures.push_back(wood);
  model::Texture named;
  named.name = "missing image";
  // A texture with only a name and no image.
  scene.textures.push_back(named);

  // Nodes: an assembly with two occurrences of a part and a feature; a part in a drawing view;
  // the root part of a second configuration.
  scene.nodes.push_back(makeNode(model::NodeKind::Assembly, "BRACKET_ASM", model::kNone, 0));
  scene.nodes[0].transform = turnedTransform(0, {0, 0, 0.5}, 1.0);
  scene.nodes[0].alias = "asm alias";
  scene.nodes[0].flags = {true, false};
  // Nodes 1, 2 and 3 name node 0 as their parent and are listed here as its children.
  scene.nodes[0].children = {1, 2, 3};
  scene.nodes.push_back(makeNode(model::NodeKind::Part, "PLATE", 0, 0));
  scene.nodes[1].transform = turnedTransform(0.3, {0.1, 0, 0}, 1.0);
  scene.nodes[1].bodies = {0};
  scene.nodes.push_back(makeNode(model::NodeKind::Part, "PLATE", 0, 0));
  scene.nodes[2].transform = turnedTransform(-0.3, {-0.1, 0, 0}, 1.0);
  // A determinant of -1 in the z entry of the rotation makes this occurrence a mirror image.
  scene.nodes[2].transform->rotation[8] = -1;  // mirrored
  scene.nodes[2].bodies = {1};
  scene.nodes.push_back(makeNode(model::NodeKind::Feature, "A_1", 0, 0));
  scene.nodes[3].appearance = fullAppearance(0.4f);
  scene.nodes[3].appearanceOverride = true;
  scene.nodes[3].flags = {false, true};
  scene.nodes[3].bodies = {2};
  // The view part belongs to no configuration; it is reached only as a root of sheet 0's view 0.
  scene.nodes.push_back(makeNode(model::NodeKind::Part, "VIEW_PART", model::kNone, model::kNone));
  scene.nodes[4].sheet = 0;
  scene.nodes[4].view = 0;
  scene.nodes[4].bodies = {0};
  // Node 5 is the only root of the second configuration.
  scene.nodes.push_back(makeNode(model::NodeKind::Part, "SIMPLE", model::kNone, 1));

  model::Configuration main;
  main.name = "Default";
  main.previewPath = "Z:\\tmp\\VxTemp\\Default.bmp";
  main.previewWidth = 120;
  main.previewHeight = 90;
  main.preview = vexcore::file::encodeImage(patternImage(12, 9, 1));
  // Configuration 0 draws from node 0, the assembly.
  main.roots = {0};
  model::Animation explode;
  explode.exploded = true;
  explode.frames.push_back({1, turnedTransform(0, {0, 0.2, 0}, 1.0)});
  explode.frames.push_back({2, turnedTransform(0.1, {0, -0.2, 0}, 1.0)});
  main.animations.push_back(explode);
  model::Bom bom;
  bom.columns = {{"Item", 8}, {"Name", 30}, {"Qty", 6}};
  bom.scale = 1.5;
  bom.rows = {{"1", "PLATE", "2"}, {"2", "A_1", "1"}};
  bom.published = true;
  main.boms.push_back(bom);
  model::MassRecord mass;
  mass.mass = 0.9106;
  mass.volume = 1.159788e-4;
  mass.area = 0.0208;
  mass.density = 7850.0;
  mass.centreOfGravity = {0.05, 0.03, 0.01};
  mass.text = "STEEL";
  main.massProperties.push_back(mass);
  main.holes.push_back({{0.05, 0.03, 0}, {0.05, 0.03, 0.02}, 0.016});
  // Node 1 is shown and node 2 hidden here.
  main.visibility = {{1, true}, {2, false}};
  scene.configurations.push_back(main);
  model::Configuration simple;
  simple.name = "SIMPLIFIED";
  simple.roots = {5};
  scene.configurations.push_back(simple);

  model::Drawing drawing;
  model::Sheet sheet;
  sheet.name = "Sheet 1";
  sheet.transform = turnedTransform(0, {0.01, 0.01, 0}, 1.0);
  // The sheet draws body 3, the border.
  sheet.bodies = {3};
  model::View view;
  view.name = "FRONT";
  view.corner1 = {0.02, 0.03, 0};
  view.corner2 = {0.12, 0.09, 0};
  view.transform = turnedTransform(1.5707963267948966, {0.07, 0.06, 0}, 0.5);
  view.scale = 0.5f;
  view.backgroundColor = 0x00FFFFFF;
  view.flag = true;
  view.clip = model::ClipRectangle{0.021f, 0.031f, 0.119f, 0.089f};
  view.roots = {4};
  // The view draws its own lines from body 4 beside the part below its root.
  view.bodies = {4};
  view.holes.push_back({{0.05, 0.05, 0}, {0.05, 0.05, 0.01}, 0.008});
  sheet.views.push_back(view);
  drawing.sheets.push_back(sheet);
  scene.drawing = drawing;

  model::Stamp stamp;
  stamp.name = "stamp_1";
  stamp.imagePath = "stamp.bmp";
  stamp.alignment = 3;
  stamp.doNotResize = false;
  stamp.maintainAspectRatio = true;
  stamp.image = patternImage(5, 2, 7);
  scene.stamps.push_back(stamp);
  return scene;
}

inline std::string dumpText(const model::Scene& scene) {
  // An indent of 1 puts each field on its own line, so a failed comparison points at the field
  // that differs.
  return vexcore::file::dumpScene(scene).dump(1);
}

using vextest::runProgram;  // the reader tests run vexdump with it

// Runs the Khronos glTF validator on `file` and expects no error and no warning.
inline void expectValidGltf(const std::filesystem::path& file) {
  // The report is written next to the file, and any issue fails the test.
  const auto report = vextest::validateGltf(file, file.string() + ".report.json");
  // Without a report, the checks below have nothing to read, so the test stops here.
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0) << report->text;
  EXPECT_EQ(report->json["issues"]["numWarnings"], 0) << report->text;
  // The validator's exit code must be 0 as well.
  EXPECT_EQ(report->code, 0) << report->text;
}

}  // namespace filetest
