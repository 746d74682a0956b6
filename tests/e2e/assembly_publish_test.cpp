// Assemblies published through the staged host: the STEP assembly as1-oc-214 (its product
// tree, placements read back against Open CASCADE's own reader, colours, mass, bill of
// materials), a compound of solids as an assembly, and the example assembly (explode frames,
// groups, hidden and suppressed components, in-place geometry, a harness, representations).
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostFolder;
using e2e::HostRun;
using nlohmann::json;

// Each test gets its own host folder from e2e::folderForThisTest with the listed model files, plus
// an out/ subfolder; outputs are named relative to that folder, and the host adds .vASM or .vPRT.
class AssemblyInHost : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt", "shaft.prt", "flange.prt", "bracket.prt",
                                      "datums.prt", "bracket_pair.asm", "mount.asm"});
    fs::create_directories(dir() / "out");
  }
  const fs::path& dir() const { return folder_->dir(); }
  HostRun run(const std::vector<std::string>& args) const { return folder_->run(args); }

  // Builds a batch run, for example headless("mount.asm", "out/mount", {"+Mass"}) gives
  // +batchvdrw, +input=mount.asm, +output=out/mount, +Mass, with the options always after the
  // three fixed arguments.
  HostRun headless(const std::string& input, const std::string& output,
                   std::vector<std::string> options = {}) const {
    std::vector<std::string> args{"+batchvdrw", "+input=" + input, "+output=" + output};
    args.insert(args.end(), options.begin(), options.end());
    return run(args);
  }

  json scene(const fs::path& file) const { return e2e::dumpedScene(file, dir() / "dump.json"); }

  // Because ASSERT_TRUE is inside a helper, a missing report only returns from this helper; the
  // test itself carries on.
  void expectValid(const fs::path& file) const {
    auto report = vextest::validateGltf(file, dir() / "report.json");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->json["issues"]["numErrors"], 0) << report->json["issues"].dump();
  }

  // STEP files come from a shared location that may be absent; each test using one skips when the
  // file does not exist.
  static fs::path stepFile(const std::string& name) {
    fs::path file = vextest::sharedStepFile(name);
    return file;
  }

  std::unique_ptr<HostFolder> folder_;
};

// The nodes of configuration 0 below `root`, depth first: (node index, depth).
void depthFirst(const json& nodes, int node, int depth,
                const std::function<void(int, int)>& visit) {
  // Pre-order: a node is visited before its children, and children are visited in the order of
  // their "children" array, which is the order the leaf comparison below relies on.
  visit(node, depth);
  for (const json& child : nodes[node]["children"]) depthFirst(nodes, child, depth + 1, visit);
}

// One line per node from node 0, indented two spaces per depth, such as "Root\n  plate\n".
std::string tree(const json& s) {
  std::string out;
  depthFirst(s["nodes"], 0, 0, [&](int n, int depth) {
    out += std::string(2 * depth, ' ') + s["nodes"][n]["name"].get<std::string>() + "\n";
  });
  return out;
}

// A scene transform: p * R + t (rows of R the images of the axes).
struct Placement {
  // The row-vector convention: a point is the row p times r, then t is added, so row i of r is
  // where axis i goes.
  double r[3][3];
  double t[3];
};

Placement placementOf(const json& transform) {
  Placement p{};
  // The nine rotation numbers are row-major: index 5 goes to r[1][2].
  for (int i = 0; i < 9; ++i) p.r[i / 3][i % 3] = transform["rotation"][i];
  for (int k = 0; k < 3; ++k) p.t[k] = transform["translation"][k];
  return p;
}

// a then b.
Placement then(const Placement& a, const Placement& b) {
  // For row vectors, (p·Ra + ta)·Rb + tb = p·(Ra·Rb) + (ta·Rb + tb); for example, a = shift
  // (1,0,0) and b = a quarter turn taking x to y give out.t = (0,1,0) + b.t.
  Placement out{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) out.r[i][j] += a.r[i][k] * b.r[k][j];
  for (int j = 0; j < 3; ++j) {
    out.t[j] = b.t[j];
    for (int k = 0; k < 3; ++k) out.t[j] += a.t[k] * b.r[k][j];
  }
  return out;
}

