// Assembly models in the host's session: placements of component paths at any depth (units,
// exploded state), the displayed-component visit, groups, layers of components, appearances,
// mass and outline over the placed components, harnesses, representations, erasing, and files
// the host refuses with the session unchanged.
#include <ProArray.h>
#include <ProAssembly.h>
#include <ProHarness.h>
#include <ProLayer.h>
#include <ProMdl.h>
#include <ProModelitem.h>
#include <ProSolid.h>
#include <ProWindows.h>
#include <prodb.h>
#include <vexwin/paths.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembly/AssemblyModel.h"
#include "host/Text.h"
#include "host_fixture.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// A 10 mm cube with a red appearance; two of them placed give the 2000 volume in the mass test.
const char* kBlockMm = R"({"units": {"length": "mm"}, "appearance": {"color": [1, 0, 0]},
  "features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [10, 10, 10]}}}]})";
// A 1 in cube in inch units, used to check unit conversion inside millimetre assemblies.
const char* kBlockIn = R"({"units": {"length": "in"},
  "features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [1, 1, 1]}}}]})";

class AssemblyModelTest : public HostTest {
 protected:
  // Each test starts from a fresh directory holding both blocks.
  void SetUp() override {
    HostTest::SetUp();
    dir_ = vextest::makeDir("assemblies");
    write("block.prt", kBlockMm);
    write("inch.prt", kBlockIn);
  }
  fs::path write(const std::string& name, const std::string& text) {
    vextest::writeFile(dir_ / name, text);
    return dir_ / name;
  }
  static std::wstring windowsPath(const fs::path& p) {
    // The session loads Windows-style wide paths, so file system paths are converted before each
    // load.
    return vexhost::widen(vexwin::toWindowsPath(p.string()));
  }
  ProMdl load(const std::string& name) {
    ProMdl m = nullptr;
    // On failure this records a failed expectation naming the file and returns null, and the test
    // goes on.
    EXPECT_EQ(ProMdlLoad(windowsPath(dir_ / name).c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &m),
              PRO_TK_NO_ERROR)
        << name;
    return m;
  }
  // Builds a component path from the root through ids and reads its transform; row 3 holds the
  // origin and rows 0 to 2 the axes, as the tests read them. Because ASSERT only returns from this
  // helper, the test continues after a failure here.
  static void placement(ProMdl root, std::vector<int> ids, ProMatrix m) {
    ProIdTable table;
    for (size_t i = 0; i < ids.size(); ++i) table[i] = ids[i];
    ProAsmcomppath path;
    ASSERT_EQ(ProAsmcomppathInit(static_cast<ProSolid>(root), table, int(ids.size()), &path),
              PRO_TK_NO_ERROR);
    ASSERT_EQ(ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m), PRO_TK_NO_ERROR);
  }
  fs::path dir_;
};

