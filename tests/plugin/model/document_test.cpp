// Documents and components on host parts: SI mass properties against closed forms, creation by
// model type, file-type tags, full path names, the placement chain, appearance and outline,
// the current document, and populateScene's dispatch by model type.
#include <ProSolid.h>
#include <gtest/gtest.h>
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "FileTypes.h"
#include "Paths.h"
#include "ProEApp.h"
#include "ProEAssembly.h"
#include "ProEBodyHolder.h"
#include "ProEComponent.h"
#include "ProEDocument.h"
#include "ProEDrawing.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "host/Session.h"
#include "model/SceneModel.h"
#include "model_test_support.h"
#include "vex_control.h"
#include "vex_test_support.h"

namespace {

using modeltest::fixture;

constexpr double kPi = 3.14159265358979323846;

// The tolerance is relative, 1e-6 of the expected value, for example 0.12 for 120000; an expected
// 0 uses an absolute 1e-12 instead.
void expectClose(double actual, double expected, const char* what) {
  double tolerance = expected == 0.0 ? 1e-12 : 1e-6 * std::fabs(expected);
  EXPECT_NEAR(actual, expected, tolerance) << what;
}

// A part in model units, and its units' size (inches and pounds per model unit).
struct MassCase {
  const char* file;
  // Volume, area, density and centre of gravity are in the part's own model units; they are
  // converted below before comparing.
  double volume, area, density, cog[3];
  double inchesPerUnit, poundsPerUnit;
};

std::ostream& operator<<(std::ostream& out, const MassCase& c) {
  return out << c.file;
}

class MassPropsTest : public modeltest::ModelTest, public testing::WithParamInterface<MassCase> {};

TEST_P(MassPropsTest, HostMassPropertiesBecomeSI) {
  const MassCase& c = GetParam();
  // ProEObjectKey(model) looks up the wrapper for the loaded top-level model.
  ProMdl model = load(fixture(c.file));
  auto* part = ProEObject::getObject<ProEComponent>(ProEObjectKey(model));
  ASSERT_NE(part, nullptr);
  ProMassProperty si;
  ASSERT_TRUE(part->getMassProps(si));

  // L is metres per model unit and M kilograms per mass unit: for the plate, 0.0393700787 inches
  // per unit over 39.37007874 inches per metre gives L = 0.001, and 2.2046 pounds over 2.2046
  // pounds per kilogram gives M = 1; the shaft's 1.0 and 1.0 give L = 0.0254 and M ≈ 0.4536.
  double L = c.inchesPerUnit / 39.37007874015748;
  double M = c.poundsPerUnit / 2.204634140964307;
  expectClose(si.volume, c.volume * L * L * L, "volume");
  expectClose(si.surface_area, c.area * L * L, "surface area");
  expectClose(si.density, c.density * M / (L * L * L), "density");
  // Mass is density times volume in model units, which gives model mass units, then times M.
  expectClose(si.mass, c.density * c.volume * M, "mass");
  for (int i = 0; i < 3; ++i) expectClose(si.center_of_gravity[i], c.cog[i] * L, "centre");

  // The inertias are checked against the host's own model-unit values scaled by M·L², since no
  // closed form is given for them.
  ProMassProperty host{};
  ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(model), nullptr, &host), 0);
  for (int r = 0; r < 3; ++r) {
    expectClose(si.coor_sys_inertia[r][r], host.coor_sys_inertia[r][r] * M * L * L, "inertia");
    expectClose(si.cg_inertia_tensor[r][r], host.cg_inertia_tensor[r][r] * M * L * L, "tensor");
    expectClose(si.principal_moments[r], host.principal_moments[r] * M * L * L, "moments");
    // Principal axes are unitless directions, so they must match the host's exactly.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(si.principal_axes[r][k], host.principal_axes[r][k]) << "axes stay";
  }
}

// The plate: 100 x 60 x 20 mm with one through hole of 16 mm at (50, 30); 2.7e-6 kg/mm3.
// The shaft: 0.5 in radius x 4 in, then 0.375 in radius x 1.5 in; 0.2836 lbm/in3.
INSTANTIATE_TEST_SUITE_P(Parts, MassPropsTest,
                         testing::Values(MassCase{"plate1.prt",
                                                  120000.0 - 1280.0 * kPi,
                                                  18400.0 + 192.0 * kPi,
                                                  2.7e-6,
                                                  {50.0, 30.0, 10.0},
                                                  0.03937007874015748,
                                                  2.204634140964307},
                                         MassCase{"shaft1.prt",
                                                  1.2109375 * kPi,
                                                  5.625 * kPi,
                                                  0.2836,
                                                  {0.0, 0.0, 3.001953125 / 1.2109375},
                                                  1.0,
                                                  1.0}));

