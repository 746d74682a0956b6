// Viewer files read as a generic glTF client reads them: core glTF alone (tinygltf, the private
// extension ignored). Every example, the textured crate, the shared STEP assembly and a coloured
// STEP assembly made by Open CASCADE are published headless; each triangle primitive must carry
// the material of the appearance our own reader says its face is seen in, and the coloured parts
// the colours Open CASCADE's own STEP to glTF pipeline gives them.
#include <gtest/gtest.h>

#include <Message_ProgressRange.hxx>
#include <RWGltf_CafWriter.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDocStd_Document.hxx>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "GltfClient.h"
#include "HostRun.h"
#include "file/TinyGltf.h"
#include "vex_gltf_strict.h"
#include "vex_occt_step.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using e2e::Colour;

enum class Source { Example, SharedStep };

constexpr double kLongestDash = 0.005;  // metres: a dash of 3 mm, stretched to fit its curve

// One published model. Add a row to check another model or option.
struct ClientRow {
  std::string name;   // the test's name
  std::string model;  // file name in its source folder
  Source source = Source::Example;
  std::vector<std::string> host;     // host arguments before the publish (options of the host)
  std::vector<std::string> publish;  // publish options
};

void PrintTo(const ClientRow& row, std::ostream* os) {
  *os << row.name;
}

const std::vector<ClientRow> kRows = {
    {"plate", "plate.prt", Source::Example, {}, {}},
    {"shaft", "shaft.prt", Source::Example, {}, {}},
    {"flange", "flange.prt", Source::Example, {}, {}},
    {"bracket", "bracket.prt", Source::Example, {}, {}},
    {"datums", "datums.prt", Source::Example, {}, {"+Datums"}},
    {"crate_textured", "crate.prt", Source::Example, {"--option", "texture=yes"}, {}},
    {"bracket_pair", "bracket_pair.asm", Source::Example, {}, {}},
    {"mount", "mount.asm", Source::Example, {}, {}},
    {"mount_hidden", "mount.asm", Source::Example, {}, {"+Hidden"}},
    {"plate_drawing_shaded", "plate.drw", Source::Example, {}, {"+Shaded"}},
    {"as1_oc_214", "as1-oc-214.stp", Source::SharedStep, {}, {}},
    {"coloured_parts", "coloured_parts.stp", Source::Example, {}, {}},
};

using vextest::srgbToLinear;

// The base colour a generic client draws for an appearance as vexdump prints it (null: none,
// the host's default white at diffuse 0.9).
Colour expectedColour(const json& appearance) {
  if (appearance.is_null()) return {srgbToLinear(0.9), srgbToLinear(0.9), srgbToLinear(0.9), 1.0};
  const unsigned flags = appearance["flags"];
  Colour c{1, 1, 1, 1};
  if (flags & 2)
    for (int k = 0; k < 3; ++k) c[k] = srgbToLinear(appearance["diffuse"][k].get<double>());
  const double transparency = appearance["transparency"];
  if ((flags & 32) && transparency > 0) c[3] = std::clamp(1.0 - transparency, 0.0, 1.0);
  return c;
}

std::string text(const Colour& c) {
  std::ostringstream os;
  os << "(" << c[0] << ", " << c[1] << ", " << c[2] << ", " << c[3] << ")";
  return os.str();
}

bool near(const Colour& a, const Colour& b) {
  for (int k = 0; k < 4; ++k)
    if (std::fabs(a[k] - b[k]) > 1e-6) return false;
  return true;
}

// A body the writer draws: a face with vertices or an edge with geometry.
bool drawn(const json& body) {
  for (const json& face : body["faces"])
    if (!face["positions"].empty() || !face["indices"].empty()) return true;
  for (const json& edge : body["edges"])
    if (edge["kind"] != 0) return true;
  return false;
}