// Trace: the part sits 2 in = 50.8 mm along the sub-assembly's x, and the root turns that x onto
// its y, so the origin is (100, 50.8, 0).
TEST_F(AssemblyModelTest, PathsArePlacedAtAnyDepthInTheRootsUnitsAndExplodedWhileTheRootIs) {
  // An inch sub-assembly turned a quarter about z, 2 in along x inside it.
  write("sub.asm", R"({"type": "assembly", "units": {"length": "in"}, "components": [
    {"id": 3, "file": "inch.prt", "placement": {"origin": [2, 0, 0]}, "explode": [0, 0, 1]}]})");
  write("root.asm", R"({"type": "assembly", "units": {"length": "mm"}, "components": [
    {"id": 7, "file": "sub.asm", "placement": {"origin": [100, 0, 0], "x_direction": [0, 1, 0],
     "y_direction": [-1, 0, 0]}, "explode": [0, 0, 10]}]})");
  ProMdl root = load("root.asm");
  ProMatrix m;
  placement(root, {7, 3}, m);
  EXPECT_NEAR(m[3][0], 100, 1e-9);
  EXPECT_NEAR(m[3][1], 50.8, 1e-9);  // 2 in along the sub-assembly's x, the root's y
  EXPECT_NEAR(m[3][2], 0, 1e-9);
  EXPECT_NEAR(m[0][1], 1, 1e-12);  // the part's x axis lies along the root's y
  ASSERT_EQ(ProAssemblyExplode(static_cast<ProAssembly>(root)), PRO_TK_NO_ERROR);
  placement(root, {7, 3}, m);
  // 10 mm comes from the root's explode of the sub-assembly, and 25.4 mm from the sub-assembly's 1
  // in explode of the part.
  EXPECT_NEAR(m[3][2], 10 + 25.4, 1e-9);
  ProBoolean exploded = PRO_B_FALSE;
  ASSERT_EQ(ProAssemblyIsExploded(static_cast<ProAssembly>(root), &exploded), PRO_TK_NO_ERROR);
  EXPECT_EQ(exploded, PRO_B_TRUE);
  // An empty path stands for the root itself, so its origin is zero.
  placement(root, {}, m);
  EXPECT_EQ(m[3][0], 0);
  // Id 9 names no component: the path can still be built, but no transform is found for it.
  ProIdTable table = {9};
  ProAsmcomppath path;
  ASSERT_EQ(ProAsmcomppathInit(static_cast<ProSolid>(root), table, 1, &path), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m), PRO_TK_E_NOT_FOUND);
}

// The visit's log and the root, so the callback can explode the assembly while the visit runs.
struct Visited {
  std::vector<std::string> calls;
  ProAssembly root;
};

// Logs "down" or "up" with the dotted id path; for example, component 1 inside sub-assembly 11
// logs as "down 11.1.".
ProError recordDisplayed(ProAsmcomppath* path, ProSolid, ProBoolean down, ProAppData data) {
  auto* v = static_cast<Visited*>(data);
  std::string ids;
  for (int i = 0; i < path->table_num; ++i) ids += std::to_string(path->comp_id_table[i]) + ".";
  v->calls.push_back((down ? "down " : "up ") + ids);
  // The state may change while the visit runs.
  ProAssemblyExplode(v->root);
  return PRO_TK_NO_ERROR;
}

// Component 12 is suppressed and 14 is excluded by the active LESS representation, so both are
// skipped; 13 is only on a hidden layer and is still visited.
TEST_F(AssemblyModelTest, DisplayedComponentsLeaveOutSuppressedAndExcludedOnesButNotHiddenOnes) {
  write("sub.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "block.prt"}]})");
  write("root.asm", R"({"type": "assembly", "components": [
    {"id": 10, "file": "block.prt"}, {"id": 11, "file": "sub.asm"},
    {"id": 12, "file": "block.prt", "status": "suppressed"}, {"id": 13, "file": "block.prt"},
    {"id": 14, "file": "block.prt"}],
    "layers": [{"name": "OFF", "status": "hidden", "items": [13]}],
    "simplified_reps": [{"name": "LESS", "exclude": [14]}]})");
  ProMdl root = load("root.asm");
  ProSimprep rep;
  ASSERT_EQ(ProSimprepInit(L"LESS", 0, static_cast<ProSolid>(root), &rep), PRO_TK_NO_ERROR);
  // The representation is activated before the visit, so its exclusion applies.
  ASSERT_EQ(ProSimprepActivate(static_cast<ProSolid>(root), &rep), PRO_TK_NO_ERROR);
  Visited v{{}, static_cast<ProAssembly>(root)};
  ASSERT_EQ(ProSolidDispCompVisit(static_cast<ProSolid>(root), recordDisplayed, nullptr, &v),
            PRO_TK_NO_ERROR);
  // Sub-assembly 11 wraps its child's down and up calls in its own; exploding the assembly from
  // the callback changes neither the order nor the set of calls.
  EXPECT_EQ(v.calls, (std::vector<std::string>{"down 10.", "up 10.", "down 11.", "down 11.1.",
                                               "up 11.1.", "up 11.", "down 13.", "up 13."}));

  // The layer names the component as an item of kind 1.
  struct Layers {
    std::vector<ProLayerItem> items;
  } layers;
  // The items come back in a ProArray owned by the caller, so they are copied out before the array
  // is freed.
  auto visit = [](ProLayer* layer, ProAppData data) -> ProError {
    ProLayerItem* items = nullptr;
    int count = 0;
    if (ProLayerItemsGet(layer, &items, &count) != PRO_TK_NO_ERROR) return PRO_TK_GENERAL_ERROR;
    for (int i = 0; i < count; ++i) static_cast<Layers*>(data)->items.push_back(items[i]);
    ProArray plain = items;
    ProArrayFree(&plain);
    return PRO_TK_NO_ERROR;
  };
  ASSERT_EQ(ProMdlLayerVisit(root, visit, nullptr, &layers), PRO_TK_NO_ERROR);
  ASSERT_EQ(layers.items.size(), 1u);
  EXPECT_EQ(layers.items[0].id, 13);
  EXPECT_EQ(layers.items[0].kind, 1);
}