class DocumentTest : public modeltest::ModelTest {};

struct TypeCase {
  ProMdlType type;
  const char* tag;
};

std::ostream& operator<<(std::ostream& out, const TypeCase& c) {
  return out << c.type;
}

class FileTypeTest : public modeltest::ModelTest, public testing::WithParamInterface<TypeCase> {};

// The tag follows the document's model type; with the point it is "." before the tag, so the
// report's empty tag becomes ".".
TEST_P(FileTypeTest, DocumentOfEachTypeGetsItsTag) {
  const TypeCase& c = GetParam();
  ProEDocument* document =
      ProEObject::getObject<ProEDocument>(ProEObjectKey(addBareModel(c.type, L"m1")));
  EXPECT_EQ(std::string(getFileExtension(document, false).GetString()), c.tag);
  EXPECT_EQ(std::string(getFileExtension(document, true).GetString()), "." + std::string(c.tag));
}

INSTANTIATE_TEST_SUITE_P(Types, FileTypeTest,
                         testing::Values(TypeCase{PRO_MDL_PART, "vPRT"},
                                         TypeCase{PRO_MDL_ASSEMBLY, "vASM"},
                                         TypeCase{PRO_MDL_DRAWING, "vDRW"},
                                         TypeCase{PRO_MDL_REPORT, ""}));

// getObject builds the wrapper class matching the model type: drawings and CE drawings both become
// ProEDrawing, and a report or a handle the host does not know gives nullptr.
TEST_F(DocumentTest, WrapperClassFollowsTheModelType) {
  auto documentOf = [&](ProMdlType type, const wchar_t* name) {
    return ProEObject::getObject<ProEDocument>(ProEObjectKey(addBareModel(type, name)));
  };
  EXPECT_NE(dynamic_cast<ProEPart*>(documentOf(PRO_MDL_PART, L"p")), nullptr);
  EXPECT_NE(dynamic_cast<ProEAssembly*>(documentOf(PRO_MDL_ASSEMBLY, L"a")), nullptr);
  EXPECT_NE(dynamic_cast<ProEDrawing*>(documentOf(PRO_MDL_DRAWING, L"d")), nullptr);
  EXPECT_NE(dynamic_cast<ProEDrawing*>(documentOf(PRO_MDL_CE_DRAWING, L"c")), nullptr);
  EXPECT_EQ(documentOf(PRO_MDL_REPORT, L"r"), nullptr);
  int gone = 0;
  EXPECT_EQ(ProEObject::getObject<ProEDocument>(ProEObjectKey(&gone)), nullptr)
      << "a handle the host does not know";

  ProMdl part = addBareModel(PRO_MDL_PART, L"q");
  ProEObjectKey key(part);
  ProEComponent* found = ProEObject::getObject<ProEComponent>(key);
  // Lookups under one key return the same object as any base class, and nullptr for a class it is
  // not.
  EXPECT_EQ(ProEObject::getObject<ProEDocument>(key), found);
  EXPECT_EQ(ProEObject::getObject<ProEPart>(key), found);
  EXPECT_EQ(ProEObject::getObject<ProEAssembly>(key), nullptr) << "never the wrong class";
  // createByType makes a second, separate object under the same key, so the registry then counts
  // two entries for it.
  ProEComponent* occurrence = ProEComponent::createByType(key);
  EXPECT_NE(occurrence, found);
  EXPECT_NE(dynamic_cast<ProEPart*>(occurrence), nullptr);
  EXPECT_EQ(ProEObjectRegistry::getInstance().count(key), 2);
}

