// Part models in the host's session: creating an empty one, loading by path, version and name,
// erasing, units,
// material, mass properties, appearances, version stamps, and the shipped examples.
#include <ProAsmcomppath.h>
#include <ProColor.h>
#include <ProFamtable.h>
#include <ProMaterial.h>
#include <ProMdl.h>
#include <ProSimprep.h>
#include <ProSolid.h>
#include <ProUnits.h>
#include <ProVerstamp.h>
#include <ProView.h>
#include <prodb.h>
#include <vexwin/paths.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "host/Text.h"
#include "host_fixture.h"
#include "part/PartModel.h"
#include "part_collect.h"
#include "vex_test_support.h"

// Declared here with C linkage so the test can call it with the signature shown.
extern "C" ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model);

namespace {

namespace fs = std::filesystem;

// The same 100 by 60 by 20 plate with a 16 mm through hole. It adds a density in kg per mm³, a
// part-wide appearance with an empty texture name, a red hole appearance using texture rust.png,
// and a coordinate system CENTRE at the box's centre (50, 30, 10).
const char* kPlate = R"({"units": {"length": "mm", "mass": "kg"},
  "material": {"name": "STEEL", "density": 7.85e-6},
  "appearance": {"color": [0.2, 0.4, 0.6], "texture": {"name": ""}},
  "features": [
    {"id": 5, "type": "protrusion", "name": "BASE", "add": {"box": {"size": [100, 60, 20]}}},
    {"id": 6, "type": "hole", "name": "HOLE", "appearance": {"color": [1, 0, 0], "texture": {"name": "rust.png", "scale": [2, 2]}},
     "hole": {"point": [50, 30, 20], "diameter": 16, "depth": "through"}},
    {"id": 7, "type": "csys", "name": "CENTRE", "origin": [50, 30, 10]}
  ]})";

// Each test gets a fresh directory. load checks with EXPECT, so a failed load hands back null and
// the test goes on, which is why callers assert on the handle.
class PartModelTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    dir_ = vextest::makeDir("parts");
  }
  // Writes the text and returns the full path, so a write can be passed straight to load.
  fs::path write(const std::string& name, const std::string& text) {
    vextest::writeFile(dir_ / name, text);
    return dir_ / name;
  }
  static std::wstring windowsPath(const fs::path& p) {
    return vexhost::widen(vexwin::toWindowsPath(p.string()));
  }
  ProMdl load(const fs::path& p, ProMdlType type = PRO_MDL_UNUSED) {
    ProMdl m = nullptr;
    EXPECT_EQ(ProMdlLoad(windowsPath(p).c_str(), type, PRO_B_FALSE, &m), PRO_TK_NO_ERROR) << p;
    return m;
  }
  fs::path dir_;
};

