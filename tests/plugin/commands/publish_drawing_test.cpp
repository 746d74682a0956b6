// Drawings published inside the simulated host: the sheets the setting and the sheet dialog
// choose, both roads of filling a sheet (one DXF per sheet, one per view), the 3D content of
// views, and the host state a publish must leave as it found it.
#include <ProDirectory.h>
#include <ProDrawing.h>
#include <ProWindows.h>
#include <vexcore/ExportParams.h>
#include <vexcore/SceneParam.h>
#include <vexcore/VXScene.h>
#include <vexsheet2/PopulateLog.h>
#include <vexwin/paths.h>

#include <algorithm>
#include <functional>
#include <set>
#include <cmath>

#include "DialogOption.h"
#include "ExportMode.h"
#include "ProEApp.h"
#include "ProEDirectoryGuard.h"
#include "ProEDocument.h"
#include "ProEDrawing.h"
#include "ProEDrawingView.h"
#include "PublishPipeline.h"
#include "drawing/DrawingModel.h"
#include "publish_test_support.h"

namespace {

using namespace publishtest;
using vexcore::model::Scene;

// Each test starts with no recorded populate calls, the sheet dialog enabled, and the whole-sheet
// road without shading; tests that enable the allowed measurement correction get the per-view
// road, and setExportShaded(true) adds 3D content to views.
class DrawingPublish : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    vexsheet2::clearPopulateCalls();
    ProEExportSettings* s = ProEExportSettings::getInstance();
    s->setSheetDialogOption(kShowDialog);
    s->setAllowCorrectMeasurement(false);
    s->setExportShaded(false);
  }

  // The three-sheet drawing of plate.prt (current sheet 2), shown in a window.
  ProMdl openThreeSheets() {
    // The drawing refers to plate.prt, so the part is placed in the test folder beside the drawing
    // before it is opened.
    fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / "plate.prt", work / "plate.prt");
    return openFile(fs::path(VEX_DRAWING_FIXTURES) / "three_sheets.drw");
  }
  // Four views of the example assembly (its models beside it), shown in a window.
  ProMdl openAssemblyViews() {
    // Every example file except .txt files is copied, overwriting earlier copies, so the assembly
    // finds all its models.
    for (const auto& entry : fs::directory_iterator(VEX_EXAMPLES_DIR))
      if (entry.path().extension() != ".txt")
        fs::copy_file(entry.path(), work / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    return openFile(fs::path(VEX_DRAWING_FIXTURES) / "mount_views.drw");
  }
  // Copies the file into the test folder unless it is already there, then loads it through the Z:
  // path form and displays it; failures are recorded, but the model pointer is returned either
  // way.
  ProMdl openFile(const fs::path& source) {
    if (source.parent_path() != work)
      fs::copy_file(source, work / source.filename(), fs::copy_options::overwrite_existing);
    std::wstring path = std::wstring(L"Z:") + (work / source.filename()).wstring();
    ProMdl model = nullptr;
    EXPECT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProMdlDisplay(model), PRO_TK_NO_ERROR);
    return model;
  }

  // The current model translated in export mode `mode`; false when the translation refused.
  bool translate(int mode, Scene* out) {
    ProEExportSettings::getInstance()->setExportMode(mode);
    // The object registry is emptied before and after, so no wrapper from an earlier translation
    // takes part in this one or survives into the next.
    ProEObjectRegistry::getInstance().deleteAll();
    VXScene* scene = nullptr;
    EXPECT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene), 1);
    // The guard destroys the scene even when populateScene throws, which the throw test relies on;
    // the later mode reset and registry clearing are skipped by a throw.
    struct Destroy {  // also when the translation throws
      VXScene* scene;
      ~Destroy() { VXScene::destroyScene(scene); }
    } destroy{scene};
    ProEDocument* document = ProEApp::getInstance().getCurrent();
    // A missing current document counts as a refused translation.
    bool ok = document && document->populateScene(scene, "Default", "");
    fs::path file = work / "out.vDRW";
    if (ok) {
      // The file is written only when populateScene succeeded; out is left untouched otherwise.
      EXPECT_EQ(scene->serialize(file.string().c_str(), ExportParams()), 1);
    }
    ProEObjectRegistry::getInstance().deleteAll();
    ProEExportSettings::getInstance()->setExportMode(kExportIdle);
    if (ok) *out = readScene(file);
    return ok;
  }

  // A scene without a drawing yields no names, as the case with no sheet ticked expects.
  static std::vector<std::string> sheetNames(const Scene& scene) {
    std::vector<std::string> names;
    if (scene.drawing)
      for (const auto& s : scene.drawing->sheets) names.push_back(s.name);
    return names;
  }
  // Throws rather than returning a reference to nothing, so a missing sheet ends the test with its
  // name.
  static const vexcore::model::Sheet& sheet(const Scene& scene, const std::string& name) {
    for (const auto& s : scene.drawing->sheets)
      if (s.name == name) return s;
    throw std::runtime_error("no sheet " + name);
  }

  static vexhost::DrawingModel* hostDrawing(ProMdl model) { return vexhost::drawingOf(model); }
  // Name and erased flag of each view of the host's drawing, to compare before and after; the wide
  // name is narrowed char by char.
  static std::vector<std::pair<std::string, bool>> erasedStates(ProMdl model) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& v : hostDrawing(model)->views)
      out.emplace_back(std::string(v->name.begin(), v->name.end()), v->erased);
    return out;
  }
};