// The appearance a node's faces are seen in: the nearest node, itself or above, with one.
const json* nodeLook(const json& nodes, int node) {
  for (int n = node; n >= 0; n = nodes[n]["parent"].get<int>())
    if (!nodes[n]["appearance"].is_null()) return &nodes[n];
  return nullptr;
}

// For each scene node: whether a configuration hides it or a node above it.
std::vector<bool> hiddenNodes(const json& scene) {
  const json& nodes = scene["nodes"];
  std::vector<bool> hidden(nodes.size(), false);
  for (const json& config : scene["configurations"])
    for (const json& v : config["visibility"])
      if (!v["visible"].get<bool>()) hidden[v["node"].get<size_t>()] = true;
  for (size_t i = 0; i < nodes.size(); ++i)
    for (int n = nodes[i]["parent"].get<int>(); n >= 0 && !hidden[i];
         n = nodes[n]["parent"].get<int>())
      hidden[i] = hidden[size_t(n)];
  return hidden;
}

// A triangle primitive as a generic client draws it, beside the face our reader says it is. A
// clipped view draws its parts' faces cut, those outside left out: there a primitive stands
// beside every drawn face of its part, and must show as one of them.
struct DrawnFace {
  std::string where;
  const tinygltf::Primitive* primitive;
  std::vector<const json*> faces;  // the face, or in a clipped view the candidates
  int part;                        // the scene node drawing it
  bool clipped = false;
};

// An edge's line or point primitive as a generic client draws it, beside the edge.
struct DrawnEdge {
  std::string where;
  const tinygltf::Primitive* primitive;
  const json* edge;
};

// Whether scene node `node` lies in a drawing view with a clip rectangle.
bool inClippedView(const json& scene, int node) {
  const json& nodes = scene["nodes"];
  while (nodes[node]["parent"].get<int>() >= 0) node = nodes[node]["parent"].get<int>();
  const int sheet = nodes[node].value("sheet", -1), view = nodes[node].value("view", -1);
  return sheet >= 0 && view >= 0 &&
         !scene["drawing"]["sheets"][sheet]["views"][view]["clip"].is_null();
}

// The triangle primitives below scene node `i` in a clipped view, each beside all drawn faces
// of the node's bodies.
void addClippedFaces(const tinygltf::Model& model, const json& scene, int i,
                     std::vector<DrawnFace>* out) {
  const json& node = scene["nodes"][i];
  std::vector<const json*> candidates;
  for (int b : node["bodies"])
    for (const json& face : scene["bodies"][b]["faces"])
      if (!face["indices"].empty()) candidates.push_back(&face);
  const tinygltf::Node& glNode = model.nodes.at(std::size_t(i));
  for (std::size_t c = node["children"].size(); c < glNode.children.size(); ++c) {
    const int mesh = model.nodes.at(std::size_t(glNode.children[c])).mesh;
    if (mesh < 0) continue;
    for (const tinygltf::Primitive& primitive : model.meshes.at(std::size_t(mesh)).primitives)
      if (primitive.mode == TINYGLTF_MODE_TRIANGLES)
        out->push_back(
            {node["name"].get<std::string>() + " (clipped)", &primitive, candidates, i, true});
  }
}