// Loading the bare name picks the higher of the files .1 and .2. Loading .1 while plate is in
// session returns the same handle and adds no second model.
TEST_F(PartModelTest, LoadTakesTheHighestVersionAndHandsBackAModelInSession) {
  write("plate.prt.1", kPlate);
  write("plate.prt.2", kPlate);
  ProMdl a = load(dir_ / "plate.prt");
  ASSERT_TRUE(a);
  ProMdldata data;
  ASSERT_EQ(ProMdlDataGet(a, &data), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(data.name), L"plate");
  EXPECT_EQ(std::wstring(data.type), L"PRT");
  EXPECT_EQ(data.version, 2);
  ProMdlType type;
  ASSERT_EQ(ProMdlTypeGet(a, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_MDL_PART);
  EXPECT_EQ(load(dir_ / "plate.prt.1", PRO_MDL_PART), a);  // the model is in session already
  EXPECT_EQ(session().models().size(), 1u);

  ASSERT_EQ(ProMdlErase(a), PRO_TK_NO_ERROR);
  EXPECT_TRUE(session().models().empty());
  // Once the model is erased, the explicit .1 file loads as version 1.
  ProMdl b = load(dir_ / "plate.prt.1");
  ASSERT_EQ(ProMdlDataGet(b, &data), PRO_TK_NO_ERROR);
  EXPECT_EQ(data.version, 1);
}

TEST_F(PartModelTest, CreateMakesAnEmptyPartInSessionUnderANameNotTaken) {
  ProSolid solid = nullptr;
  ASSERT_EQ(ProSolidCreate(L"00VX_TMP00", PRO_PART, &solid), PRO_TK_NO_ERROR);
  ProMdl found = nullptr;
  // The lower-case name finds the part created in upper case.
  ASSERT_EQ(ProMdlInit(L"00vx_tmp00", PRO_MDL_PART, &found), PRO_TK_NO_ERROR);
  EXPECT_EQ(found, static_cast<ProMdl>(solid));
  // A created part has no file behind it.
  EXPECT_TRUE(vexhost::partOf(solid)->file.empty());
  ProSolid again = nullptr;
  // A name already taken gives E_FOUND and leaves the output null.
  EXPECT_EQ(ProSolidCreate(L"00VX_TMP00", PRO_PART, &again), PRO_TK_E_FOUND);
  EXPECT_EQ(again, nullptr);
  // Refused: an assembly type, an empty name, and a name of 32 characters.
  EXPECT_EQ(ProSolidCreate(L"box", PRO_ASSEMBLY, &again), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(ProSolidCreate(L"", PRO_PART, &again), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(ProSolidCreate(std::wstring(32, L'n').c_str(), PRO_PART, &again), PRO_TK_BAD_INPUTS);
  // None of the refused creates added a model.
  EXPECT_EQ(session().models().size(), 1u);
  // Displaying opens a window for the part. Erasing the part removes that window along with the
  // model.
  ASSERT_EQ(ProMdlDisplay(solid), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMdlErase(solid), PRO_TK_NO_ERROR);
  EXPECT_TRUE(session().models().empty());
  EXPECT_TRUE(session().windowIds().empty());
}

TEST_F(PartModelTest, TypeIsToldFromTheFileAndAWrongTypeLoadsNothing) {
  fs::path step = vextest::sharedStepFile("face_recognition_sample_part.stp");
  write("plate.prt", kPlate);
  ProMdl m = nullptr;
  // A part file asked for as an assembly is refused, and nothing is loaded.
  EXPECT_EQ(ProMdlLoad(windowsPath(dir_ / "plate.prt").c_str(), PRO_MDL_ASSEMBLY, PRO_B_FALSE, &m),
            PRO_TK_INVALID_TYPE);
  EXPECT_EQ(ProMdlLoad(windowsPath(dir_ / "none.prt").c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &m),
            PRO_TK_E_NOT_FOUND);
  EXPECT_TRUE(session().models().empty());
  // Skips only the STEP half; the checks above have already run.
  if (!fs::exists(step))
    GTEST_SKIP() << "the shared STEP sample " << step << " is not on this machine";
  fs::copy_file(step, dir_ / "sample.stp");
  EXPECT_EQ(ProMdlLoad(windowsPath(dir_ / "sample.stp").c_str(), PRO_MDL_ASSEMBLY, PRO_B_FALSE, &m),
            PRO_TK_INVALID_TYPE);
  EXPECT_TRUE(session().models().empty());
  // With no type given, the STEP file is read as a part.
  m = load(dir_ / "sample.stp");
  ProMdlType type;
  ASSERT_EQ(ProMdlTypeGet(m, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_MDL_PART);
  ProUnitsystem system;
  ProUnititem unit;
  ASSERT_EQ(ProMdlPrincipalunitsystemGet(m, &system), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProUnitsystemUnitGet(&system, PRO_UNITTYPE_LENGTH, &unit), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(unit.name), L"mm");  // the file's own unit
}

TEST_F(PartModelTest, BrokenFileLeavesTheSessionAsItWas) {
  write("good.prt", kPlate);
  ProMdl good = load(dir_ / "good.prt");
  write("bad.prt",
        R"({"features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [1, -1, 1]}}}]})");
  ProMdl m = nullptr;
  EXPECT_EQ(ProMdlLoad(windowsPath(dir_ / "bad.prt").c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &m),
            PRO_TK_INVALID_FILE);
  EXPECT_EQ(m, nullptr);
  ASSERT_EQ(session().models().size(), 1u);
  EXPECT_EQ(session().models()[0]->handle(), good);
  std::string error;
  EXPECT_FALSE(session().loadModel((dir_ / "bad.prt").string(), &error));
  // The message is the file path, a pointer into the JSON to the bad value
  // (features[0].add.box.size[1]), and the reason.
  EXPECT_EQ(error, (dir_ / "bad.prt").string() + ": /features/0/add/box/size/1: a negative size");
}