// answer is the scripted dialog reply, sheets the exported sheet names in order, optionAfter the
// sheet dialog option expected afterwards.
struct DialogCase {
  const char* name;
  const char* answer;
  std::vector<std::string> sheets;
  int optionAfter;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.name;
}

class SheetDialog : public DrawingPublish, public testing::WithParamInterface<DialogCase> {};

TEST_P(SheetDialog, ExportsTheSheetsTheAnswerChooses) {
  openThreeSheets();
  vexctl::uiScriptAdd("ShowConfigDlg", {{vexctl::UiEventKind::Answer, "", GetParam().answer}});
  Scene scene;
  ASSERT_TRUE(translate(kExportPublish, &scene));
  EXPECT_EQ(sheetNames(scene), GetParam().sheets);
  // Only some answers change the stored option; the others must leave kShowDialog.
  EXPECT_EQ(ProEExportSettings::getInstance()->getSheetDialogOption(), GetParam().optionAfter);
  // The dialog listed every sheet, none ticked.
  std::vector<std::string> shown = vexctl::uiRecorded();
  ASSERT_FALSE(shown.empty());
  // The first recorded dialog must list Sheet1 and Sheet3 as well, not just the current sheet.
  EXPECT_NE(shown.front().find("Sheet1"), std::string::npos) << shown.front();
  EXPECT_NE(shown.front().find("Sheet3"), std::string::npos) << shown.front();
}

