// Drawings published through the staged host: the example drawing's sheets, views and the 2D
// edges of each view's projection as the model's dimensions give them, its views' parts placed
// on their outlines, the sheet dialog remembered in the registry, broken drawing files refused,
// and the host left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DrawingEdges.h"
#include "HostRun.h"
#include "file/TinyGltf.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::findNamed;
using e2e::hasCircle;
using e2e::hasLine;
using e2e::HostRun;
using e2e::linesStartingWith;
using e2e::near;
using e2e::sheetEdges;
using nlohmann::json;

// Tolerance used for the shaft view's width and height, which come from subtracting two corner
// coordinates in metres.
constexpr double kTolerance = e2e::kSheetTolerance;

// Each test gets a folder holding the examples and the two drawing fixtures, plus empty tmp and
// out folders; headless publishes go to out/drawing.vDRW.
class DrawingInHost : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> examples;
    // Every example except the .txt files is copied, so a drawing can load whichever models its
    // views name.
    for (const auto& entry : fs::directory_iterator(VEX_EXAMPLES_DIR))
      if (entry.path().extension() != ".txt") examples.push_back(entry.path().filename().string());
    folder_ = e2e::folderForThisTest(examples);
    for (const char* fixture : {"three_sheets.drw", "mount_views.drw"})
      fs::copy_file(fs::path(VEX_DRAWING_FIXTURES) / fixture, dir() / fixture);
    // tmp is handed to the host as TMPDIR, so tempFiles() can show that the publish left nothing
    // there.
    fs::create_directories(dir() / "tmp");
    fs::create_directories(dir() / "out");
  }
  const fs::path& dir() const { return folder_->dir(); }

  // Batch publish without the viewer; extra options such as +Shaded are appended after the fixed
  // input and output arguments.
  HostRun headless(const std::string& model, std::vector<std::string> options = {}) {
    std::vector<std::string> args{"+batchvdrw", "+input=" + model, "+output=out/drawing"};
    args.insert(args.end(), options.begin(), options.end());
    return folder_->run(args, {{"TMPDIR", (dir() / "tmp").string()}});
  }
  // The path given to the host has no extension; the written file carries .vDRW.
  fs::path written() const { return dir() / "out/drawing.vDRW"; }

  // Each call overwrites the same dump.json.
  json dump(const fs::path& file) const { return e2e::dumpedScene(file, dir() / "dump.json"); }
  // Directories count as well, so an empty folder left in tmp also fails the check.
  std::vector<std::string> tempFiles() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir() / "tmp"))
      files.push_back(e.path().string());
    return files;
  }

  std::unique_ptr<e2e::HostFolder> folder_;
};