// The tolerance is absolute: 1e-9 m on translations and 1e-9 on each rotation entry.
void expectNear(const Placement& a, const Placement& b, const std::string& what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(a.t[i], b.t[i], 1e-9) << what << " translation " << i;
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.r[i][j], b.r[i][j], 1e-9) << what << " rotation";
  }
}

// The placements of every leaf of a STEP file's product tree, in metres, composed as Open
// CASCADE's reader composes them, depth first in the reader's order.
std::vector<Placement> stepLeafPlacements(const fs::path& file) {
  // The reader is asked for millimetres, so translations are scaled by 0.001 into metres when
  // leaves are recorded.
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  // An XCAF document keeps the assembly structure, so components and their locations can be walked
  // instead of one flattened shape.
  app->NewDocument("MDTV-XCAF", doc);
  STEPCAFControl_Reader reader;
  EXPECT_EQ(reader.ReadFile(file.string().c_str()), IFSelect_RetDone);
  EXPECT_TRUE(reader.Transfer(doc));
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  TDF_LabelSequence roots;
  shapes->GetFreeShapes(roots);
  std::vector<Placement> out;
  std::function<void(const TDF_Label&, const gp_Trsf&)> walk = [&](const TDF_Label& label,
                                                                   const gp_Trsf& above) {
    if (!XCAFDoc_ShapeTool::IsAssembly(label)) {
      Placement p{};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.r[r][c] = above.Value(c + 1, r + 1);
      for (int c = 0; c < 3; ++c) p.t[c] = above.Value(c + 1, 4) * 0.001;
      out.push_back(p);
      return;
    }
    TDF_LabelSequence components;
    // With false, only direct components are listed; walk recurses into sub-assemblies itself so
    // it can compose each level's location.
    XCAFDoc_ShapeTool::GetComponents(label, components, false);
    for (int i = 1; i <= components.Length(); ++i) {
      TDF_Label referred;
      XCAFDoc_ShapeTool::GetReferredShape(components(i), referred);
      // The parent transform sits on the left because, for column vectors, the outer placement
      // applies last.
      walk(referred, above * XCAFDoc_ShapeTool::GetLocation(components(i)).Transformation());
    }
  };
  for (int i = 1; i <= roots.Length(); ++i)
    walk(roots(i), XCAFDoc_ShapeTool::GetShape(roots(i)).Location().Transformation());
  app->Close(doc);
  return out;
}