TEST_F(PartModelTest, RetrieveFindsTheModelByNameInTheWorkingDirectory) {
  write("shaft.prt.4", kPlate);
  ASSERT_TRUE(session().changeWorkingDirectory(vexwin::toWindowsPath(dir_.string())));
  ProMdl m = nullptr;
  // The upper-case name finds shaft.prt.4 in the working directory.
  ASSERT_EQ(ProMdlRetrieve(L"SHAFT", PRO_MDL_PART, &m), PRO_TK_NO_ERROR);
  ProMdldata data;
  ASSERT_EQ(ProMdlDataGet(m, &data), PRO_TK_NO_ERROR);
  EXPECT_EQ(data.version, 4);
  EXPECT_EQ(ProMdlRetrieve(L"missing", PRO_MDL_PART, &m), PRO_TK_E_NOT_FOUND);
  ProMdl byName = nullptr;
  // A bare file name is resolved in the working directory and returns the model already in
  // session.
  ASSERT_EQ(ProMdlLoad(L"shaft.prt", PRO_MDL_UNUSED, PRO_B_FALSE, &byName),
            PRO_TK_NO_ERROR);  // drive-less
  EXPECT_EQ(byName, m);
}

TEST_F(PartModelTest, UnitsMaterialAndMassPropertiesInModelUnits) {
  ProMdl m = load(write("plate.prt", kPlate));
  ProUnitsystem system;
  ProUnititem unit;
  ASSERT_EQ(ProMdlPrincipalunitsystemGet(m, &system), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProUnitsystemUnitGet(&system, PRO_UNITTYPE_MASS, &unit), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(unit.name), L"kg");
  ProMaterial material;
  ASSERT_EQ(ProMaterialCurrentGet(static_cast<ProSolid>(m), &material), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(material.matl_name), L"STEEL");

  ProMassProperty mp;
  ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(m), nullptr, &mp), PRO_TK_NO_ERROR);
  // The box's 100 × 60 × 20 = 120000 mm³ less the hole's π × 8² × 20 ≈ 4021.24, about 115978.76
  // mm³.
  const double volume = 120000 - M_PI * 64 * 20;
  // Compared as a ratio, so the check holds within one part in a million at this size.
  EXPECT_NEAR(mp.volume / volume, 1, 1e-6);
  // About 115978.76 × 7.85e-6 ≈ 0.9104 kg.
  EXPECT_NEAR(mp.mass, volume * 7.85e-6, 1e-9);
  EXPECT_NEAR(mp.density, 7.85e-6, 1e-15);
  // The hole runs through the whole height, so the centre of gravity stays at half of 20.
  EXPECT_NEAR(mp.center_of_gravity[2], 10, 1e-6);
  // About the centre the box's Izz is m (a² + b²) / 12 less the hole's m r² / 2.
  const double boxMass = 120000 * 7.85e-6, holeMass = M_PI * 64 * 20 * 7.85e-6;
  // a² + b² is 100² + 60² = 10000 + 3600, and r² / 2 is 64 / 2 = 32. The tolerance scales with the
  // box's mass.
  EXPECT_NEAR(mp.cg_inertia_tensor[2][2], boxMass * (1e4 + 3600) / 12 - holeMass * 32,
              1e-6 * boxMass * 1e3);
  // In the frame of the coordinate system at the centre, the centre of gravity is at 0.
  ProMassProperty local;
  // The lower-case name finds the coordinate system CENTRE.
  ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(m), L"centre", &local), PRO_TK_NO_ERROR);
  for (double c : local.center_of_gravity) EXPECT_NEAR(c, 0, 1e-6);
  // CENTRE sits at the centre of gravity, so the inertia about it equals the inertia about the
  // centre of gravity.
  EXPECT_NEAR(local.coor_sys_inertia_tensor[2][2], mp.cg_inertia_tensor[2][2], 1e-6);
  EXPECT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(m), L"NOWHERE", &local),
            PRO_TK_E_NOT_FOUND);

  // The two opposite corners of the part's bounding box.
  Pro3dPnt outline[2];
  ASSERT_EQ(ProSolidOutlineGet(static_cast<ProSolid>(m), outline), PRO_TK_NO_ERROR);
  EXPECT_NEAR(outline[1][0] - outline[0][0], 100, 1e-6);
  EXPECT_NEAR(outline[1][2] - outline[0][2], 20, 1e-6);
}

