// The hole finder on the plate example: its six holes in model units, what a failing quilt
// visit or evaluation leaves, and the hand-over to a configuration.
#include <ProSolid.h>
#include <gtest/gtest.h>
#include <vexcore/VXConfiguration.h>
#include <vexcore/VXScene.h>

#include <algorithm>
#include <cmath>

#include "HoleRecords.h"
#include "ProEHoleProps.h"
#include "model/SceneModel.h"
#include "model_test_support.h"
#include "vex_control.h"

namespace {

class HoleFinder : public modeltest::ModelTest {
 protected:
  std::vector<ProEHoleProps> holesOf(const char* example) {
    ProMdl model = load(modeltest::example(example));
    std::vector<ProEHoleProps> holes(3);  // replaced, not appended to
    EXPECT_TRUE(findHoleProps(holes, static_cast<ProSolid>(model)));
    return holes;
  }
};

TEST_F(HoleFinder, PlateHasOneRecordPerDrilledHole) {
  auto holes = holesOf("plate.prt");
  std::vector<double> diameters;
  for (const auto& h : holes) diameters.push_back(std::round(h.diameter * 1000) / 1000);
  std::sort(diameters.begin(), diameters.end());
  EXPECT_EQ(diameters, (std::vector<double>{5, 6.6, 6.6, 6.6, 6.6, 16}));
  for (const auto& h : holes) {
    EXPECT_NEAR(h.end1.x, h.end2.x, 1e-9);  // every axis runs along z
    EXPECT_NEAR(h.end1.y, h.end2.y, 1e-9);
  }
}

// The quilt visit answering "nothing found" is normal; any other failure empties the result.
TEST_F(HoleFinder, FailingQuiltVisitEmptiesTheResultNotFoundDoesNot) {
  vexctl::injectFailure("ProSolidQuiltVisit", 0, PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(holesOf("plate.prt").size(), 6u);
  vexctl::clearInjections();
  vexctl::injectFailure("ProSolidQuiltVisit", 0, PRO_TK_GENERAL_ERROR);
  EXPECT_TRUE(holesOf("plate.prt").empty());
}

// A point the host could not evaluate gives no record rather than one made of garbage.
TEST_F(HoleFinder, UnevaluatedCylinderGivesNoRecord) {
  vexctl::injectFailure("ProSurfaceXyzdataEval", 0, PRO_TK_GENERAL_ERROR);
  EXPECT_TRUE(holesOf("plate.prt").empty());
}

TEST_F(HoleFinder, HandOverScalesAndPlacesTheRecord) {
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene), 1);
  VXConfiguration* configuration = nullptr;
  ASSERT_EQ(scene->createConfiguration(ConfigParam("c"), &configuration, "", 120, 90), 1);
  ProEHoleProps hole;
  hole.diameter = 6.6;
  hole.end1 = Point3d(10, 20, 0);
  hole.end2 = Point3d(10, 20, 30);
  Transform3d placement(Matrix3d(), Point3d(1, 0, 0), 1.0);
  EXPECT_TRUE(addHoleProps(0.001, placement, configuration, hole));
  const auto& record = scene->getModel().configurations[0].holes.at(0);
  EXPECT_DOUBLE_EQ(record.end1.x, 1.01);
  EXPECT_DOUBLE_EQ(record.end2.z, 0.03);
  EXPECT_FLOAT_EQ(static_cast<float>(record.diameter), static_cast<float>(6.6 * 0.001));
  VXScene::destroyScene(scene);
}

}  // namespace