TEST_F(AssemblyInHost, StepAssemblyKeepsItsProductTreePlacementsAndColours) {
  fs::path step = stepFile("as1-oc-214.stp");
  if (!fs::exists(step)) GTEST_SKIP() << step << " is not on this machine";
  HostRun r = headless(step.string(), "out/as1");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fs::path file = dir() / "out" / "as1.vASM";
  expectValid(file);
  json s = scene(file);
  // Six spaces put bolt and nut at depth 3, below a nut-bolt-assembly at depth 2.
  std::string nutBolt = "      bolt\n      nut\n";
  std::string bracket = "    nut-bolt-assembly<1>\n" + nutBolt + "    nut-bolt-assembly<2>\n" +
                        nutBolt + "    nut-bolt-assembly<3>\n" + nutBolt + "    l-bracket\n";
  EXPECT_EQ(tree(s), "Root\n  rod-assembly\n    nut<1>\n    nut<2>\n    rod\n"
                     "  l-bracket-assembly<1>\n" + bracket + "  plate\n  l-bracket-assembly<2>\n" +
                         bracket);

  // There are 18 leaves: 3 in rod-assembly, 7 in each l-bracket-assembly (three nut-bolt pairs
  // plus the bracket, twice), and the plate.
  std::vector<Placement> expected = stepLeafPlacements(step);
  std::vector<int> parts;
  depthFirst(s["nodes"], 0, 0, [&](int n, int) {
    if (s["nodes"][n]["kind"] == 0) parts.push_back(n);
  });
  ASSERT_EQ(parts.size(), 18u);
  ASSERT_EQ(expected.size(), 18u);
  // Leaves are matched by position, so the scene's depth-first order must equal the reader's
  // component order.
  for (size_t i = 0; i < parts.size(); ++i)
    expectNear(placementOf(s["nodes"][parts[i]]["transform"]), expected[i],
               s["nodes"][parts[i]]["name"].get<std::string>());

  for (int n : parts) {
    std::string name = s["nodes"][n]["name"];
    const json& d = s["nodes"][n]["appearance"]["diffuse"];
    // This is the index of the largest diffuse channel; ties go to the later channel, so (0.2,
    // 0.2, 0.8) gives 2 and (0.5, 0.5, 0.1) gives 1.
    int strongest = d[0] > d[1] && d[0] > d[2] ? 0 : d[1] > d[2] ? 1 : 2;
    // Prefix tests: "nut<1>" matches "nut", while the nut-bolt-assembly nodes are not parts and so
    // never reach here.
    if (name.rfind("nut", 0) == 0) {
      EXPECT_EQ(strongest, 0) << name << " " << d;
    }
    if (name.rfind("bolt", 0) == 0) {
      EXPECT_EQ(strongest, 2) << name << " " << d;
    }
    if (name.rfind("l-bracket", 0) == 0) {
      EXPECT_EQ(strongest, 1) << name << " " << d;
    }
  }
  // The STEP file is not exploded, so each of the 18 parts has a frame, and every frame is the
  // identity within 1e-12.
  const json& animation = s["configurations"][0]["animations"][0];
  EXPECT_FALSE(animation["exploded"]);
  ASSERT_EQ(animation["frames"].size(), 18u);
  for (const json& frame : animation["frames"]) {
    Placement p = placementOf(frame["transform"]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.t[i], 0, 1e-12);
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(p.r[i][j], i == j ? 1 : 0, 1e-12);
    }
  }
}

TEST_F(AssemblyInHost, StepAssemblyMassAndBillsOfMaterials) {
  fs::path step = stepFile("as1-oc-214.stp");
  if (!fs::exists(step)) GTEST_SKIP() << step << " is not on this machine";
  ASSERT_EQ(headless(step.string(), "out/top", {"+Mass", "+BOM"}).exitCode, 0);
  json s = scene(dir() / "out" / "top.vASM");
  const json& mass = s["configurations"][0]["massProperties"];
  ASSERT_EQ(mass.size(), 1u);
  // The tolerance is relative: one millionth of the expected volume in cubic metres.
  EXPECT_NEAR(mass[0]["volume"].get<double>(), 7.64520235e-4, 7.64520235e-4 * 1e-6);
  const double centre[3] = {0.090000021, 0.075, 0.018859538};
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(mass[0]["centreOfGravity"][k].get<double>(), centre[k], 1e-6) << k;
  ASSERT_EQ(s["configurations"][0]["boms"].size(), 1u);
  // The top-level BOM counts first-level components, so l-bracket-assembly appears with quantity
  // 2.
  EXPECT_EQ(s["configurations"][0]["boms"][0]["rows"],
            json::parse(R"([["1", "l-bracket-assembly.ASM", "2"], ["2", "plate.PRT", "1"],
                           ["3", "rod-assembly.ASM", "1"]])"));

  // With +AllParts the counts are of leaves: 6 bolts (three per bracket assembly, twice) and 8
  // nuts (2 in the rod assembly plus 6).
  ASSERT_EQ(headless(step.string(), "out/all", {"+BOM", "+AllParts"}).exitCode, 0);
  s = scene(dir() / "out" / "all.vASM");
  EXPECT_EQ(s["configurations"][0]["boms"][0]["rows"],
            json::parse(R"([["1", "bolt.PRT", "6"], ["2", "l-bracket.PRT", "2"],
                           ["3", "nut.PRT", "8"], ["4", "plate.PRT", "1"], ["5", "rod.PRT", "1"]])"));

  // +ExpPart writes the whole assembly as one part, so the file is .vPRT and sceneKind is 0.
  ASSERT_EQ(headless(step.string(), "out/part", {"+ExpPart"}).exitCode, 0);
  ASSERT_TRUE(fs::is_regular_file(dir() / "out" / "part.vPRT"));
  EXPECT_EQ(scene(dir() / "out" / "part.vPRT")["exportParams"]["sceneKind"], 0);

  HostRun summary = run({"--open", step.string(), "--summary"});
  ASSERT_EQ(summary.exitCode, 0) << summary.err;
  for (const char* line : {"component 1 #1 \"rod-assembly_1\": assembly rod-assembly",
                           "  component 1 #1 \"nut_1\": part nut", "\"nut_2\": part nut",
                           "\"l-bracket-assembly_2\": assembly l-bracket-assembly"})
    EXPECT_NE(summary.out.find(line), std::string::npos) << line << "\n" << summary.out;
}