// Every triangle primitive of the scene nodes' bodies, matched with the face it draws: scene
// node i is glTF node i, and after its children come one node per drawn body, in order. With
// `edges`, also the line or point primitive of each edge with geometry (after the faces' ones) of
// the bodies drawn whole.
std::vector<DrawnFace> drawnFaces(const tinygltf::Model& model, const json& scene,
                                  std::vector<DrawnEdge>* edges = nullptr) {
  std::vector<DrawnFace> out;
  const json& nodes = scene["nodes"];
  const std::vector<bool> hidden = hiddenNodes(scene);
  for (int i = 0; i < int(nodes.size()); ++i) {
    const json& node = nodes[i];
    if (hidden[size_t(i)]) continue;  // drawn by our viewer alone (see HiddenComponents)
    if (inClippedView(scene, i)) {
      addClippedFaces(model, scene, i, &out);
      continue;
    }
    const tinygltf::Node& glNode = model.nodes.at(std::size_t(i));
    std::size_t helper = node["children"].size();
    for (int b : node["bodies"]) {
      const json& body = scene["bodies"][b];
      if (!drawn(body)) continue;
      const std::string where = node["name"].get<std::string>() + " body " + std::to_string(b);
      if (helper >= glNode.children.size()) {
        ADD_FAILURE() << where << ": no glTF node draws it";
        return out;
      }
      const tinygltf::Node& bodyNode = model.nodes.at(std::size_t(glNode.children[helper++]));
      if (bodyNode.mesh < 0) {
        ADD_FAILURE() << where << ": its node has no mesh";
        return out;
      }
      const auto& primitives = model.meshes.at(std::size_t(bodyNode.mesh)).primitives;
      std::size_t p = 0;
      for (std::size_t f = 0; f < body["faces"].size(); ++f) {
        const json& face = body["faces"][f];
        if (face["positions"].empty() && face["indices"].empty()) continue;
        const std::string faceWhere = where + " face " + std::to_string(f);
        if (p >= primitives.size()) {
          ADD_FAILURE() << faceWhere << ": no primitive";
          return out;
        }
        const tinygltf::Primitive& primitive = primitives[p++];
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES) continue;
        // The same triangles as the face, or the match is wrong.
        if (model.accessors.at(std::size_t(primitive.indices)).count != face["indices"].size()) {
          ADD_FAILURE() << faceWhere << ": the primitive has other triangles than the face";
          return out;
        }
        out.push_back({faceWhere, &primitive, {&face}, i});
      }
      for (const json& edge : body["edges"]) {
        if (!edges || edge["kind"] == 0) continue;
        if (p >= primitives.size()) {
          ADD_FAILURE() << where << ": an edge has no primitive";
          return out;
        }
        edges->push_back({where, &primitives[p++], &edge});
      }
    }
  }
  return out;
}

class GenericClient : public testing::TestWithParam<ClientRow> {
 protected:
  // Publishes the row's model; the viewer file's path, or empty (the test then failed or skips).
  fs::path publish(const ClientRow& row) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(VEX_EXAMPLES_DIR)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".prt" || ext == ".asm" || ext == ".drw" || ext == ".stp" || ext == ".png")
        files.push_back(entry.path().filename().string());
    }
    folder_ = e2e::folderForThisTest(files);
    const fs::path& dir = folder_->dir();
    if (row.source == Source::SharedStep) {
      const fs::path step = vextest::sharedStepFile(row.model);
      if (!fs::is_regular_file(step)) return {};
      fs::copy_file(step, dir / row.model);
    }
    fs::create_directories(dir / "out");
    std::vector<std::string> args = row.host;
    const std::string stem = fs::path(row.model).stem().string();
    args.insert(args.end(), {"+batchvdrw", "+input=" + row.model, "+output=out/" + stem});
    args.insert(args.end(), row.publish.begin(), row.publish.end());
    e2e::HostRun run = folder_->run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const auto& entry : fs::directory_iterator(dir / "out")) return entry.path();
    ADD_FAILURE() << "the publish wrote no viewer file";
    return {};
  }

  json scene(const fs::path& file) const {
    return e2e::dumpedScene(file, folder_->dir() / "dump.json");
  }

  // Publishes the row's model and loads the file strictly as tinygltf does; skips the test when
  // the row's shared STEP model is not on this machine. The caller goes on unless it was skipped
  // or failed fatally.
  void publishAndLoad(const ClientRow& row, fs::path* file, tinygltf::Model* model) {
    *file = publish(row);
    if (file->empty() && row.source == Source::SharedStep)
      GTEST_SKIP() << "the shared STEP model " << row.model << " is not on this machine";
    ASSERT_FALSE(file->empty());
    std::string err, warn;
    ASSERT_TRUE(vextest::loadStrictly(vextest::readFile(*file), model, &err, &warn)) << err;
  }

  std::unique_ptr<e2e::HostFolder> folder_;
};