// Sheet 2 is the current sheet: "current remember" exports it and stores kCurrentOnly; "ok"
// without a flag exports every sheet; "selected none" exports none; a selection is not stored even
// with "remember".
INSTANTIATE_TEST_SUITE_P(
    Answers, SheetDialog,
    testing::Values(DialogCase{"Sheet2Ticked", "ok selected 2", {"Sheet2"}, kShowDialog},
                    DialogCase{"NoFlag", "ok", {"Sheet1", "Sheet2", "Sheet3"}, kShowDialog},
                    DialogCase{
                        "CurrentRemembered", "ok current remember", {"Sheet2"}, kCurrentOnly},
                    DialogCase{"NoneTicked", "ok selected none", {}, kShowDialog},
                    DialogCase{"SelectedNotRemembered",
                               "ok selected 1,3 remember",
                               {"Sheet1", "Sheet3"},
                               kShowDialog}),
    [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

// In unattended mode every sheet is exported and no dialog is recorded, though the option is
// kShowDialog.
TEST_F(DrawingPublish, WithoutAUserEverySheetGoesWithoutADialog) {
  openThreeSheets();
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  EXPECT_EQ(sheetNames(scene), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
  EXPECT_TRUE(vexctl::uiRecorded().empty());
}

TEST_F(DrawingPublish, CancelledSheetDialogSaysCancelledAndHandsNothingOn) {
  openThreeSheets();
  vexctl::uiScriptAdd("ShowConfigDlg", {{vexctl::UiEventKind::Answer, "", "cancel"}});
  // A cancelled publish returns 0 and shows only the cancellation message, neither failure nor
  // success.
  EXPECT_EQ(Publish_vModel(0, nullptr, nullptr), 0);
  EXPECT_TRUE(shown("IDS_PM_OPERATION_CANCELLED"));
  EXPECT_FALSE(shown("IDS_PM_FILE_EXPORT_FAILED"));
  EXPECT_FALSE(shown("IDS_PM_PROF_FILE_EXPORT_SUCCEEDED"));
}

TEST_F(DrawingPublish, NoSheetSelectedIsNoDrawingReportedAsWritten) {
  openThreeSheets();
  ProEExportSettings::getInstance()->setSheetDialogOption(kCurrentOnly);
  // With the current sheet unknown, kCurrentOnly selects no sheet, so the translation refuses.
  vexctl::injectFailure("ProDrawingCurrentSheetGet", 0, PRO_TK_GENERAL_ERROR);
  Scene scene;
  EXPECT_FALSE(translate(kExportPublish, &scene));
  vexctl::clearInjections();
  // clearInjections dropped the failure, so the option and the injection are set again for the
  // full publish, which must report a failure, not success.
  ProEExportSettings::getInstance()->setSheetDialogOption(kCurrentOnly);
  vexctl::injectFailure("ProDrawingCurrentSheetGet", 0, PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(Publish_vModel(0, nullptr, nullptr), 0);
  EXPECT_TRUE(shown("IDS_PM_FILE_EXPORT_FAILED"));
  EXPECT_FALSE(shown("IDS_PM_PROF_FILE_EXPORT_SUCCEEDED"));
}

// Both datum options are true before the publish; a drawing publish must leave each of them as it
// was.
TEST_F(DrawingPublish, LeavesTheAssemblyDatumOptionAsItWas) {
  openThreeSheets();
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setSheetDialogOption(kAllWithoutDialog);
  s->setExportDatums(true, 1);
  s->setExportDatums(true, 2);
  EXPECT_EQ(Publish_vModel(0, nullptr, nullptr), 0);
  EXPECT_TRUE(shown("IDS_PM_PROF_FILE_EXPORT_SUCCEEDED"));
  EXPECT_TRUE(s->isExportDatums(1));
  EXPECT_TRUE(s->isExportDatums(2));
}

TEST_F(DrawingPublish, WholeSheetRoadPutsTheSheetInMetresAndEveryViewOnIt) {
  openThreeSheets();
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  const auto& s2 = sheet(scene, "Sheet2");
  // The sheet is in millimetres, so its scale is 0.001 metres per unit.
  EXPECT_DOUBLE_EQ(s2.transform.scale, 0.001);
  ASSERT_EQ(s2.views.size(), 3u);  // the overlay gets no scene view
  EXPECT_EQ(s2.views[0].name, "S2_FRONT");
  // FRONT of the 100 x 60 x 20 plate at (80, 150) mm: 100 x 20 on the sheet.
  EXPECT_NEAR(s2.views[0].corner1.x, 0.030, 1e-9);
  EXPECT_NEAR(s2.views[0].corner2.x, 0.130, 1e-9);
  EXPECT_NEAR(s2.views[0].corner1.y, 0.140, 1e-9);
  EXPECT_NEAR(s2.views[0].corner2.y, 0.160, 1e-9);
  EXPECT_FLOAT_EQ(s2.views[2].scale, 0.5f);
  // The inch sheet: metres per inch.
  EXPECT_DOUBLE_EQ(sheet(scene, "Sheet3").transform.scale, 0.0254);
  // One DXF per sheet, into the sheet, at the sheet's unit.
  auto calls = vexsheet2::populateCalls();
  // Three sheets, three calls: none gets a view, each includes the sheet items (flags[5]), reads
  // its file and drops nothing.
  ASSERT_EQ(calls.size(), 3u);
  for (const auto& c : calls) {
    EXPECT_FALSE(c.viewGiven);
    EXPECT_TRUE(c.flags[5]);
    EXPECT_TRUE(c.fileRead) << c.path;
    EXPECT_EQ(c.dropped, 0);
  }
  // The third call fills the inch sheet, so its scale is 0.0254 metres per inch.
  EXPECT_DOUBLE_EQ(calls[2].scale, 0.0254);
  EXPECT_FALSE(s2.bodies.empty());
}

// With the correction allowed, each view gets a DXF of its own and the sheet items go into only
// one of them.
TEST_F(DrawingPublish, PerViewRoadFillsEachViewAtTheSheetsUnitWithTheSheetItemsOnce) {
  openThreeSheets();
  ProEExportSettings::getInstance()->setAllowCorrectMeasurement(true);
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  auto calls = vexsheet2::populateCalls();
  // Sheet 1: one view; sheet 2: three; sheet 3: two (one of them erased by the user).
  ASSERT_EQ(calls.size(), 6u);
  std::vector<bool> sheetItems;
  for (const auto& c : calls) {
    EXPECT_TRUE(c.viewGiven);
    EXPECT_GT(c.added, 0) << c.path;
    sheetItems.push_back(c.flags[5]);
  }
  // flags[5] is set on the first call of each sheet: call 0 (sheet 1), call 1 (sheet 2) and call 4
  // (sheet 3).
  EXPECT_EQ(sheetItems, (std::vector<bool>{true, true, false, false, true, false}));
  // Call 1 is the first view of the millimetre sheet 2, call 4 the first of the inch sheet 3.
  EXPECT_DOUBLE_EQ(calls[1].scale, 0.001);
  EXPECT_DOUBLE_EQ(calls[4].scale, 0.0254);
  // A sheet with one view keeps its scene view, with the view's 2D content in it.
  const auto& s1 = sheet(scene, "Sheet1");
  ASSERT_EQ(s1.views.size(), 1u);
  EXPECT_EQ(s1.views[0].bodies.size(), 1u);
  // Each view of sheet 2 holds its own edges; the border (the sheet's item) only the first.
  const auto& s2 = sheet(scene, "Sheet2");
  ASSERT_EQ(s2.views.size(), 3u);
  std::vector<size_t> counts;
  for (const auto& v : s2.views) {
    ASSERT_EQ(v.bodies.size(), 1u);
    // The single body of each view is an index into the scene's bodies; its edge count must equal
    // what the matching populate call reported adding.
    counts.push_back(scene.bodies[size_t(v.bodies[0])].edges.size());
  }
  EXPECT_EQ(calls[1].added, int(counts[0]));
  EXPECT_EQ(calls[2].added, int(counts[1]));
}

TEST_F(DrawingPublish, PerViewRoadKeepsTheItemsOfASheetWithOnlyItsOwn) {
  // A sheet with one line and no views: the per-view road has no view to put the item in, yet the
  // line must be kept on the sheet.
  fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / "plate.prt", work / "plate.prt");
  vextest::writeFile(work / "items.drw",
                     R"({"type": "drawing", "models": ["plate.prt"], "sheets": [
                       {"size": [297, 210], "items": [{"line": {"from": [0, 0], "to": [10, 0]}}]}]})");
  openFile(work / "items.drw");
  ProEExportSettings::getInstance()->setAllowCorrectMeasurement(true);
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  const auto& s1 = sheet(scene, "Sheet1");
  ASSERT_EQ(s1.bodies.size(), 1u);
  ASSERT_EQ(scene.bodies[size_t(s1.bodies[0])].edges.size(), 1u);
  // The line runs from 0 to 10 mm, so its end lies at 0.010 m.
  EXPECT_NEAR(scene.bodies[size_t(s1.bodies[0])].edges[0].points[1].x, 0.010, 1e-12);
}

TEST_F(DrawingPublish, ShadedViewsShareOneBuildOfTheirPart) {
  openThreeSheets();
  ProEExportSettings::getInstance()->setExportShaded(false);
  Scene plain;
  ASSERT_TRUE(translate(kExportUnattended, &plain));
  // Without shading no view holds a 3D root.
  for (const auto& s : plain.drawing->sheets)
    for (const auto& v : s.views) EXPECT_TRUE(v.roots.empty()) << v.name;
  ProEExportSettings::getInstance()->setExportShaded(true);
  Scene shaded;
  ASSERT_TRUE(translate(kExportUnattended, &shaded));
  std::set<int> faceBodies;
  int viewParts = 0;
  for (const auto& s : shaded.drawing->sheets)
    for (const auto& v : s.views)
      for (auto root : v.roots) {
        ++viewParts;
        for (auto b : shaded.nodes[size_t(root)].bodies) faceBodies.insert(int(b));
      }
  // Six view parts across the three sheets all refer to one body, so the part was built once and
  // shared.
  EXPECT_EQ(viewParts, 6);
  EXPECT_EQ(faceBodies.size(), 1u);  // built once, on two (three) sheets
}

// Shading an assembly that has no window opens one (the create count grows), but afterwards only
// the user's window exists and it is current again.
TEST_F(DrawingPublish, AnAssemblyWithoutAWindowGetsOneOnlyForItsViews) {
  openAssemblyViews();
  auto& session = vexhost::Session::instance();
  const int window = session.currentWindow();
  ProEExportSettings::getInstance()->setExportShaded(true);
  const int opened = vexctl::callCount("ProObjectwindowCreate");
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  EXPECT_GT(vexctl::callCount("ProObjectwindowCreate"), opened);
  EXPECT_EQ(session.currentWindow(), window);
  EXPECT_EQ(session.windowIds(), std::vector<int>{window});
}

// When the assembly already has a window of its own, no window is created, and both windows
// survive with the user's still current.
TEST_F(DrawingPublish, AnAssemblyWithAWindowOfItsOwnKeepsItAndGetsNoOther) {
  openAssemblyViews();
  auto& session = vexhost::Session::instance();
  const int window = session.currentWindow();
  vexhost::Model* mount = session.findModel(PRO_MDL_ASSEMBLY, L"mount");
  ASSERT_NE(mount, nullptr);
  const int own = session.createWindow(L"mount", mount);
  ProEExportSettings::getInstance()->setExportShaded(true);
  const int opened = vexctl::callCount("ProObjectwindowCreate");
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  EXPECT_EQ(vexctl::callCount("ProObjectwindowCreate"), opened);
  EXPECT_EQ(session.currentWindow(), window);
  EXPECT_EQ(session.windowIds(), (std::vector<int>{window, own}));
}

TEST_F(DrawingPublish, AViewsAssemblyIsBuiltOnceWithItsDisplayedPartsOnly) {
  openAssemblyViews();
  ProEExportSettings::getInstance()->setExportShaded(true);
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  const auto& views = scene.drawing->sheets[0].views;
  ASSERT_EQ(views.size(), 4u);
  std::vector<std::set<int>> bodiesPerView;
  // Collects recursively the bodies and node names under a view's root, adding the names to one
  // set shared by all views.
  std::function<void(int, std::set<int>*, std::set<std::string>*)> walk =
      [&](int node, std::set<int>* bodies, std::set<std::string>* names) {
        const auto& n = scene.nodes[size_t(node)];
        names->insert(n.name);
        for (auto b : n.bodies) bodies->insert(int(b));
        for (auto c : n.children) walk(int(c), bodies, names);
      };
  std::set<std::string> names;
  for (const auto& v : views) {
    // Each view holds one 3D root named "Root".
    ASSERT_EQ(v.roots.size(), 1u) << v.name;
    EXPECT_EQ(scene.nodes[size_t(v.roots[0])].name, "Root");
    std::set<int> bodies;
    walk(int(v.roots[0]), &bodies, &names);
    bodiesPerView.push_back(bodies);
  }
  // Every view refers to the same bodies: the assembly was built once.
  for (const auto& b : bodiesPerView) EXPECT_EQ(b, bodiesPerView[0]);
  // Plain names; the part on a hidden layer and the suppressed flange are left out, the
  // sub-assembly is there.
  EXPECT_TRUE(names.count("bracket_pair"));
  EXPECT_TRUE(names.count("plate"));
  EXPECT_FALSE(names.count("flange"));
  EXPECT_FALSE(names.count("datums"));
}

// Both roads, shaded, must leave the current sheet (2), the erased views, the window list and
// current window, the host's and the process's working directories as found, and no temporary
// files.
TEST_F(DrawingPublish, HostStateIsAsBeforeOnBothRoads) {
  ProMdl drawing = openThreeSheets();
  int window = vexhost::Session::instance().currentWindow();
  auto erased = erasedStates(drawing);
  std::string hostDir = vexhost::Session::instance().workingDirectory();
  char processDir[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, processDir);
  for (bool perView : {false, true}) {
    ProEExportSettings::getInstance()->setAllowCorrectMeasurement(perView);
    ProEExportSettings::getInstance()->setExportShaded(true);
    Scene scene;
    ASSERT_TRUE(translate(kExportUnattended, &scene));
    EXPECT_EQ(hostDrawing(drawing)->currentSheet, 2) << perView;
    EXPECT_EQ(erasedStates(drawing), erased) << perView;
    EXPECT_EQ(vexhost::Session::instance().currentWindow(), window) << perView;
    EXPECT_EQ(vexhost::Session::instance().windowIds().size(), 1u) << perView;
    EXPECT_EQ(vexhost::Session::instance().workingDirectory(), hostDir) << perView;
    char now[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_STREQ(now, processDir) << perView;
    EXPECT_TRUE(tempFiles().empty()) << perView;
  }
}

TEST_F(DrawingPublish, AThrowMidwayStillPutsViewsAndCurrentSheetBack) {
  ProMdl drawing = openThreeSheets();
  auto erased = erasedStates(drawing);
  ProEExportSettings::getInstance()->setAllowCorrectMeasurement(true);
  // The injected throw of a C string passes out of translate; the test then checks the drawing was
  // put back, and resets the export mode itself because translate's own reset is skipped.
  vexctl::injectThrow("ProOutputFileWrite", 3, vexctl::ThrowKind::CString, "disk gone");
  Scene scene;
  EXPECT_THROW(translate(kExportUnattended, &scene), const char*);
  EXPECT_EQ(hostDrawing(drawing)->currentSheet, 2);
  EXPECT_EQ(erasedStates(drawing), erased);
  ProEExportSettings::getInstance()->setExportMode(kExportIdle);
}

TEST_F(DrawingPublish, DxfFilesGoIntoAFolderOfTheRunsOwnThatIsRemovedAfterwards) {
  openThreeSheets();
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  auto calls = vexsheet2::populateCalls();
  ASSERT_FALSE(calls.empty());
  // TMPDIR in the host's Z: form with backslashes, the prefix every DXF folder must start with.
  std::string temp = std::string("Z:") + std::getenv("TMPDIR");
  for (char& c : temp)
    if (c == '/') c = '\\';
  // Each DXF folder must lie below TMPDIR but not be TMPDIR itself, and must be gone after the
  // run; the "Z:" prefix is stripped to test the local path.
  for (const auto& c : calls) {
    std::string folder = c.path.substr(0, c.path.rfind('\\'));
    EXPECT_NE(folder, temp) << c.path;
    EXPECT_EQ(folder.rfind(temp, 0), 0u) << c.path;
    EXPECT_FALSE(fs::exists(fs::path(folder.substr(2)))) << folder;
  }
}

TEST_F(DrawingPublish, ASheetWithoutAKnownUnitIsReadInMillimetresNotScaledToAPoint) {
  openThreeSheets();
  // With sheet information unavailable, every sheet falls back to millimetres, scale 0.001, rather
  // than to a scale of zero.
  vexctl::injectFailure("ProDrawingSheetInfoGet", 0, PRO_TK_GENERAL_ERROR);
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  for (const auto& s : scene.drawing->sheets) EXPECT_DOUBLE_EQ(s.transform.scale, 0.001) << s.name;
}

TEST_F(DrawingPublish, AUnitCodeWithoutAFactorReadsAsMillimetresWithAWarning) {
  fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / "plate.prt", work / "plate.prt");
  // A unit code the plug-in has no factor for; sizes and places are given in that unit.
  vextest::writeFile(work / "micron.drw",
                     R"({"type": "drawing", "models": ["plate.prt"], "sheets": [
                       {"size": [297000, 210000], "unit": "micron", "views": [
                         {"name": "V", "model": "plate", "orientation": "top", "scale": 1,
                          "place": [100000, 100000]}]}]})");
  openFile(work / "micron.drw");
  Scene scene;
  ASSERT_TRUE(translate(kExportUnattended, &scene));
  EXPECT_DOUBLE_EQ(sheet(scene, "Sheet1").transform.scale, 0.001);
  // The fallback must be announced by a log record containing "has no known unit".
  bool warned = false;
  for (const auto& r : Logger::records())
    warned = warned || r.text.find("has no known unit") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(DrawingPublish, TheBackgroundColourNeedsNoCurrentModel) {
  ProMdl drawing = openThreeSheets();
  ProEExportSettings::getInstance()->setExportMode(kExportUnattended);
  // Window 0 leaves no current model; the document is found through the registry by the drawing's
  // key, and populateScene must still succeed.
  vexhost::Session::instance().setCurrentWindow(0);
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene), 1);
  ProEDocument* document =
      ProEObject::getObject<ProEDocument>(ProEObjectKey(static_cast<const void*>(drawing)));
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->populateScene(scene, "Default", ""));
  VXScene::destroyScene(scene);
  ProEExportSettings::getInstance()->setExportMode(kExportIdle);
}