TEST_F(AssemblyModelTest, GroupsAppearancesMassAndOutlineCoverTheComponents) {
  write("root.asm", R"({"type": "assembly", "components": [
    {"id": 10, "file": "block.prt", "group": "PAIR"},
    {"id": 11, "file": "block.prt", "group": "PAIR", "placement": {"origin": [20, 0, 0]},
     "appearance": {"color": [0, 0, 1]}},
    {"id": 12, "file": "block.prt", "status": "suppressed", "placement": {"origin": [500, 0, 0]}}],
    "appearance": {"color": [0, 1, 0]}})");
  ProMdl root = load("root.asm");
  // Appends each group's name and then, through a nested feature visit, its member ids, which
  // builds "PAIR 10 11".
  auto groups = [](ProGroup* group, ProError, ProAppData data) -> ProError {
    ProName name, instance;
    EXPECT_EQ(ProUdfNameGet(group, name, instance), PRO_TK_NO_ERROR);
    *static_cast<std::wstring*>(data) += name;
    auto member = [](ProFeature* f, ProError, ProAppData d) -> ProError {
      *static_cast<std::wstring*>(d) += L" " + std::to_wstring(f->id);
      return PRO_TK_NO_ERROR;
    };
    return ProGroupFeatureVisit(group, member, nullptr, data);
  };
  std::wstring seen;
  ASSERT_EQ(ProSolidGroupVisit(static_cast<ProSolid>(root), groups, nullptr, &seen),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(seen, L"PAIR 10 11");
  // Component 12 is suppressed and in no group, but its model can still be fetched.
  ProFeature third{PRO_FEATURE, 12, root};
  ProGroupStatus status = PRO_GROUP_MEMBER;
  ASSERT_EQ(ProFeatureGroupStatusGet(&third, &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(status, PRO_GROUP_NONE);
  ProMdl model = nullptr;
  ASSERT_EQ(ProAsmcompMdlGet(&third, &model), PRO_TK_NO_ERROR);

  ProSurfaceProps props;
  // Component 11 has its own blue appearance and returns 1. Component 10 has none and returns 2.
  // Id -1 returns the root's green.
  ASSERT_EQ(prodb_get_surface_props(root, PRODB_SOLID, 11, 0, &props), 1);
  EXPECT_EQ(props.colorRgb[2], 1);
  EXPECT_EQ(prodb_get_surface_props(root, PRODB_SOLID, 10, 0, &props), 2);
  ASSERT_EQ(prodb_get_surface_props(root, PRODB_SOLID, -1, 0, &props), 1);
  EXPECT_EQ(props.colorRgb[1], 1);

  ProMassProperty mass;
  ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(root), nullptr, &mass), PRO_TK_NO_ERROR);
  EXPECT_NEAR(mass.volume, 2000, 1e-6);  // the suppressed one has no mass
  // The cubes span x 0 to 10 and 20 to 30, so their centres are 5 and 25, averaging 15; the
  // suppressed cube at 500 is left out of both mass and outline.
  EXPECT_NEAR(mass.center_of_gravity[0], 15, 1e-9);
  Pro3dPnt outline[2];
  ASSERT_EQ(ProSolidOutlineGet(static_cast<ProSolid>(root), outline), PRO_TK_NO_ERROR);
  EXPECT_NEAR(outline[1][0], 30, 1e-6);
}