TEST_P(GenericClient, EachFaceIsDrawnInTheColourOfItsAppearance) {
  const ClientRow& row = GetParam();
  fs::path file;
  tinygltf::Model model;
  publishAndLoad(row, &file, &model);
  if (IsSkipped() || HasFatalFailure()) return;
  auto report = vextest::validateGltf(file, folder_->dir() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->code, 0) << report->text;  // no errors, no warnings

  const json s = scene(file);
  ASSERT_TRUE(s.is_object());
  const std::vector<DrawnFace> faces = drawnFaces(model, s);
  ASSERT_FALSE(faces.empty()) << "no triangles were checked";
  const json& nodes = s["nodes"];
  int clipped = 0;
  for (const DrawnFace& drawnFace : faces) {
    const int index = drawnFace.primitive->material;
    ASSERT_GE(index, 0) << drawnFace.where << " has no material";
    const tinygltf::Material& material = model.materials.at(std::size_t(index));
    const Colour colour = e2e::baseColourOf(model, index);
    clipped += drawnFace.clipped;
    bool shown = false;
    std::string looks;
    for (const json* face : drawnFace.faces) {
      const json* look = nodeLook(nodes, drawnFace.part);
      // A face with a texture picture shows it.
      const std::string texture = (*face)["textureName"];
      bool pictured = false;
      for (const json& t : s["textures"])
        pictured = pictured || (t["name"] == texture && t["image"].is_object());
      pictured = pictured && !(*face)["uv"].empty();
      // The face's own appearance, unless its part's overrides; else the part's, which does
      // not tint a texture picture.
      const bool overrides = look && (*look)["appearanceOverride"].get<bool>();
      const bool own = !(*face)["appearance"].is_null() && !overrides;
      const json& appearance = own ? (*face)["appearance"] : look ? (*look)["appearance"] : json();
      const Colour expected =
          pictured && !own && !overrides ? Colour{1, 1, 1, 1} : expectedColour(appearance);
      shown = shown || (near(colour, expected) &&
                        material.alphaMode == (expected[3] < 1 ? "BLEND" : "OPAQUE") &&
                        (!pictured || material.pbrMetallicRoughness.baseColorTexture.index >= 0));
      looks += " " + text(expected) + " (appearance " + appearance.dump() + ")";
    }
    EXPECT_TRUE(shown) << drawnFace.where << ": base colour " << text(colour) << ", alpha mode "
                       << material.alphaMode << "; its face shows" << looks;
  }
  // The example drawing's scale-3 detail view is clipped.
  if (row.model == "plate.drw") {
    EXPECT_GT(clipped, 0);
  }
}

// The position (or normal) `i` of an accessor of three floats.
std::array<double, 3> vectorAt(const tinygltf::Model& model, int accessor, size_t i) {
  const tinygltf::Accessor& a = model.accessors.at(size_t(accessor));
  const tinygltf::BufferView& view = model.bufferViews.at(size_t(a.bufferView));
  const size_t stride = size_t(a.ByteStride(view));
  float v[3];
  std::memcpy(v,
              model.buffers.at(size_t(view.buffer)).data.data() + view.byteOffset + a.byteOffset +
                  i * stride,
              sizeof v);
  return {v[0], v[1], v[2]};
}

size_t indexAt(const tinygltf::Model& model, int accessor, size_t i) {
  const tinygltf::Accessor& a = model.accessors.at(size_t(accessor));
  const tinygltf::BufferView& view = model.bufferViews.at(size_t(a.bufferView));
  const unsigned char* at = model.buffers.at(size_t(view.buffer)).data.data() + view.byteOffset +
                            a.byteOffset + i * size_t(a.ByteStride(view));
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
  }
  uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