TEST_F(DrawingInHost, ExampleDrawingHoldsItsSheetsViewsAndProjections) {
  HostRun run = headless("plate.drw");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto report = vextest::validateGltf(written(), dir() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0) << report->text;
  json scene = dump(written());
  const json& sheets = scene["drawing"]["sheets"];
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0]["name"], "Sheet1");
  EXPECT_EQ(sheets[1]["name"], "Sheet2");
  std::vector<std::string> names;
  for (const json& s : sheets)
    for (const json& v : s["views"]) names.push_back(v["name"]);
  EXPECT_EQ(names,
            (std::vector<std::string>{"FRONT", "TOP", "RIGHT", "ISO", "SHAFT_SIDE", "DETAIL_A"}));

  // TOP: the 100 x 60 plate centred on (120, 120) mm at scale 1, its bore of 16 mm in the middle.
  const json& top = findNamed(sheets[0]["views"], "TOP");
  // Corners are in metres on the sheet: 100 x 60 mm centred on (120, 120) mm gives (70, 90) and
  // (170, 150) mm, that is 0.070, 0.090 and 0.170, 0.150.
  EXPECT_TRUE(near(top["corner1"], 0.070, 0.090)) << top["corner1"];
  EXPECT_TRUE(near(top["corner2"], 0.170, 0.150)) << top["corner2"];
  EXPECT_EQ(top["scale"], 1.0);
  // All of sheet 1's edges; the last argument of hasLine selects the line style, 0 for visible
  // edges and 1 for the hidden, dashed ones checked below.
  std::vector<json> edges = sheetEdges(scene, sheets[0]);
  EXPECT_TRUE(hasLine(edges, {0.070, 0.090}, {0.170, 0.090}, 0));
  EXPECT_TRUE(hasLine(edges, {0.170, 0.090}, {0.170, 0.150}, 0));
  EXPECT_TRUE(hasLine(edges, {0.070, 0.150}, {0.170, 0.150}, 0));
  EXPECT_TRUE(hasLine(edges, {0.070, 0.090}, {0.070, 0.150}, 0));
  // A 16 mm bore gives a radius of 0.008 m.
  EXPECT_TRUE(hasCircle(edges, 0.120, 0.120, 0.008));
  // A circle of radius 3.3 mm whose centre lies 12 mm in from the view's lower-left corner, at
  // (82, 102) mm.
  EXPECT_TRUE(hasCircle(edges, 0.070 + 0.012, 0.090 + 0.012, 0.0033));
  // FRONT: 100 x 20 centred on (120, 210); the bore's sides hidden, dashed, 42 and 58 mm in.
  const json& front = findNamed(sheets[0]["views"], "FRONT");
  EXPECT_TRUE(near(front["corner1"], 0.070, 0.200)) << front["corner1"];
  EXPECT_TRUE(near(front["corner2"], 0.170, 0.220)) << front["corner2"];
  // 70 + 42 = 112 mm and 70 + 58 = 128 mm; the 16 mm between them is the bore, each side spanning
  // the full 20 mm height.
  EXPECT_TRUE(hasLine(edges, {0.112, 0.200}, {0.112, 0.220}, 1));
  EXPECT_TRUE(hasLine(edges, {0.128, 0.200}, {0.128, 0.220}, 1));
  // The hidden sides must appear only dashed and must not also be drawn as visible lines.
  EXPECT_FALSE(hasLine(edges, {0.112, 0.200}, {0.112, 0.220}, 0));
  // The title texts are strokes inside the title block (250..410 x 10..40 mm).
  EXPECT_GT(e2e::strokesInside(edges, {0.2549, 0.0149}, {0.41, 0.04}).size(), 30u);

  // The shaft (inch model) on the millimetre sheet: 1 in across, 6 in long at scale 1.
  const json& side = findNamed(sheets[1]["views"], "SHAFT_SIDE");
  // At scale 1 an inch model drawn on a metre sheet measures inches times 0.0254: 1 in gives
  // 0.0254 m and 6 in gives 0.1524 m.
  double width = side["corner2"][0].get<double>() - side["corner1"][0].get<double>();
  double height = side["corner2"][1].get<double>() - side["corner1"][1].get<double>();
  EXPECT_NEAR(width, 0.0254, kTolerance);
  EXPECT_NEAR(height, 6 * 0.0254, kTolerance);
  const json& detail = findNamed(sheets[1]["views"], "DETAIL_A");
  EXPECT_EQ(detail["scale"], 3.0);
  EXPECT_TRUE(tempFiles().empty());
}