TEST_F(AssemblyModelTest, HarnessesAreCollectedBelowAndTessellatedInTheirOwnUnits) {
  // The harness belongs to the sub-assembly, is in inches, and still has to be found from the
  // root.
  write("sub.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "block.prt"}],
    "harnesses": [{"name": "SUB_CABLE", "units": "in", "radius": 0.1,
                   "appearance": {"color": [0, 0, 0]}, "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0]]}]})");
  write("root.asm", R"({"type": "assembly", "components": [{"id": 5, "file": "sub.asm"}]})");
  ProMdl root = load("root.asm");
  ProHarness* harnesses = nullptr;
  ASSERT_EQ(ProAssemblyHarnessesCollect(static_cast<ProAssembly>(root), &harnesses),
            PRO_TK_NO_ERROR);
  int count = 0;
  ProArraySizeGet(harnesses, &count);
  ASSERT_EQ(count, 1);
  // The handle is copied out before its collection array is freed.
  ProHarness harness = harnesses[0];
  ProArray plain = harnesses;
  ProArrayFree(&plain);
  ProMdlType type;
  ASSERT_EQ(ProMdlTypeGet(harness, &type), PRO_TK_NO_ERROR);

  ProCablelocation* locations = nullptr;
  ASSERT_EQ(ProHarnessLocationsCollect(static_cast<ProAssembly>(root), harness, &locations),
            PRO_TK_NO_ERROR);
  ProMdl sub = nullptr;
  ASSERT_EQ(ProMdlInit(L"sub", PRO_MDL_ASSEMBLY, &sub), PRO_TK_NO_ERROR);
  // The location's owner is the sub-assembly model, which is looked up by name.
  EXPECT_EQ(static_cast<ProMdl>(locations[0].owner), sub);
  plain = locations;
  ProArrayFree(&plain);

  ProSurfaceTessellationInput input = nullptr;
  ASSERT_EQ(ProSurfacetessellationinputAlloc(&input), PRO_TK_NO_ERROR);
  ProTessellation tessellation = nullptr;
  ASSERT_EQ(ProHarnessTessellationGet(harness, input, &tessellation), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSurfacetessellationinputFree(input), PRO_TK_NO_ERROR);
  Pro3dPnt* vertices = nullptr;
  ProTriangle* facets = nullptr;
  ASSERT_EQ(ProTessellationVerticesGet(tessellation, &vertices), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProTessellationFacetsGet(tessellation, &facets), PRO_TK_NO_ERROR);
  int n = 0, m = 0;
  ProArraySizeGet(vertices, &n);
  ProArraySizeGet(facets, &m);
  EXPECT_EQ(n, 2 * 2 * 16);  // two segments, a ring of 16 at each end
  EXPECT_EQ(m, 2 * 2 * 16);
  for (int i = 0; i < n; ++i) EXPECT_LE(vertices[i][0], 1.1 + 1e-9);  // inches
  ASSERT_EQ(ProTessellationFree(&tessellation), PRO_TK_NO_ERROR);
  // Freeing the tessellation also sets the caller's handle to null.
  EXPECT_EQ(tessellation, nullptr);
}

// A 1e-9 chord height beside a 1e9 radius would call for a huge number of sides, so each ring is
// held to the maximum of 64.
TEST_F(AssemblyModelTest, AChordTinyBesideTheHarnessRadiusGivesTheFinestTube) {
  write("root.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "block.prt"}],
    "harnesses": [{"name": "WIDE", "radius": 1e9, "points": [[0, 0, 0], [1, 0, 0]]}]})");
  ProMdl root = load("root.asm");
  ProHarness* harnesses = nullptr;
  ASSERT_EQ(ProAssemblyHarnessesCollect(static_cast<ProAssembly>(root), &harnesses),
            PRO_TK_NO_ERROR);
  ProHarness harness = harnesses[0];
  ProArray plain = harnesses;
  ProArrayFree(&plain);
  ProSurfaceTessellationInput input = nullptr;
  ASSERT_EQ(ProSurfacetessellationinputAlloc(&input), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSurfacetessellationinputChordheightSet(input, 1e-9), PRO_TK_NO_ERROR);
  ProTessellation tessellation = nullptr;
  ASSERT_EQ(ProHarnessTessellationGet(harness, input, &tessellation), PRO_TK_NO_ERROR);
  ProSurfacetessellationinputFree(input);
  Pro3dPnt* vertices = nullptr;
  ASSERT_EQ(ProTessellationVerticesGet(tessellation, &vertices), PRO_TK_NO_ERROR);
  int n = 0;
  ProArraySizeGet(vertices, &n);
  EXPECT_EQ(n, 2 * 64);  // one segment, a ring of the most sides at each end
  ProTessellationFree(&tessellation);
}

TEST_F(AssemblyModelTest, EraseAllKeepsAComponentShownInAWindow) {
  write("root.asm", R"({"type": "assembly", "components": [
    {"id": 1, "file": "block.prt"}, {"id": 2, "file": "inch.prt"}]})");
  ProMdl block = load("block.prt");
  ASSERT_EQ(ProMdlDisplay(block), PRO_TK_NO_ERROR);
  ProMdl root = load("root.asm");
  // Erasing the root removes it and inch.prt, but block.prt stays because it is shown in a window,
  // even though the root uses it.
  ASSERT_EQ(ProMdlEraseAll(root), PRO_TK_NO_ERROR);
  ASSERT_EQ(session().models().size(), 1u);
  EXPECT_EQ(session().models()[0]->handle(), block);
}