TEST_F(DocumentTest, FullPathNameAddsTypeAndThenVersion) {
  std::filesystem::path dir = vextest::makeDir("work");
  // The copy carries a version suffix, .3, to show how getFullPathName adds versions.
  std::filesystem::copy_file(fixture("plate1.prt"), dir / "plate1.prt.3");
  ASSERT_TRUE(vexhost::Session::instance().changeWorkingDirectory("Z:" + dir.string()));
  ProEDocument* plate =
      ProEObject::getObject<ProEDocument>(ProEObjectKey(load(dir / "plate1.prt.3")));
  ProEDocument* shaft =
      ProEObject::getObject<ProEDocument>(ProEObjectKey(load(fixture("shaft1.prt"))));
  std::string folder = getCurrentDir().GetString();
  ASSERT_FALSE(folder.empty());
  // getCurrentDir ends with a backslash, so names are appended directly to it.
  EXPECT_EQ(folder.back(), '\\');

  // The second flag adds the upper-case type; the first adds the version only together with the
  // type, and the shaft, loaded without a version suffix, gets none.
  EXPECT_EQ(plate->getFullPathName(false, false).GetString(), folder + "plate1");
  EXPECT_EQ(plate->getFullPathName(true, false).GetString(), folder + "plate1");
  EXPECT_EQ(plate->getFullPathName(false, true).GetString(), folder + "plate1.PRT");
  EXPECT_EQ(plate->getFullPathName(true, true).GetString(), folder + "plate1.PRT.3");
  EXPECT_EQ(shaft->getFullPathName(true, true).GetString(), folder + "shaft1.PRT");
  // Red sits in the low byte: 0.8 × 255 gives 0xCC, 0.85 gives 216.75 → 0xD8 and 0.9 gives 229.5 →
  // 0xE5, so fractions are truncated.
  EXPECT_EQ(plate->getBackGroundColor(), 0xE5D8CCu);  // (0.8, 0.85, 0.9), whatever the model
  EXPECT_EQ(plate->getName(), "plate1");
  EXPECT_EQ(plate->getType(), PRO_MDL_PART);
  EXPECT_GT(plate->getId(), 0);
}

// Pure translation: identity rotation and scale 1.
Transform3d translation(double x, double y, double z) {
  return Transform3d(Matrix3d(), Point3d(x, y, z), 1.0);
}

// Each addTransform pair holds a normal and an exploded placement. With false, the pin's (1,0,0)
// shift is turned a quarter about z by the root's, giving (0,1,…); with true, the pin's (0,5,0)
// and the root's (0,0,3) give y 5 and z 3.
TEST_F(DocumentTest, PlacementsComposeOwnFirstThenTheParents) {
  ProMdl assembly = addBareModel(PRO_MDL_ASSEMBLY, L"top");
  ProMdl part = addBareModel(PRO_MDL_PART, L"pin");
  ProEComponent* root = ProEObject::getObject<ProEComponent>(ProEObjectKey(assembly));
  ProEComponent* sub =
      ProEComponent::createByType(ProEObjectKey(ProModelitem{PRO_FEATURE, 7, assembly}, assembly));
  ProEComponent* pin =
      ProEComponent::createByType(ProEObjectKey(ProModelitem{PRO_FEATURE, 9, assembly}, part));
  ASSERT_TRUE(root && sub && pin);
  sub->setParent(root);
  pin->setParent(sub);

  Transform3d quarterTurn(Point3d(0, 0, 1), kPi / 2);
  root->addTransform({quarterTurn, translation(0, 0, 3)});
  pin->addTransform({translation(1, 0, 0), translation(0, 5, 0)});
  Point3d placed = pin->getTransform(false).apply_to_position(Point3d(0, 0, 0));
  EXPECT_NEAR(placed.x, 0.0, 1e-12);  // moved first, then turned with its parents
  EXPECT_NEAR(placed.y, 1.0, 1e-12);
  Point3d exploded = pin->getTransform(true).apply_to_position(Point3d(0, 0, 0));
  EXPECT_NEAR(exploded.y, 5.0, 1e-12);
  EXPECT_NEAR(exploded.z, 3.0, 1e-12);
  EXPECT_NEAR(pin->getExplodeTransform().getTranslation().y, 5.0, 1e-12);

  std::vector<int> path;
  pin->getComponentPath(path);
  // The path lists feature ids from the root down: the sub-assembly's 7, then the pin's 9.
  EXPECT_EQ(path, (std::vector<int>{7, 9}));
  EXPECT_EQ(pin->getRoot(), dynamic_cast<ProEAssembly*>(root));
  ProEComponent* loose = ProEObject::getObject<ProEComponent>(ProEObjectKey(part));
  EXPECT_EQ(loose->getRoot(), nullptr) << "a part at the top has no root assembly";

  // The host is asked for the path from the root: its ids, then the end mark.
  EXPECT_TRUE(root->getAsmTransform().isIdentity());
  EXPECT_TRUE(loose->getAsmTransform().isIdentity());
  // Only the pin has a root, so it alone starts a host path; the root itself and the loose part
  // return identity without asking.
  EXPECT_EQ(vexctl::callCount("ProAsmcomppathInit"), 1) << "no root, no host call";
  // The feature ids were made up for the test, so the host cannot resolve the path and the result
  // stays identity.
  EXPECT_TRUE(pin->getAsmTransform().isIdentity()) << "a path the host does not know";
  EXPECT_EQ(vexctl::callCount("ProAsmcomppathTrfGet"), 2);
}