// Clients light a triangle by its normals and may cull it by its winding: the two agree for
// every triangle (datum planes included), the winding's normal along the corners' ones.
TEST_P(GenericClient, EveryTriangleTurnsCounterClockwiseAboutItsNormals) {
  const ClientRow& row = GetParam();
  fs::path file;
  tinygltf::Model model;
  publishAndLoad(row, &file, &model);
  if (IsSkipped() || HasFatalFailure()) return;
  size_t checked = 0, against = 0;
  for (size_t m = 0; m < model.meshes.size(); ++m) {
    for (const tinygltf::Primitive& p : model.meshes[m].primitives) {
      if (p.mode != TINYGLTF_MODE_TRIANGLES || !p.attributes.count("NORMAL") || p.indices < 0)
        continue;
      const int position = p.attributes.at("POSITION"), normal = p.attributes.at("NORMAL");
      const size_t count = model.accessors.at(size_t(p.indices)).count;
      for (size_t t = 0; t + 2 < count; t += 3) {
        std::array<size_t, 3> corner;
        for (size_t k = 0; k < 3; ++k) corner[k] = indexAt(model, p.indices, t + k);
        const auto a = vectorAt(model, position, corner[0]),
                   b = vectorAt(model, position, corner[1]),
                   c = vectorAt(model, position, corner[2]);
        const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]},
            v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const std::array<double, 3> turn{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                         u[0] * v[1] - u[1] * v[0]};
        std::array<double, 3> n{0, 0, 0};
        for (size_t k = 0; k < 3; ++k) {
          const auto nk = vectorAt(model, normal, corner[k]);
          for (size_t d = 0; d < 3; ++d) n[d] += nk[d];
        }
        ++checked;
        if (turn[0] * n[0] + turn[1] * n[1] + turn[2] * n[2] < 0) {
          if (++against <= 5) ADD_FAILURE() << "mesh " << m << " triangle " << t / 3;
        }
      }
    }
  }
  EXPECT_GT(checked, 0u);
  EXPECT_EQ(against, 0u) << "of " << checked << " triangles";
}

// A curve in a line style (dashed, centre line ...) is drawn as separate strokes, as hidden
// edges of drawings are: a client knows no line style.
TEST_P(GenericClient, CurvesInALineStyleAreDrawnInDashes) {
  const ClientRow& row = GetParam();
  fs::path file;
  tinygltf::Model model;
  publishAndLoad(row, &file, &model);
  if (IsSkipped() || HasFatalFailure()) return;
  const json s = scene(file);
  std::vector<DrawnEdge> edges;
  drawnFaces(model, s, &edges);
  int styled = 0;
  for (const DrawnEdge& e : edges) {
    if ((*e.edge)["pattern"] == 0) continue;
    ++styled;
    const tinygltf::Primitive& p = *e.primitive;
    EXPECT_EQ(p.mode, TINYGLTF_MODE_LINE) << e.where;
    const int position = p.attributes.at("POSITION");
    const size_t count = model.accessors.at(size_t(position)).count;
    EXPECT_GE(count, 4u) << e.where << ": fewer than two dashes";
    for (size_t k = 0; k + 1 < count; k += 2) {
      const auto a = vectorAt(model, position, k), b = vectorAt(model, position, k + 1);
      EXPECT_LE(std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]), kLongestDash) << e.where;
    }
  }
  // The centre line QUARTER_ARC of the datums example.
  if (row.model == "datums.prt") {
    EXPECT_GT(styled, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, GenericClient, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ClientRow>& info) {
                           return info.param.name;
                         });

// The triangle primitives a generic client draws below a node named `name`, in any scene.
std::vector<e2e::ClientPrimitive> trianglesUnder(const std::vector<e2e::ClientScene>& scenes,
                                                 const std::string& name) {
  std::vector<e2e::ClientPrimitive> out;
  for (const e2e::ClientScene& scene : scenes)
    for (const e2e::ClientPrimitive& p : scene.primitives)
      if (p.mode == TINYGLTF_MODE_TRIANGLES && e2e::isUnder(p, name)) out.push_back(p);
  return out;
}