TEST_F(AssemblyModelTest, AChainOfThousandsOfFilesIsRefusedAtTheLimitWithAShortMessage) {
  // Deeper than the stack would hold if every level were loaded before the depth is checked.
  const int levels = 5000;
  for (int d = 0; d < levels; ++d) {
    // Each level's only component is the next level, and the last level holds block.prt.
    std::string next = d + 1 < levels ? "level" + std::to_string(d + 1) + ".asm" : "block.prt";
    write("level" + std::to_string(d) + ".asm",
          R"({"type": "assembly", "components": [{"id": 1, "file": ")" + next + "\"}]}");
  }
  std::string error;
  EXPECT_EQ(vexhost::readAssemblyModel((dir_ / "level0.asm").string(), &error), nullptr);
  EXPECT_NE(error.find("level0.asm: /components/0/file: components nested deeper than 24 levels"),
            std::string::npos)
      << error.substr(0, 400);
  // The error must stay short, and nothing may be left loaded once the chain is refused.
  EXPECT_LT(error.size(), 400u);
  EXPECT_TRUE(session().models().empty());
}

// One refused case: the files written before root.asm is read, and the text expected after
// "root.asm: " in the error.
struct RefusedFile {
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string fault;  // what the error says after the file's path
};

void PrintTo(const RefusedFile& f, std::ostream* os) {
  *os << f.name;
}