// The guard sets the host's working directory and, on leaving scope, puts both the host's and the
// process's directories back to their own values.
TEST_F(DrawingPublish, DirectoryGuardPutsEachDirectoryBackToItsOwn) {
  const std::string elsewhere = vexwin::toWindowsPath(vextest::makeDir("elsewhere").string());
  const std::string target = vexwin::toWindowsPath(vextest::makeDir("target").string());
  ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));
  std::string hostDir = vexhost::Session::instance().workingDirectory();
  {
    ProEDirectoryGuard guard(ProEString((target + "\\").c_str()));
    EXPECT_EQ(vexhost::Session::instance().workingDirectory(), target + "\\");
  }
  EXPECT_EQ(vexhost::Session::instance().workingDirectory(), hostDir);
  char now[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, now);
  EXPECT_EQ(std::string(now), elsewhere);
  // A host that cannot say where it is has nothing changed.
  vexctl::injectFailure("ProDirectoryCurrentGet", 0, PRO_TK_GENERAL_ERROR);
  {
    ProEDirectoryGuard guard(ProEString((target + "\\").c_str()));
    EXPECT_EQ(vexhost::Session::instance().workingDirectory(), hostDir);
  }
  vexctl::clearInjections();
  EXPECT_EQ(vexhost::Session::instance().workingDirectory(), hostDir);
  GetCurrentDirectoryA(MAX_PATH, now);
  EXPECT_EQ(std::string(now), elsewhere);
}

TEST_F(DrawingPublish, ASheetThatGoesLeavesNoViewPointingAtIt) {
  ProMdl drawing = openThreeSheets();
  ProEExportSettings::getInstance()->setExportMode(kExportUnattended);
  auto* document = dynamic_cast<ProEDrawing*>(
      ProEObject::getObject<ProEDocument>(ProEObjectKey(static_cast<const void*>(drawing))));
  ASSERT_NE(document, nullptr);
  // The drawing is populated first so its sheets hold virtual views; those of the second sheet are
  // kept past the document's deletion.
  ASSERT_TRUE(document->populateDrawing());
  std::vector<ProEDrawingVirtualView*> views = document->getSheets()[1]->getVirtualViews();
  ASSERT_FALSE(views.empty());
  delete document;  // as the registry may, before the views
  // After the document is deleted, each kept view must report no sheet rather than a pointer to a
  // deleted one.
  for (ProEDrawingVirtualView* v : views) EXPECT_EQ(v->getSheet(), nullptr);
  ProEExportSettings::getInstance()->setExportMode(kExportIdle);
}

}  // namespace