// The world matrix of every node of a glTF model (column vectors, glTF's order).
using Matrix = std::array<double, 16>;
// Column-major storage: element (row r, column c) sits at c * 4 + r. The result is a times b, so b
// acts on a point first.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k)
        m[size_t(c * 4 + r)] += a[size_t(k * 4 + r)] * b[size_t(c * 4 + k)];
  return m;
}
// Builds T * R * S from the node's translation, rotation and scale, leaving any field the node
// omits as the identity.
Matrix localOf(const tinygltf::Node& n) {
  Matrix t{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The translation fills the fourth column, indices 12 to 14.
  if (n.translation.size() == 3)
    t[12] = n.translation[0], t[13] = n.translation[1], t[14] = n.translation[2];
  Matrix r{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (n.rotation.size() == 4) {
    double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
    // The unit quaternion (x, y, z, w) turned into a rotation matrix, written column by column.
    r = {1 - 2 * (y * y + z * z),
         2 * (x * y + z * w),
         2 * (x * z - y * w),
         0,
         2 * (x * y - z * w),
         1 - 2 * (x * x + z * z),
         2 * (y * z + x * w),
         0,
         2 * (x * z + y * w),
         2 * (y * z - x * w),
         1 - 2 * (x * x + y * y),
         0,
         0,
         0,
         0,
         1};
  }
  Matrix s{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (n.scale.size() == 3) s[0] = n.scale[0], s[5] = n.scale[1], s[10] = n.scale[2];
  // With T * R * S, a point is scaled first, then rotated, then moved.
  return multiply(multiply(t, r), s);
}

// lo starts huge and hi very negative, so the first point sets both; a box no triangle reaches
// stays inverted, with lo above hi.
struct Box {
  std::array<double, 3> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
};

// The world box of the triangle meshes under node `index`.
void meshBox(const tinygltf::Model& model, int index, const Matrix& parent, Box* box) {
  const tinygltf::Node& node = model.nodes[size_t(index)];
  // The parent's world matrix times this node's local one; the result is handed down to the
  // children.
  Matrix world = multiply(parent, localOf(node));
  if (node.mesh >= 0) {
    for (const auto& p : model.meshes[size_t(node.mesh)].primitives) {
      // Only triangle primitives count; lines and points are skipped.
      if (p.mode != TINYGLTF_MODE_TRIANGLES) continue;
      // The POSITION accessor's min and max give the mesh's local box; at() throws if a primitive
      // has no POSITION.
      const tinygltf::Accessor& a = model.accessors[size_t(p.attributes.at("POSITION"))];
      // The bits of corner choose min or max per axis: corner 5, binary 101, takes max x, min y
      // and max z. After a rotation the box through the eight turned corners can be larger than
      // the mesh.
      for (int corner = 0; corner < 8; ++corner) {
        double v[3] = {corner & 1 ? a.maxValues[0] : a.minValues[0],
                       corner & 2 ? a.maxValues[1] : a.minValues[1],
                       corner & 4 ? a.maxValues[2] : a.minValues[2]};
        for (int k = 0; k < 3; ++k) {
          // World coordinate k is the translation plus row k of the 3x3 part times the local
          // corner.
          double w = world[size_t(12 + k)];
          for (int j = 0; j < 3; ++j) w += world[size_t(j * 4 + k)] * v[j];
          box->lo[size_t(k)] = std::min(box->lo[size_t(k)], w);
          box->hi[size_t(k)] = std::max(box->hi[size_t(k)], w);
        }
      }
    }
  }
  // Children are measured with this node's world matrix as their parent.
  for (int child : node.children) meshBox(model, child, world, box);
}

struct PlacedCase {
  const char* name;
  const char* drawing;
};

// Lets gtest print a case by its name.
void PrintTo(const PlacedCase& c, std::ostream* os) { *os << c.name; }

class PlacedParts : public DrawingInHost, public testing::WithParamInterface<PlacedCase> {};

// Axis-aligned views: the box of what the view shows is exact; the iso view's is a turned one.
TEST_P(PlacedParts, FillTheirViewsOutlineBehindTheSheet) {
  // The shaded option and tessellation 100 are passed to the host as given.
  HostRun run = headless(GetParam().drawing, {"+Shaded", "+tessellation=100"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto report = vextest::validateGltf(written(), dir() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0) << report->text;
  json scene = dump(written());
  const std::string bytes = vextest::readFile(written());
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  // The written file is read as binary glTF; REQUIRE_ALL makes loading fail if any required
  // section is missing.
  ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn,
                                          reinterpret_cast<const unsigned char*>(bytes.data()),
                                          unsigned(bytes.size()), "", tinygltf::REQUIRE_ALL))
      << err;
  const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const double tolerance = 1e-6;  // metres
  int checked = 0;
  // Only the axis-aligned views on sheet 1; the ISO view's box would be a turned one and need not
  // match its outline.
  for (const char* name : {"FRONT", "TOP", "RIGHT"}) {
    const json& view = findNamed(scene["drawing"]["sheets"][0]["views"], name);
    for (size_t i = 0; i < model.nodes.size(); ++i) {
      // A view's part is the node named after the view with " 3D" added.
      if (model.nodes[i].name != std::string(name) + " 3D") continue;
      Box box;
      // The identity is used as parent, so transforms above the node are not applied.
      meshBox(model, int(i), identity, &box);
      EXPECT_NEAR(box.lo[0], view["corner1"][0].get<double>(), tolerance) << name;
      EXPECT_NEAR(box.lo[1], view["corner1"][1].get<double>(), tolerance) << name;
      EXPECT_NEAR(box.hi[0], view["corner2"][0].get<double>(), tolerance) << name;
      EXPECT_NEAR(box.hi[1], view["corner2"][1].get<double>(), tolerance) << name;
      // Every mesh must lie at negative z, behind the sheet.
      EXPECT_LT(box.hi[2], 0.0) << name;  // behind the sheet
      ++checked;
    }
  }
  // Exactly one node per view: a missing or duplicated node changes the count.
  EXPECT_EQ(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, PlacedParts,
    testing::Values(PlacedCase{"Plate", "plate.drw"}, PlacedCase{"Assembly", "mount_views.drw"}),
    [](const testing::TestParamInfo<PlacedCase>& info) { return std::string(info.param.name); });

TEST_F(DrawingInHost, RememberedCurrentSheetChoiceIsInTheRegistryAfterUnload) {
  // Accepts the sheet dialog with the current sheet and asks for the choice to be remembered.
  vextest::writeFile(dir() / "script.txt", "show ShowConfigDlg\nanswer ok current remember\n");
  HostRun run =
      folder_->run({"--ui-script", (dir() / "script.txt").string(), "--open", "three_sheets.drw",
                    "--command", "IDS_PM_VEXTRA_PUBLISH", "--summary", "--messages"},
                   {{"VEXTRA_VIEWER", PUBLISH_TEST_VIEWER},
                    {"VEXTRA_TEST_VIEWER_COPY", (dir() / "seen.vDRW").string()},
                    {"TMPDIR", (dir() / "tmp").string()}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json scene = dump(dir() / "seen.vDRW");
  // Only the current sheet, Sheet2, reaches the viewer.
  ASSERT_EQ(scene["drawing"]["sheets"].size(), 1u);
  EXPECT_EQ(scene["drawing"]["sheets"][0]["name"], "Sheet2");
  // Parsed without exceptions, so a malformed registry file becomes a discarded value.
  json registry = json::parse(vextest::readFile(folder_->registryFile()), nullptr, false);
  // The remembered choice is stored as 1 under the user's options key.
  EXPECT_EQ(registry["keys"]["HKEY_CURRENT_USER\\Software\\Vextra\\PROEOptions"]
                    ["sheet_dialog_option"]["data"],
            1)
      << registry.dump();
  // The host as it was: current sheet 2, the erased view erased, one window, no DXF left.
  EXPECT_NE(run.out.find("drawing three_sheets: 3 sheets, current 2"), std::string::npos)
      << run.out;
  // The erased view on sheet 3 is still reported by the host, and still as erased.
  EXPECT_NE(run.out.find("view S3_ERASED: model plate"), std::string::npos);
  EXPECT_NE(run.out.find(", erased"), std::string::npos) << run.out;
  EXPECT_EQ(linesStartingWith(run.out, "window ").size(), 1u) << run.out;
  EXPECT_TRUE(tempFiles().empty());
}

struct BrokenCase {
  const char* name;
  // Either replacement text or the marker "missing model".
  const char* edit;      // replaces the first "orientation": "front" of plate.drw, or the model
  const char* expected;  // in the host's error
};

class BrokenDrawing : public DrawingInHost, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDrawing, IsRefusedNamingTheFileAndTheFault) {
  std::string text = vextest::readFile(dir() / "plate.drw");
  std::string what = GetParam().edit;
  // The 11 characters replaced are "shaft.prt" with its quotes; find() returning npos would make
  // replace throw.
  if (what == "missing model") {
    text.replace(text.find("\"shaft.prt\""), 11, "\"gone.prt\"");
  } else {
    // 22 is the length of "orientation": "front" with its quotes, so exactly that key and value
    // are replaced.
    text.replace(text.find("\"orientation\": \"front\""), 22, what);
  }
  vextest::writeFile(dir() / "broken.drw", text);
  HostRun run = headless("broken.drw");
  // The refusal must fail the run, name broken.drw and the fault, and write no output file.
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("broken.drw: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(GetParam().expected), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(written()));
}

// The skew case gives axes that are not perpendicular: [1, 0, 0] · [1, 1, 0] = 1. Its message is
// matched without a path.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenDrawing,
    testing::Values(
        BrokenCase{"MissingModel", "missing model", "/models/1: the model cannot be loaded"},
        BrokenCase{"UnknownOrientation", "\"orientation\": \"sideways\"",
                   "/sheets/0/views/0/orientation: an unknown orientation"},
        BrokenCase{"SkewOrientation", "\"orientation\": {\"x\": [1, 0, 0], \"y\": [1, 1, 0]}",
                   "a bad orientation"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