class RefusedAssembly : public AssemblyModelTest, public testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedAssembly, NamesTheFileAndTheFaultAndLeavesTheSessionAsItWas) {
  for (const auto& [name, text] : GetParam().files) write(name, text);
  // block.prt is loaded first, so the test can check that the session afterwards holds exactly
  // that model.
  ProMdl kept = load("block.prt");
  std::string error;
  EXPECT_EQ(vexhost::readAssemblyModel((dir_ / "root.asm").string(), &error), nullptr);
  EXPECT_NE(error.find("root.asm: " + GetParam().fault), std::string::npos) << error;
  ProMdl m = nullptr;
  // Loading the same file through ProMdlLoad must fail too, with PRO_TK_INVALID_FILE.
  EXPECT_EQ(ProMdlLoad(windowsPath(dir_ / "root.asm").c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &m),
            PRO_TK_INVALID_FILE);
  ASSERT_EQ(session().models().size(), 1u);
  EXPECT_EQ(session().models()[0]->handle(), kept);
}

std::string chain(int depth) {
  // chain(0) points at block.prt and chain(d) at level(d-1).asm; for example, chain(24) points at
  // level23.asm.
  return R"({"type": "assembly", "components": [{"id": 1, "file": ")" +
         (depth == 0 ? std::string("block.prt") : "level" + std::to_string(depth - 1) + ".asm") +
         "\"}]}";
}

std::vector<RefusedFile> refusedFiles() {
  // Cases: a missing component file, a cycle through loop.asm back to root.asm, an id used twice
  // among components or shared with a feature, an exclusion of id 5 that names no component, and
  // numbers of 1e308 against the 1e9 limit.
  std::vector<RefusedFile> files = {
      {"MissingComponentFile",
       {{"root.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "inch.prt"},
         {"id": 2, "file": "gone.prt"}]})"}},
       "/components/1/file: the file"},
      {"Cycle",
       {{"root.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "inch.prt"},
         {"id": 2, "file": "loop.asm"}]})"},
        {"loop.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "root.asm"}]})"}},
       "/components/1/file:"},
      {"DuplicateId",
       {{"root.asm", R"({"type": "assembly", "components": [{"id": 4, "file": "inch.prt"},
         {"id": 4, "file": "block.prt"}]})"}},
       "/components/1/id: the id 4 is used twice"},
      {"FeatureIdOfAComponent",
       {{"root.asm", R"({"type": "assembly", "components": [{"id": 4, "file": "inch.prt"}],
         "features": [{"id": 4, "type": "curve", "curve": {"line": {"from": [0, 0, 0], "to": [1, 0, 0]}}}]})"}},
       "/features/0/id: the id 4 is used twice"},
      {"ExclusionOfNoComponent",
       {{"root.asm", R"({"type": "assembly", "components": [{"id": 4, "file": "inch.prt"}],
         "simplified_reps": [{"name": "R", "exclude": [5]}]})"}},
       "/simplified_reps/0/exclude/0: the exclusion names no component"},
  };
  const std::string block = R"({"id": 1, "file": "block.prt")";
  files.push_back({"ExplodeBeyondTheLimit",
                   {{"root.asm", R"({"type": "assembly", "components": [)" + block +
                                     R"(, "explode": [1e308, 0, 0]}]})"}},
                   "/components/0/explode/0: a number beyond the limit of 1e9"});
  files.push_back({"HarnessRadiusBeyondTheLimit",
                   {{"root.asm", R"({"type": "assembly", "components": [)" + block +
                                     R"(}], "harnesses": [{"name": "C", "radius": 1e308,
                     "points": [[0, 0, 0], [1, 0, 0]]}]})"}},
                   "/harnesses/0/radius: a number beyond the limit of 1e9"});
  RefusedFile deep{"TooDeep", {}, "/components/0/file: components nested deeper than 24 levels"};
  // level0 to level23 each point one level down, and root.asm points at level23, which puts 25
  // assemblies above the part.
  for (int d = 0; d < 24; ++d) deep.files.push_back({"level" + std::to_string(d) + ".asm", chain(d)});
  deep.files.push_back({"root.asm", chain(24)});
  files.push_back(deep);
  return files;
}

// Each test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Files, RefusedAssembly, testing::ValuesIn(refusedFiles()),
                         [](const testing::TestParamInfo<RefusedFile>& info) {
                           return info.param.name;
                         });

}  // namespace