TEST_F(PartModelTest, UnitNamesKeepTheFilesCaseAndAliasesBecomeTheHostsNames) {
  struct Case {
    const char* length;
    const char* mass;
    const wchar_t* hostLength;
    const wchar_t* hostMass;
  };
  // MM and KG keep their case. inch and lb become in and lbm. micron and slug stay as written.
  // Each case writes its own file, named after its length unit.
  for (const Case& c : {Case{"MM", "KG", L"MM", L"KG"}, Case{"inch", "lb", L"in", L"lbm"},
                        Case{"micron", "slug", L"micron", L"slug"}}) {
    std::string text =
        std::string(R"({"units": {"length": ")") + c.length + R"(", "mass": ")" + c.mass +
        R"("}, "features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [1, 1, 1]}}}]})";
    ProMdl m = load(write(std::string("u_") + c.length + ".prt", text));
    ASSERT_TRUE(m);
    ProUnitsystem system;
    ProUnititem unit;
    ASSERT_EQ(ProMdlPrincipalunitsystemGet(m, &system), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUnitsystemUnitGet(&system, PRO_UNITTYPE_LENGTH, &unit), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(unit.name), c.hostLength);
    ASSERT_EQ(ProUnitsystemUnitGet(&system, PRO_UNITTYPE_MASS, &unit), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(unit.name), c.hostMass);
  }
}

TEST_F(PartModelTest, AppearancesOfThePartAndOfSingleSurfaces) {
  ProMdl m = load(write("plate.prt", kPlate));
  int id = 0;
  ASSERT_EQ(ProMdlIdGet(m, &id), PRO_TK_NO_ERROR);
  ProSurfaceProps props;
  // Asked with the model's own id, the part-wide appearance answers 1.
  ASSERT_EQ(prodb_get_surface_props(m, PRODB_SOLID, id, 0, &props), 1);
  EXPECT_DOUBLE_EQ(props.colorRgb[1], 0.4);
  EXPECT_DOUBLE_EQ(props.diffuse, 0.9);   // not given: the host's value
  ASSERT_NE(props.textureName, nullptr);  // set, but empty
  EXPECT_STREQ(props.textureName, "");
  // An id that is not the model's answers 0.
  EXPECT_EQ(prodb_get_surface_props(m, PRODB_SOLID, id + 1, 0, &props), 0);

  auto* part = vexhost::partOf(m);
  int own = 0, none = 0;
  ProSurfaceProps pattern;
  // Filling props with a known byte shows, through memcmp, whether a call wrote anything.
  std::memset(&pattern, 0x5a, sizeof pattern);
  for (auto* s : part->geometry->solidSurfaces()) {
    props = pattern;
    int answer = prodb_get_surface_props(m, PRODB_SURFACE, s->id, 0, &props);
    // Surfaces of the hole feature answer 1 with the hole's own appearance. All other surfaces
    // answer 2 and leave props as filled.
    if (s->feature->id == 6) {
      ASSERT_EQ(answer, 1);
      EXPECT_DOUBLE_EQ(props.colorRgb[0], 1);
      EXPECT_STREQ(props.textureName, "rust.png");
      EXPECT_EQ(props.textureType, 2);
      EXPECT_FLOAT_EQ(props.textureScaleU, 2);
      ++own;
    } else {
      EXPECT_EQ(answer, 2);
      EXPECT_EQ(std::memcmp(&props, &pattern, sizeof props), 0);  // untouched
      ++none;
    }
  }
  EXPECT_EQ(own, 2);  // the hole's two halves
  EXPECT_EQ(none, 6);
}