// The example assembly published headless with `options` into out/NAME.vASM of `folder`, as a
// client sees it; a test failure, and no scene, when that fails.
std::vector<e2e::ClientScene> publishedMount(const e2e::HostFolder& folder, const std::string& name,
                                             const std::vector<std::string>& options = {}) {
  fs::create_directories(folder.dir() / "out");
  std::vector<std::string> args = {"+batchvdrw", "+input=mount.asm", "+output=out/" + name};
  args.insert(args.end(), options.begin(), options.end());
  e2e::HostRun run = folder.run(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<e2e::ClientScene> scenes;
  std::string err;
  EXPECT_TRUE(
      e2e::readAsClient(vextest::readFile(folder.dir() / "out" / (name + ".vASM")), &scenes, &err))
      << err;
  return scenes;
}

std::unique_ptr<e2e::HostFolder> mountFolder() {
  return e2e::folderForThisTest({"mount.asm", "plate.prt", "shaft.prt", "bracket.prt",
                                 "bracket_pair.asm", "flange.prt", "datums.prt"});
}

TEST(GenericClientAssembly, AComponentsOwnAppearanceColoursItsPart) {
  auto folder = mountFolder();
  const std::vector<e2e::ClientScene> scenes = publishedMount(*folder, "mount");
  ASSERT_FALSE(scenes.empty());
  // SHAFT_RIGHT has the component appearance "signal" (0.95, 0.55, 0.1 at diffuse 0.9); the same
  // part as SHAFT_LEFT keeps the default white.
  const Colour signal{srgbToLinear(0.95 * 0.9), srgbToLinear(0.55 * 0.9), srgbToLinear(0.1 * 0.9),
                      1};
  const Colour white{srgbToLinear(0.9), srgbToLinear(0.9), srgbToLinear(0.9), 1};
  for (const auto& [name, expected] : {std::pair{"shaft<2>", signal}, {"shaft<1>", white}}) {
    const std::vector<e2e::ClientPrimitive> triangles = trianglesUnder(scenes, name);
    ASSERT_FALSE(triangles.empty()) << name;
    for (const e2e::ClientPrimitive& p : triangles)
      EXPECT_TRUE(near(p.color, expected))
          << name << ": " << text(p.color) << ", not " << text(expected);
  }
}

// The corners of the box around every point a client draws in `scenes`.
std::array<e2e::Point3, 2> boundsOf(const std::vector<e2e::ClientScene>& scenes) {
  std::array<e2e::Point3, 2> box{e2e::Point3{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
  for (const e2e::ClientScene& scene : scenes)
    for (const e2e::ClientPrimitive& p : scene.primitives)
      for (const e2e::Point3& q : p.points)
        for (size_t k = 0; k < 3; ++k) {
          box[0][k] = std::min(box[0][k], q[k]);
          box[1][k] = std::max(box[1][k], q[k]);
        }
  return box;
}

// A component on a hidden layer, published with +Hidden, is in the file for our viewer (which
// shows it as the part's visibility says) but a client that reads core glTF alone, knowing no
// visibility, draws nothing of it: it sees what it sees without +Hidden.
TEST(GenericClientAssembly, HiddenComponentsAreNotDrawnButStayInTheFile) {
  auto folder = mountFolder();
  const std::vector<e2e::ClientScene> shown = publishedMount(*folder, "shown");
  const std::vector<e2e::ClientScene> hidden = publishedMount(*folder, "hidden", {"+Hidden"});
  const fs::path& dir = folder->dir();

  // Our reader: the datum part is there, hidden, with its faces.
  const json s = e2e::dumpedScene(dir / "out/hidden.vASM", dir / "dump.json");
  ASSERT_TRUE(s.is_object());
  std::vector<int> hiddenParts;
  for (const json& v : s["configurations"][0]["visibility"])
    if (!v["visible"].get<bool>()) hiddenParts.push_back(v["node"]);
  ASSERT_EQ(hiddenParts.size(), 1u);
  const json& part = s["nodes"][hiddenParts[0]];
  EXPECT_EQ(part["name"], "datums");
  size_t triangles = 0;
  for (int b : part["bodies"])
    for (const json& face : s["bodies"][b]["faces"]) triangles += face["indices"].size() / 3;
  EXPECT_GT(triangles, 0u);

  // A client: nothing below the hidden part, and the same box as without it.
  ASSERT_EQ(hidden.size(), 1u);
  ASSERT_EQ(shown.size(), 1u);
  for (const e2e::ClientPrimitive& p : hidden[0].primitives)
    EXPECT_FALSE(e2e::isUnder(p, "datums")) << "a primitive of the hidden part is drawn";
  EXPECT_EQ(hidden[0].primitives.size(), shown[0].primitives.size());
  const auto box = boundsOf(hidden), expected = boundsOf(shown);
  for (size_t c = 0; c < 2; ++c)
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(box[c][k], expected[c][k], 1e-9) << c << k;
}

// The base colours Open CASCADE's STEP to glTF pipeline (XCAF reader, its mesher,
// RWGltf_CafWriter) writes for `step`, by mesh (product) name.
std::map<std::string, std::vector<Colour>> occtColours(const fs::path& step, const fs::path& glb) {
  bool written = false;
  {
    vextest::OcctStepDocument occt(step, 0.5);
    if (occt.document().IsNull()) return {};
    RWGltf_CafWriter writer(glb.c_str(), true);
    TColStd_IndexedDataMapOfStringString metadata;
    written = writer.Perform(occt.document(), metadata, Message_ProgressRange());
  }
  if (!written) {
    ADD_FAILURE() << glb << ": Open CASCADE could not write it";
    return {};
  }
  tinygltf::Model model;
  std::string err, warn;
  tinygltf::TinyGLTF loader;
  const std::string bytes = vextest::readFile(glb);
  if (!loader.LoadBinaryFromMemory(&model, &err, &warn,
                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                   unsigned(bytes.size()))) {
    ADD_FAILURE() << glb << ": " << err;
    return {};
  }
  std::map<std::string, std::vector<Colour>> out;
  for (const tinygltf::Mesh& mesh : model.meshes)
    for (const tinygltf::Primitive& p : mesh.primitives)
      if (p.material >= 0) out[mesh.name].push_back(e2e::baseColourOf(model, p.material));
  return out;
}

TEST(GenericClientStep, PartsShowTheColoursOpenCascadeGivesTheirStepColours) {
  auto folder = e2e::folderForThisTest({});
  const fs::path& dir = folder->dir();
  const std::string model = "coloured_parts.stp";
  fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / model, dir / model);
  fs::create_directories(dir / "out");
  e2e::HostRun run = folder->run({"+batchvdrw", "+input=" + model, "+output=out/parts"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto occt = occtColours(dir / model, dir / "occt.glb");
  ASSERT_EQ(occt.size(), 3u);
  std::vector<e2e::ClientScene> ours;
  std::string err;
  ASSERT_TRUE(e2e::readAsClient(vextest::readFile(dir / "out/parts.vASM"), &ours, &err)) << err;
  // Each part as a generic client draws it: the triangles below its node, found by name.
  for (const auto& [name, colours] : occt) {
    ASSERT_FALSE(colours.empty()) << name;
    const std::vector<e2e::ClientPrimitive> triangles = trianglesUnder(ours, name);
    EXPECT_FALSE(triangles.empty()) << name << " draws no triangles";
    for (const e2e::ClientPrimitive& p : triangles) {
      ASSERT_GE(p.material, 0) << name;
      EXPECT_TRUE(near(p.color, colours.front()))
          << name << ": ours " << text(p.color) << ", Open CASCADE's " << text(colours.front());
    }
  }
}

}  // namespace