TEST_F(DocumentTest, ComponentAppearanceAndOutline) {
  ProMdl plate = load(fixture("plate1.prt"));
  int id = 0;
  ASSERT_EQ(ProMdlIdGet(plate, &id), 0);
  ProESurfaceProps props{};
  ProEComponent* own =
      ProEComponent::createByType(ProEObjectKey(ProModelitem{PRO_FEATURE, id, plate}, plate));
  // A component for the plate's own feature id reports that it has its own appearance (1) and a
  // green of 0.77, while the top-level object reports 0.
  EXPECT_EQ(own->getProps(props), 1);
  EXPECT_NEAR(props.colorRgb[1], 0.77, 1e-12);
  ProEComponent* top = ProEObject::getObject<ProEComponent>(ProEObjectKey(plate));
  EXPECT_EQ(top->getProps(props), 0);

  std::array<double, 6> box = top->getBoundary();
  // The first three numbers are the low corner and the last three the high one, matching the 100 x
  // 60 x 20 mm plate.
  const double expected[6] = {0, 0, 0, 100, 60, 20};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-6) << i;
}

// getCurrent prefers the model in the host's current window and remembers it; with no current
// window it returns the remembered one, and a remembered handle the host no longer knows gives
// nullptr.
TEST_F(DocumentTest, CurrentDocumentIsTheHostsThenTheRemembered) {
  ProEApp& app = ProEApp::getInstance();
  app.setCurrent(nullptr);
  EXPECT_EQ(app.getCurrent(), nullptr);

  auto& session = vexhost::Session::instance();
  ProMdl plate = load(fixture("plate1.prt"));
  session.setCurrentWindow(session.createWindow(L"plate1", session.model(plate)));
  ProEDocument* current = app.getCurrent();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->getModel(), plate);
  session.setCurrentWindow(0);
  EXPECT_EQ(app.getCurrent(), current) << "the host's model was remembered";

  int unknown = 0;
  app.setCurrent(&unknown);
  EXPECT_EQ(app.getCurrent(), nullptr) << "a model the host no longer has";
  // ProEApp is a single shared instance, so the current document is reset for later tests.
  app.setCurrent(nullptr);
}

class PopulateSceneTest : public modeltest::ModelTest {
 protected:
  // A total mass of 5 is planted so the tests can tell whether populateScene empties the body
  // holder's total; parts are set to export mass properties by default.
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene_), 1);
    MassProperties marker;
    marker.mass = 5.0;
    ProEBodyHolder::getInstance().setTotalMassProps(marker);
    ProEExportSettings::getInstance()->setDocumentType(PRO_MDL_PART);
    ProEExportSettings::getInstance()->setExportMassProperty(true, PRO_MDL_PART);
  }
  void TearDown() override {
    VXScene::destroyScene(scene_);
    ModelTest::TearDown();
  }
  // EXPECT rather than ASSERT lets this return false when the model has no wrapper.
  bool populate(ProMdl model) {
    ProEDocument* document = ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
    EXPECT_NE(document, nullptr);
    return document && document->populateScene(scene_, "Default", "");
  }
  const vexcore::model::Scene& scene() const { return scene_->getModel(); }
  double total() const { return ProEBodyHolder::getInstance().getTotalMassProps().mass; }

  VXScene* scene_ = nullptr;
};