TEST_F(PartModelTest, VersionStampFollowsTheFileBytes) {
  // Reads the stamp as text and frees the text, then the stamp.
  auto stampOf = [&](ProMdl m) {
    ProVerstamp stamp = nullptr;
    char* text = nullptr;
    EXPECT_EQ(ProMdlVerstampGet(m, &stamp), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProVerstampStringGet(stamp, &text), PRO_TK_NO_ERROR);
    std::string out = text;
    EXPECT_EQ(ProVerstampStringFree(&text), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProVerstampStringFree(&text), PRO_TK_NO_ERROR);  // null after the first
    EXPECT_EQ(ProVerstampFree(&stamp), PRO_TK_NO_ERROR);
    return out;
  };
  ProMdl a = load(write("a.prt", kPlate));
  ProMdl b = load(write("b.prt", kPlate));
  ProMdl c = load(write("c.prt", std::string(kPlate) + "\n"));
  // a and b differ only in file name yet share a stamp. One added newline in c changes it.
  EXPECT_EQ(stampOf(a), stampOf(b));
  EXPECT_NE(stampOf(a), stampOf(c));
  char fake[] = "x";
  char* p = fake;
  // A string the toolkit did not hand out is refused.
  EXPECT_EQ(ProVerstampStringFree(&p), PRO_TK_BAD_INPUTS);
}

TEST_F(PartModelTest, ViewMatrixAndColourMap) {
  ProMdl m = load(write("plate.prt", kPlate));
  ProMatrix v;
  ASSERT_EQ(ProViewMatrixGet(m, nullptr, v), PRO_TK_NO_ERROR);
  for (int r = 0; r < 3; ++r)  // a rotation: unit rows
    EXPECT_NEAR(v[r][0] * v[r][0] + v[r][1] * v[r][1] + v[r][2] * v[r][2], 1, 1e-12);
  v[3][0] = 7;
  // The changed entry survives a set followed by a get.
  ASSERT_EQ(ProViewMatrixSet(m, nullptr, v), PRO_TK_NO_ERROR);
  ProMatrix w;
  ASSERT_EQ(ProViewMatrixGet(m, nullptr, w), PRO_TK_NO_ERROR);
  EXPECT_EQ(w[3][0], 7);
  ProColormap c;
  ASSERT_EQ(ProColormapGet(PRO_COLOR_BACKGROUND, &c), PRO_TK_NO_ERROR);
  EXPECT_GE(c.red, 0);
  EXPECT_LE(c.blue, 1);
  // PRO_COLOR_MAX lies past the last colour entry.
  EXPECT_EQ(ProColormapGet(PRO_COLOR_MAX, &c), PRO_TK_BAD_INPUTS);
}