TEST_F(AssemblyInHost, CompoundOfSolidsIsAnAssemblyOfItsParts) {
  fs::path step = stepFile("Motor-c.stp");
  if (!fs::exists(step)) GTEST_SKIP() << step << " is not on this machine";
  ASSERT_EQ(headless(step.string(), "out/motor", {"+Mass"}).exitCode, 0);
  fs::path file = dir() / "out" / "motor.vASM";
  expectValid(file);
  json s = scene(file);
  int parts = 0;
  // Adding the comparison counts parts as 0 or 1 per node.
  for (const json& n : s["nodes"]) parts += n["kind"] == 0;
  EXPECT_EQ(parts, 17);

  // The reference volume comes from Open CASCADE on the same file read as one shape in
  // millimetres; VolumeProperties' Mass() is the volume at unit density.
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  STEPControl_Reader reader;
  ASSERT_EQ(reader.ReadFile(step.string().c_str()), IFSelect_RetDone);
  reader.TransferRoots();
  GProp_GProps props;
  BRepGProp::VolumeProperties(reader.OneShape(), props);
  double volume = props.Mass() * 1e-9;  // mm3 to m3
  EXPECT_NEAR(s["configurations"][0]["massProperties"][0]["volume"].get<double>(), volume,
              volume * 1e-6);
}