TEST_F(PopulateSceneTest, PartGetsConfigurationPartAndMassProperties) {
  // The pushed visibility value shows whether export state is cleared: after populating,
  // popVisibility must find the stack empty.
  ProEExportSettings::getInstance()->pushVisibility(true);
  ASSERT_TRUE(populate(load(fixture("plate1.prt"))));
  ASSERT_EQ(scene().configurations.size(), 1u);
  const auto& configuration = scene().configurations[0];
  EXPECT_EQ(configuration.name, "Default");
  EXPECT_EQ(configuration.previewWidth, 120);
  ASSERT_EQ(configuration.roots.size(), 1u);
  EXPECT_EQ(scene().nodes[configuration.roots[0]].name, "plate1");
  ASSERT_EQ(configuration.massProperties.size(), 1u);
  const auto& mass = configuration.massProperties[0];
  // The plate's 50, 30, 10 mm centre comes out in metres.
  EXPECT_NEAR(mass.centreOfGravity.x, 0.05, 1e-9);
  EXPECT_NEAR(mass.centreOfGravity.y, 0.03, 1e-9);
  EXPECT_NEAR(mass.centreOfGravity.z, 0.01, 1e-9);
  EXPECT_EQ(total(), 0.0) << "the body holder's total is emptied";
  EXPECT_FALSE(ProEExportSettings::getInstance()->popVisibility()) << "export state cleared";

  // The log text shows that the part creator's populatePart ran.
  auto texts = Logger::texts("default");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ProEPartSceneCreator::populatePart"),
            texts.end());
}

TEST_F(PopulateSceneTest, MassPropertiesOnlyWhenAskedFor) {
  ProEExportSettings::getInstance()->setExportMassProperty(false, PRO_MDL_PART);
  ASSERT_TRUE(populate(load(fixture("plate1.prt"))));
  ASSERT_EQ(scene().configurations.size(), 1u);
  EXPECT_TRUE(scene().configurations[0].massProperties.empty());
}

TEST_F(PopulateSceneTest, FailedScenePartAttachesNothing) {
  // The first createPart call fails, so populatePart never runs, yet the total is still emptied.
  vexctl::injectFailure("VXConfiguration::createPart", 1, 0);
  EXPECT_FALSE(populate(load(fixture("plate1.prt"))));
  auto texts = Logger::texts("default");
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "ProEPartSceneCreator::populatePart"),
            texts.end());
  EXPECT_EQ(total(), 0.0);
}

TEST_F(PopulateSceneTest, FailedConfigurationGivesFalseAndEmptiesTheTotal) {
  // A failed configuration gives false with no configuration added, and the total is still
  // emptied.
  vexctl::injectFailure("VXScene::createConfiguration", 1, 0);
  EXPECT_FALSE(populate(load(fixture("plate1.prt"))));
  EXPECT_TRUE(scene().configurations.empty());
  EXPECT_EQ(total(), 0.0);
}

TEST_F(PopulateSceneTest, DrawingKeepsTheTotal) {
  EXPECT_FALSE(populate(addBareModel(PRO_MDL_DRAWING, L"d1")));  // not built yet
  EXPECT_TRUE(scene().configurations.empty());
  // The planted 5 remains, so the drawing path leaves the total alone.
  EXPECT_EQ(total(), 5.0);
}

TEST_F(PopulateSceneTest, AssemblyGetsAConfigurationWithoutTextInItsMassProperties) {
  ProEExportSettings::getInstance()->setDocumentType(PRO_MDL_ASSEMBLY);
  EXPECT_TRUE(populate(addBareModel(PRO_MDL_ASSEMBLY, L"a1")));  // an assembly without components
  ASSERT_EQ(scene().configurations.size(), 1u);
  ASSERT_EQ(scene().configurations[0].massProperties.size(), 1u);
  // The assembly's mass-property entry carries empty text, and the total is emptied as for a part.
  EXPECT_EQ(scene().configurations[0].massProperties[0].text, "");
  EXPECT_EQ(total(), 0.0);
}

TEST_F(PopulateSceneTest, OtherModelTypeGivesFalse) {
  int gone = 0;
  // A ProEDrawing built directly on an unknown handle has no model type the dispatch accepts;
  // populateScene returns false and adds nothing, yet empties the total, unlike the drawing case.
  ProEDocument* report = new ProEDrawing(ProEObjectKey(&gone));  // a model the host lost
  EXPECT_FALSE(report->populateScene(scene_, "Default", ""));
  EXPECT_TRUE(scene().configurations.empty());
  EXPECT_EQ(total(), 0.0);
}

}  // namespace