TEST_F(PartModelTest, EmptyComponentPathOfAPartIsTheIdentity) {
  ProSolid part = static_cast<ProSolid>(load(write("plate.prt", kPlate)));
  ProAsmcomppath path;
  // A table length of 0 gives an empty path, so the −1 entry is never read.
  ProIdTable ids = {-1};
  ASSERT_EQ(ProAsmcomppathInit(part, ids, 0, &path), PRO_TK_NO_ERROR);
  ProMatrix m;
  ASSERT_EQ(ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m), PRO_TK_NO_ERROR);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m[r][c], r == c ? 1 : 0);
  // A level count above the maximum is refused.
  EXPECT_EQ(ProAsmcomppathInit(part, ids, PRO_MAX_ASSEM_LEVEL + 1, &path), PRO_TK_BAD_INPUTS);
  ids[0] = 7;
  // Id 7 is the plate's coordinate system, not a component. Init accepts it, but the transform
  // lookup fails.
  ASSERT_EQ(ProAsmcomppathInit(part, ids, 1, &path), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m), PRO_TK_E_NOT_FOUND);
}

TEST_F(PartModelTest, SummaryNamesUnitsFeaturesAndMeasures) {
  ProMdl m = load(write("plate.prt", kPlate));
  std::string s = vexhost::modelSummary(*session().model(m));
  EXPECT_NE(s.find("part plate: units mm kg, material STEEL"), std::string::npos) << s;
  // #2 is the hole's feature number, second in the file.
  EXPECT_NE(s.find("feature 6 #2 hole \"HOLE\""), std::string::npos) << s;
  // The same volume worked out in the mass test above.
  EXPECT_NE(s.find("mass properties: volume 115978.76"), std::string::npos) << s;
}

class ExampleModel : public PartModelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleModel, LoadsWithGeometryAndMass) {
  // The examples directory comes from the build through VEX_EXAMPLES_DIR.
  fs::path file = fs::path(VEX_EXAMPLES_DIR) / GetParam();
  ASSERT_TRUE(fs::exists(file)) << file;
  ProMdl m = load(file);
  ASSERT_TRUE(m);
  ProMassProperty mp;
  ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(m), nullptr, &mp), PRO_TK_NO_ERROR);
  EXPECT_GT(mp.volume, 0);
  EXPECT_GT(mp.mass, 0);
  // Every family instance and every representation builds.
  ProFamtable table;
  ASSERT_EQ(ProFamtableInit(m, &table), PRO_TK_NO_ERROR);
  std::vector<ProFaminstance> instances;
  // The visit's status is ignored, so a model without instances just leaves the list empty.
  ProFamtableInstanceVisit(&table, collectRecord<ProFaminstance>, nullptr, &instances);
  for (auto& fi : instances) {
    ProMdl instance = nullptr;
    ASSERT_EQ(ProFaminstanceRetrieve(&fi, &instance), PRO_TK_NO_ERROR) << vexhost::narrow(fi.name);
    ProMassProperty ip;
    ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(instance), nullptr, &ip),
              PRO_TK_NO_ERROR);
    EXPECT_GT(ip.volume, 0);
    // Each instance must differ in volume from the generic model.
    EXPECT_NE(ip.volume, mp.volume) << vexhost::narrow(fi.name);
  }
  std::vector<ProSimprep> reps;
  // The filter comes before the action in this call, so nullptr here is the filter.
  ProSolidSimprepVisit(static_cast<ProSolid>(m), nullptr, collectRecord<ProSimprep>, &reps);
  for (auto& r : reps) {
    // Each representation stays active while its mass is measured. The next one in the loop
    // replaces it.
    ASSERT_EQ(ProSimprepActivate(static_cast<ProSolid>(m), &r), PRO_TK_NO_ERROR);
    ProMassProperty rp;
    ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(m), nullptr, &rp), PRO_TK_NO_ERROR);
    EXPECT_GT(rp.volume, 0);
  }
}

// Test names are the file stems, such as "plate".
INSTANTIATE_TEST_SUITE_P(Examples, ExampleModel,
                         ::testing::Values("plate.prt", "shaft.prt", "bracket.prt", "datums.prt"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

}  // namespace