// The example assembly is saved exploded.
TEST_F(AssemblyInHost, ExplodedExampleGivesEachPartItsExplodedPlacement) {
  HostRun r = headless("mount.asm", "out/mount", {"+Mass"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fs::path file = dir() / "out" / "mount.vASM";
  expectValid(file);
  json s = scene(file);
  // The suppressed flange is left out, the components after it are there; the part on the
  // hidden layer is not written; the brackets sit in their group's scene assembly.
  EXPECT_EQ(tree(s), "Root\n  plate\n  shaft<1>\n  shaft<2>\n  bracket_pair\n"
                     "    Group BRACKET_A\n      bracket<1>\n      bracket<2>\n  inplacefeature\n");
  // Exploded placements from the model files (mm), composed by hand.
  std::map<std::string, std::array<double, 3>> exploded = {
      {"plate", {0, 0, -0.04}},        {"shaft<1>", {0.012, 0.012, 0.14}},
      {"shaft<2>", {0.088, 0.048, 0.14}}, {"bracket<1>", {0, 0.14, 0.02}},
      {"bracket<2>", {0.13, 0.14, 0.06}}};
  const json& animation = s["configurations"][0]["animations"][0];
  EXPECT_TRUE(animation["exploded"]);
  ASSERT_EQ(animation["frames"].size(), exploded.size());
  for (const json& frame : animation["frames"]) {
    const json& node = s["nodes"][frame["node"].get<int>()];
    // The final placement is the node's own transform followed by the frame's, composed with
    // then(); only the translations are checked against the hand-composed values.
    Placement placed = then(placementOf(node["transform"]), placementOf(frame["transform"]));
    // at() throws for a node not listed, which gtest reports as a failure of this test.
    const auto& want = exploded.at(node["name"]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(placed.t[k], want[k], 1e-9) << node["name"] << k;
  }
  // The inch shaft in metres: its tip 6 in above its base.
  for (const json& node : s["nodes"]) {
    if (node["name"] != "shaft<1>") continue;
    double top = -1;
    // Positions are flat x, y, z triples, so stepping by 3 from index 2 reads every z; the start
    // value -1 lies below any of them.
    const json& faces = s["bodies"][node["bodies"][0].get<int>()]["faces"];
    for (const json& face : faces)
      for (size_t i = 2; i < face["positions"].size(); i += 3)
        top = std::max(top, face["positions"][i].get<double>());
    // 6 in × 0.0254 m/in = 0.1524 m.
    EXPECT_NEAR(top, 6 * 0.0254, 1e-6);
  }
  // One in-place body: the cover quilt and the harness (once) as faces, the path as an edge.
  int inPlace = 0;
  for (const json& body : s["bodies"]) {
    if (body["name"] != "inPlace") continue;
    ++inPlace;
    EXPECT_EQ(body["faces"].size(), 2u);
    EXPECT_EQ(body["edges"].size(), 1u);
  }
  EXPECT_EQ(inPlace, 1);

  // The user's session keeps the assembly exploded after a J-Link publish.
  HostRun kept = run({"--open", "mount.asm", "--summary", "--task", "saveVextrafromJlink",
                      "--task-arg", "inputFile=" + (dir() / "mount.asm").string(), "--task-arg",
                      "outputFile=" + (dir() / "out" / "jlink").string()});
  // The task runs in a session that already has mount.asm open; its summary must still show the
  // assembly exploded afterwards.
  ASSERT_EQ(kept.exitCode, 0) << kept.err;
  EXPECT_NE(kept.out.find("assembly mount: units mm kg, exploded\n"), std::string::npos)
      << kept.out;
}

TEST_F(AssemblyInHost, HiddenComponentIsWrittenInvisibleWithoutMassWhenAskedFor) {
  // The part on the hidden layer (the model "datums") is written, not shown, and adds no mass.
  ASSERT_EQ(headless("mount.asm", "out/hidden", {"+Mass", "+Hidden", "+Datums"}).exitCode, 0);
  json s = scene(dir() / "out" / "hidden.vASM");
  int datumsNode = -1;
  // If several nodes were named "datums", the last one found would win.
  for (size_t i = 0; i < s["nodes"].size(); ++i)
    if (s["nodes"][i]["name"] == "datums") datumsNode = int(i);
  ASSERT_GE(datumsNode, 0) << tree(s);
  bool hidden = false;
  for (const json& v : s["configurations"][0]["visibility"])
    if (v["node"] == datumsNode) hidden = !v["visible"].get<bool>();
  EXPECT_TRUE(hidden);
  EXPECT_NE(tree(s).find("  datumfeature\n"), std::string::npos) << tree(s);

  // With their own node, the datums of every written level are a part "datums" too.
  ASSERT_EQ(headless("mount.asm", "out/node", {"+Datums", "+DatumsWithNode"}).exitCode, 0);
  std::string withNode = tree(scene(dir() / "out" / "node.vASM"));
  // With +DatumsWithNode the datums are no longer a datumfeature but a part "datums" at depth 1.
  EXPECT_EQ(withNode.find("datumfeature"), std::string::npos) << withNode;
  EXPECT_NE(withNode.find("\n  datums\n"), std::string::npos) << withNode;

  ASSERT_EQ(headless("mount.asm", "out/shown", {"+Mass"}).exitCode, 0);
  json shown = scene(dir() / "out" / "shown.vASM");
  // The volumes with and without +Hidden are compared exactly, so the hidden part must add
  // nothing.
  EXPECT_EQ(s["configurations"][0]["massProperties"][0]["volume"],
            shown["configurations"][0]["massProperties"][0]["volume"]);
}

TEST_F(AssemblyInHost, ConfigurationsAreTheRepresentationsAndTheActiveOneComesBack) {
  ASSERT_EQ(headless("mount.asm", "out/config", {"+Config"}).exitCode, 0);
  json s = scene(dir() / "out" / "config.vASM");
  ASSERT_EQ(s["configurations"].size(), 3u);
  EXPECT_EQ(s["configurations"][0]["name"], "mount [ Master Rep ]");
  EXPECT_EQ(s["configurations"][1]["name"], "mount [ NO_SHAFTS ]");
  EXPECT_EQ(s["configurations"][2]["name"], "mount [ BASE_ONLY ]");
  std::vector<std::string> names(3);
  for (const json& n : s["nodes"])
    if (n["kind"] == 0) names[n["configuration"].get<int>()] += n["name"].get<std::string>() + " ";
  EXPECT_EQ(names[0], "plate shaft<1> shaft<2> bracket<1> bracket<2> ");
  EXPECT_EQ(names[1], "plate bracket<1> bracket<2> ");
  EXPECT_EQ(names[2], "plate ");

  HostRun kept = run({"--open", "mount.asm", "--summary", "--task", "saveVextrafromJlink",
                      "--task-arg", "inputFile=" + (dir() / "mount.asm").string(), "--task-arg",
                      "outputFile=" + (dir() / "out" / "jlink").string(), "--task-arg",
                      "Config:int=1"});
  // Publishing representation 1 through the task must leave the session's assembly exploded, as
  // the first line of its summary shows.
  ASSERT_EQ(kept.exitCode, 0) << kept.err;
  EXPECT_NE(kept.out.find("assembly mount: units mm kg, exploded\n"), std::string::npos)
      << kept.out;
}

TEST_F(AssemblyInHost, JlinkPublishOfTheAssemblyLeavesAnOpenComponentOpen) {
  HostRun r = run({"--open", "plate.prt", "--summary", "--task", "saveVextrafromJlink",
                   "--task-arg", "inputFile=" + (dir() / "mount.asm").string(), "--task-arg",
                   "outputFile=" + (dir() / "out" / "mount").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir() / "out" / "mount.vASM"));
  // The plate window stays current, and no "mount" model is left in the session after its publish.
  EXPECT_NE(r.out.find("window 1 (current): plate\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("name plate file"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("name mount file"), std::string::npos) << r.out;
}

}  // namespace

// Two plates shown side by side and a third on a hidden layer far below: mass, volume and centre
// of gravity all describe the two shown plates (the oracle: the plate published alone).
TEST_F(AssemblyInHost, MassPropertiesDescribeOnlyTheShownParts) {
  vextest::writeFile(dir() / "twin.asm", R"json({
  "type": "assembly",
  "units": {"length": "mm", "mass": "kg", "system": "millimeter Kilogram Sec (mmKs)"},
  "components": [
    {"id": 101, "name": "LEFT", "file": "plate.prt"},
    {"id": 102, "name": "RIGHT", "file": "plate.prt", "placement": {"origin": [300, 0, 0]}},
    {"id": 103, "name": "BELOW", "file": "plate.prt", "placement": {"origin": [0, -500, 0]}}
  ],
  "layers": [{"name": "HIDDEN_PARTS", "status": "hidden", "items": [103]}]
})json");
  // The plate published alone is the reference for one plate's mass, volume and centre.
  ASSERT_EQ(headless("plate.prt", "out/plate", {"+Mass"}).exitCode, 0);
  HostRun r = headless("twin.asm", "out/twin", {"+Mass"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json plate = scene(dir() / "out" / "plate.vPRT")["configurations"][0]["massProperties"][0];
  const json twin = scene(dir() / "out" / "twin.vASM")["configurations"][0]["massProperties"][0];
  double mass = plate["mass"].get<double>();
  ASSERT_GT(mass, 0.0);
  // Only LEFT and RIGHT count, so mass and volume double within a relative 1e-9; counting BELOW
  // would triple them.
  EXPECT_NEAR(twin["mass"].get<double>(), 2 * mass, mass * 1e-9);
  EXPECT_NEAR(twin["volume"].get<double>(), 2 * plate["volume"].get<double>(),
              plate["volume"].get<double>() * 1e-9);
  // The shown plates sit at x = 0 and x = 300 mm, so the centre moves 150 mm = 0.150 m in x;
  // BELOW, 500 mm down in y, would have pulled y if counted.
  const double shift[3] = {0.150, 0.0, 0.0};  // halfway between the two shown plates
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(twin["centreOfGravity"][k].get<double>(),
                plate["centreOfGravity"][k].get<double>() + shift[k], 1e-9)
        << k;
}
