// Drawing views as the translation reads them: which views get a clip rectangle or no 3D
// content, the depth behind the sheet, the drawing's view transform, and a sheet transform read
// once.
#include <ProDrawing.h>
#include <gtest/gtest.h>
#include <vex_control.h>

#include <filesystem>
#include <map>

#include "ProEDrawing.h"
#include "ProEDrawingSceneCreator.h"
#include "ProEDrawingView.h"
#include "ProEExportSettings.h"
#include "ProEObjectRegistry.h"
#include "model_test_support.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// Builds a one-sheet drawing of seven top views of the example plate. Each view differs from the
// plain one in a single record.
class DrawingViews : public modeltest::ModelTest {
 protected:
  // Export mode 3 is set only around populateDrawing and reset to -1 afterwards, so later calls in
  // the test run without it. Nullness is only EXPECTed here.
  ProEDrawing* loadDrawing() {
    fs::path dir = vextest::makeDir("views");
    fs::copy_file(modeltest::example("plate.prt"), dir / "plate.prt");
    // Every view shares its model, orientation, scale and place. `extra` is empty or starts with a
    // comma, so it splices into the JSON object.
    auto view = [](const char* name, const char* extra) {
      return std::string(R"({"name": ")") + name +
             R"(", "model": "plate", "orientation": "top", "scale": 1, "place": [50, 50])" + extra +
             "}";
    };
    vextest::writeFile(
        dir / "views.drw",
        std::string(
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [500, 500], "views": [)") +
            view("PLAIN", "") + ", " +
            view("DETAIL", R"(, "type": "detail", "area": [[0, 0], [50, 30]])") + ", " +
            view("AREA", R"(, "visible_area": 2)") + ", " +
            view("SECTION", R"(, "section": {"origin": [50, 30, 10], "normal": [0, 0, 1]})") +
            ", " + view("SIMPLIFIED", R"(, "simplified_rep": 1)") + ", " +
            view("EXPLODED", R"(, "exploded": true)") + ", " +
            view("PERSPECTIVE", R"(, "perspective": [500, 0])") + "]}]}");
    ProMdl model = load(dir / "views.drw");
    ProEExportSettings::getInstance()->setExportMode(3);
    auto* drawing = dynamic_cast<ProEDrawing*>(
        ProEObject::getObject<ProEDocument>(ProEObjectKey(static_cast<const void*>(model))));
    EXPECT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing && drawing->populateDrawing());
    ProEExportSettings::getInstance()->setExportMode(-1);
    return drawing;
  }
  // Keys views by name, so a repeated name would keep only the last. Only sheet 0 is read.
  std::map<std::string, ProEDrawingView*> views(ProEDrawing* drawing) {
    std::map<std::string, ProEDrawingView*> out;
    for (ProEDrawingView* v : drawing->getSheets()[0]->getViews())
      out[v->getName().GetString()] = v;
    return out;
  }
};

TEST_F(DrawingViews, ClipAndSolidPredicatesFollowTheViewsRecords) {
  auto all = views(loadDrawing());
  // All seven views survive population.
  ASSERT_EQ(all.size(), 7u);
  // Plain and exploded views need no clip. Detail, visible-area, section and simplified-rep views
  // do.
  for (const auto& [name, clip] : std::map<std::string, bool>{{"PLAIN", false},
                                                              {"DETAIL", true},
                                                              {"AREA", true},
                                                              {"SECTION", true},
                                                              {"SIMPLIFIED", true},
                                                              {"EXPLODED", false}})
    EXPECT_EQ(all[name]->isClipNeeded(), clip) << name;
  // Exploded and perspective views carry no solid 3D content, while a section view still does.
  for (const auto& [name, solid] : std::map<std::string, bool>{
           {"PLAIN", true}, {"EXPLODED", false}, {"PERSPECTIVE", false}, {"SECTION", true}})
    EXPECT_EQ(all[name]->showSolidData(), solid) << name;
}

// With every host view getter failing, the accessors answer defaults rather than unread output:
// scale 1, an identity transform, a zero boundary and an empty name.
TEST_F(DrawingViews, UninitialisedRecordsAreNeverRead) {
  auto all = views(loadDrawing());
  vexctl::injectFailure("ProDrawingViewScaleGet", 0, PRO_TK_GENERAL_ERROR);
  vexctl::injectFailure("ProDrawingViewTransformGet", 0, PRO_TK_GENERAL_ERROR);
  vexctl::injectFailure("ProDrawingViewOutlineGet", 0, PRO_TK_GENERAL_ERROR);
  vexctl::injectFailure("ProDrawingViewNameGet", 0, PRO_TK_GENERAL_ERROR);
  ProEDrawingView* v = all["PLAIN"];
  EXPECT_EQ(v->getScale(), 1.0);
  EXPECT_TRUE(v->getTransform().isIdentity(0));
  // The 7s are sentinels, so boundary output left untouched would show.
  Point3d a(7, 7, 7), b(7, 7, 7);
  v->getBoundary(a, b);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(b.y, 0);
  EXPECT_TRUE(v->getName().IsEmpty());
}

struct ExtentCase {
  double z;  // the model box's depth, centred at z 0, seen from above
  double scale;
  double depth;  // expected
};

class ViewExtent : public testing::TestWithParam<ExtentCase> {};

// The depth is the box's transformed depth times 1.1, divided by the scale. It is kept if it lies
// between 100 and 1000; otherwise it is 1000. For example, z 10 at scale 1 gives 11, which falls
// back to 1000.
TEST_P(ViewExtent, LiesBetweenOneHundredAndOneThousandElseOneThousand) {
  const ExtentCase& c = GetParam();
  double depth = ProEDrawingSceneCreator::getViewExtent(
      Point3d(-1, -1, -c.z / 2), Point3d(1, 1, c.z / 2), Matrix3d(), c.scale);
  EXPECT_NEAR(depth, c.depth, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Depths, ViewExtent,
                         testing::Values(ExtentCase{10, 1, 1000},        // 11: below 100
                                         ExtentCase{250 / 1.1, 1, 250},  // 250 as it is
                                         ExtentCase{2000, 1, 1000},      // above 1000
                                         ExtentCase{500 / 1.1, 2, 250},  // divided by the scale
                                         ExtentCase{10, 0, 1000}));      // no scale: infinite

// The sheet transform is fetched from the host once and then kept. Two getTransform calls add a
// single ProDrawingSheetTrfGet, and both copies agree on scale 0.001.
TEST_F(DrawingViews, DrawingViewTransformHasNoRotationAndSheetTransformIsReadOnce) {
  ProEDrawing* drawing = loadDrawing();
  Transform3d view = drawing->getViewTransform();
  EXPECT_TRUE(view.getRotation().isIdentity(0));
  int before = vexctl::callCount("ProDrawingSheetTrfGet");
  Transform3d first = drawing->getSheets()[0]->getTransform();
  Transform3d second = drawing->getSheets()[0]->getTransform();
  EXPECT_EQ(vexctl::callCount("ProDrawingSheetTrfGet"), before + 1);
  EXPECT_DOUBLE_EQ(first.getScale(), 0.001);
  EXPECT_DOUBLE_EQ(second.getScale(), 0.001);
  // A second seed of a seeded drawing does nothing.
  EXPECT_FALSE(drawing->populateDrawing());
  // The refused second seed added no sheet.
  EXPECT_EQ(drawing->getSheets().size(), 1u);
}

}  // namespace
