// Drawing models in the host's session: drawing files read or refused with the place and the
// fault, the drawing calls, projections kept per model and orientation and worked out side by
// side as they would be one by one, and the DXF files of a sheet as the sheet library reads them
// back.
#include <ProArray.h>
#include <ProConfigopt.h>
#include <ProDrawing.h>
#include <ProMdl.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DxfEntities.h"
#include "drawing/DrawingModel.h"
#include "drawing/DxfWriter.h"
#include "drawing/ViewProjection.h"
#include "host/Text.h"
#include "host_fixture.h"
#include "part/PartModel.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using vexhost::DrawingModel;
using vexsheet2::DxfContent;
using vexsheet2::DxfEntity;

// Fixture for the drawing tests: each test works in its own directory, named after the test,
// holding copies of the example parts and drawing, and gets helpers to load a model, list and find
// views, and write a sheet as DXF and parse it back.
class DrawingModelTest : public HostTest {
 protected:
  // The base HostTest set-up runs first. The three example files are then copied beside any
  // drawing a test writes, so its "models" entries can name plate.prt or shaft.prt by bare file
  // name.
  void SetUp() override {
    HostTest::SetUp();
    dir_ = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* name : {"plate.prt", "shaft.prt", "plate.drw"})
      fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / name, dir_ / name);
  }

  // The expected error is checked rather than asserted, so a test can ask for a failing load. The
  // model handle starts as nullptr, so a load that leaves it unset hands back a null drawing; the
  // bad-file and cycle tests ignore that result.
  ProDrawing load(const std::string& name, ProError expected = PRO_TK_NO_ERROR) {
    std::wstring path = L"Z:" + (dir_ / name).wstring();
    ProMdl model = nullptr;
    EXPECT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model), expected);
    return static_cast<ProDrawing>(model);
  }

  // Copies the host-owned ProArray into a vector and frees the array before returning, so callers
  // never hold a ProArray. The count starts at 0, so an array of no size yields an empty vector.
  std::vector<ProView> views(ProDrawing d) {
    ProView* array = nullptr;
    EXPECT_EQ(ProDrawingViewsCollect(d, &array), PRO_TK_NO_ERROR);
    int n = 0;
    ProArraySizeGet(array, &n);
    std::vector<ProView> out(array, array + n);
    ProArrayFree(reinterpret_cast<ProArray*>(&array));
    return out;
  }
  // Linear search comparing each view's ProName against the wide string. A miss is a non-fatal
  // failure that returns nullptr, so the test goes on and any later call receives a null view.
  ProView view(ProDrawing d, const std::wstring& name) {
    for (ProView v : views(d)) {
      ProName n = {};
      ProDrawingViewNameGet(d, v, n);
      if (name == n) return v;
    }
    ADD_FAILURE() << "no view of that name";
    return nullptr;
  }

  // The current sheet written as DXF and read back.
  DxfContent writeDxf(ProDrawing d) {
    // Every call overwrites the same sheet.dxf, which TextsAreStrokedOnlyWhenTheOptionAsksForIt
    // then reads as raw text. The dropped count must be 0, so every entity in the file has to be
    // one the reader understands.
    fs::path file = dir_ / "sheet.dxf";
    std::wstring path = L"Z:" + file.wstring();
    EXPECT_EQ(ProOutputFileWrite(d, path.c_str(), PRO_DXF_FILE, nullptr, nullptr, nullptr, nullptr),
              PRO_TK_NO_ERROR);
    std::ifstream in(file);
    DxfContent content;
    EXPECT_TRUE(vexsheet2::readDxf(in, &content));
    EXPECT_EQ(content.dropped, 0);
    return content;
  }
  // The returned pointers point into c.entities and are only valid while c lives. The calls on a
  // temporary writeDxf result use them within the same full expression.
  static std::vector<const DxfEntity*> onLayer(const DxfContent& c, const std::string& layer) {
    std::vector<const DxfEntity*> out;
    for (const auto& e : c.entities)
      if (e.layer == layer) out.push_back(&e);
    return out;
  }

  // Per-test directory from makeDir, used for every input and output file.
  fs::path dir_;
};

// plate.drw holds two sheets with sheet 1 current, so asking for sheet 3 is refused with
// PRO_TK_BAD_INPUTS. Sheet 1 is 420 mm wide.
TEST_F(DrawingModelTest, ExampleDrawingHasItsSheetsViewsAndModels) {
  ProDrawing d = load("plate.drw");
  int sheets = 0, current = 0;
  EXPECT_EQ(ProDrawingSheetsCount(d, &sheets), PRO_TK_NO_ERROR);
  EXPECT_EQ(sheets, 2);
  EXPECT_EQ(ProDrawingCurrentSheetGet(d, &current), PRO_TK_NO_ERROR);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(ProDrawingCurrentSheetSet(d, 3), PRO_TK_BAD_INPUTS);
  ProDrawingSheetInfo info{};
  EXPECT_EQ(ProDrawingSheetInfoGet(d, 1, &info), PRO_TK_NO_ERROR);
  EXPECT_EQ(info.units, PRO_UNIT_MM);
  EXPECT_EQ(info.width, 420);
  // Each sheet with items has an overlay, listed with the views.
  ProView overlay = nullptr;
  EXPECT_EQ(ProDrawingOverlayviewGet(d, 1, &overlay), PRO_TK_NO_ERROR);
  std::vector<ProView> all = views(d);
  // Eight views in total, with sheet 1's overlay first. The overlay is a view of no solid, so the
  // solid lookup reports not found.
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all[0], overlay);
  ProBoolean isOverlay = PRO_B_FALSE;
  ProDrawingViewIsOverlay(d, overlay, &isOverlay);
  EXPECT_EQ(isOverlay, PRO_B_TRUE);
  ProSolid solid = nullptr;
  EXPECT_EQ(ProDrawingViewSolidGet(d, overlay, &solid), PRO_TK_E_NOT_FOUND);
  // The models came with the drawing.
  EXPECT_EQ(session().models().size(), 3u);
  // DETAIL_A lives on the second sheet even though sheet 1 is current; views are collected across
  // all sheets.
  ProView detail = view(d, L"DETAIL_A");
  int type = 0, sheet = 0;
  ProDrawingViewTypeGet(d, detail, &type);
  ProDrawingViewSheetGet(d, detail, &sheet);
  EXPECT_EQ(type, PRO_VIEW_DETAIL);
  EXPECT_EQ(sheet, 2);
}

// Checks the model-to-sheet matrix of SHAFT_SIDE against its outline and round-trips a point
// through the inverse matrix.
TEST_F(DrawingModelTest, ViewMatrixTakesModelUnitsToTheOutlineOnTheSheet) {
  ProDrawing d = load("plate.drw");
  ProView side = view(d, L"SHAFT_SIDE");
  ProMatrix m;
  // PRO_B_TRUE asks for the model-to-sheet direction. The matrix is applied row-vector style: the
  // point times rows 0 to 2, plus the translation in row 3.
  ASSERT_EQ(ProDrawingViewTransformGet(d, side, PRO_B_TRUE, m), PRO_TK_NO_ERROR);
  Pro3dPnt outline[2];
  ASSERT_EQ(ProDrawingViewOutlineGet(d, side, outline), PRO_TK_NO_ERROR);
  // The shaft's tip (0, 0, 6 in) is the top middle of the front view; inches to millimetres.
  double tip[3] = {0, 0, 6};
  // Only sheet x and y are built: sheetPoint[c] = m[3][c] + Σ tip[r]·m[r][c], which for tip
  // (0,0,6) reduces to m[3][c] + 6·m[2][c].
  double sheetPoint[2] = {m[3][0], m[3][1]};
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 3; ++r) sheetPoint[c] += tip[r] * m[r][c];
  EXPECT_NEAR(sheetPoint[0], (outline[0][0] + outline[1][0]) / 2, 1e-9);
  EXPECT_NEAR(sheetPoint[1], outline[1][1], 1e-6);
  // The outline's height equals the shaft's 6 inches in millimetres, 6 × 25.4 = 152.4, so the
  // matrix carries the inch-to-millimetre factor.
  EXPECT_NEAR(outline[1][1] - outline[0][1], 6 * 25.4, 1e-6);
  // And back.
  ProMatrix back;
  // PRO_B_FALSE gives the inverse. Only the two sheet coordinates are fed in, with sheet z taken
  // as 0, and the model z of 6 comes back out.
  ASSERT_EQ(ProDrawingViewTransformGet(d, side, PRO_B_FALSE, back), PRO_TK_NO_ERROR);
  double model[3] = {back[3][0], back[3][1], back[3][2]};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) model[c] += sheetPoint[r] * back[r][c];
  EXPECT_NEAR(model[2], 6.0, 1e-9);
}

// Writes sheet 1 with text stroked and checks what lands on each layer.
TEST_F(DrawingModelTest, SheetDxfHoldsItemsAndEachShownViewOnItsLayer) {
  ProDrawing d = load("plate.drw");
  // With text stroked, layer 0 is expected to hold only polylines, so no TEXT entity remains
  // there.
  session().setOption(L"intf2d_out_stroke_text", L"ALL");
  DxfContent c = writeDxf(d);
  // The format's frame, the title strokes and the sheet's note on layer 0.
  auto items = onLayer(c, "0");
  EXPECT_GT(items.size(), 40u);
  for (const auto* e : items) EXPECT_EQ(e->kind, DxfEntity::Kind::Polyline);
  // TOP: the plate's outline and its five holes' circles (the blind one's too).
  auto top = onLayer(c, "TOP");
  // The bool from the kind comparison adds 0 or 1 to the count.
  int circles = 0;
  for (const auto* e : top) circles += e->kind == DxfEntity::Kind::Circle;
  EXPECT_EQ(circles, 6);
  // FRONT: the hidden edges dashed.
  int dashed = 0;
  // FRONT must have some dashed lines, while TOP has none at all.
  for (const auto* e : onLayer(c, "FRONT")) dashed += e->linetype == "DASHED";
  EXPECT_GT(dashed, 0);
  for (const auto* e : top) EXPECT_NE(e->linetype, "DASHED");
  // An erased view is not written; shown again, it is.
  ProView right = view(d, L"RIGHT");
  // The erased flag is checked first. The sheet is then written twice: once with RIGHT erased,
  // when nothing appears on its layer, and once after resuming, when it does.
  ASSERT_EQ(ProDrawingViewErase(d, right), PRO_TK_NO_ERROR);
  ProBoolean erased = PRO_B_FALSE;
  ProDrawingViewIsErased(d, right, &erased);
  EXPECT_EQ(erased, PRO_B_TRUE);
  EXPECT_TRUE(onLayer(writeDxf(d), "RIGHT").empty());
  ASSERT_EQ(ProDrawingViewResume(d, right), PRO_TK_NO_ERROR);
  EXPECT_FALSE(onLayer(writeDxf(d), "RIGHT").empty());
}

// Vertical lines at x on the layer, by whether they are dashed.
int verticalLines(const DxfContent& c, const std::string& layer, double x, bool dashed) {
  int n = 0;
  // A line counts only if both endpoints lie within 1e-9 of x. Any linetype other than "DASHED"
  // counts as solid.
  for (const auto& e : c.entities)
    if (e.layer == layer && e.kind == DxfEntity::Kind::Line && (e.linetype == "DASHED") == dashed &&
        std::fabs(e.points[0][0] - x) < 1e-9 && std::fabs(e.points[1][0] - x) < 1e-9)
      ++n;
  return n;
}

// Two front views of the plate at scale 1, 200 mm apart on the sheet; CUT adds a section through
// (50, 30, 10) with normal −y.
TEST_F(DrawingModelTest, ASectionShowsTheBoreItCutsAsVisibleEdges) {
  vextest::writeFile(dir_ / "cut.drw", R"({"type": "drawing", "models": ["plate.prt"], "sheets": [
      {"size": [400, 200], "views": [
        {"name": "WHOLE", "model": "plate", "orientation": "front", "scale": 1, "place": [100, 100],
         "hidden_lines": "dashed"},
        {"name": "CUT", "model": "plate", "orientation": "front", "scale": 1, "place": [300, 100],
         "hidden_lines": "dashed", "section": {"origin": [50, 30, 10], "normal": [0, -1, 0]}}]}]})");
  ProDrawing d = load("cut.drw");
  int type = -1;
  // CUT reports section type 0, while WHOLE, which has no section, reports not found.
  EXPECT_EQ(ProDrawingViewSectionTypeGet(d, view(d, L"CUT"), &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(ProDrawingViewSectionTypeGet(d, view(d, L"WHOLE"), &type), PRO_TK_E_NOT_FOUND);
  DxfContent c = writeDxf(d);
  // The bore (16 mm at x 50) is hidden in the whole plate, cut open in the section.
  for (double x : {92.0, 108.0}) {
    EXPECT_GT(verticalLines(c, "WHOLE", x, true), 0) << x;
    EXPECT_EQ(verticalLines(c, "WHOLE", x, false), 0) << x;
    EXPECT_GT(verticalLines(c, "CUT", x + 200, false), 0) << x;
    EXPECT_EQ(verticalLines(c, "CUT", x + 200, true), 0) << x;
  }
}

// With the stroking option unset the sheet keeps TEXT entities, including the title and the note's
// resolved model name. The option set to lower-case "all" strokes them away just as "ALL" does in
// the layer test.
TEST_F(DrawingModelTest, TextsAreStrokedOnlyWhenTheOptionAsksForIt) {
  ProDrawing d = load("plate.drw");
  std::string text;
  // The parsed content is discarded; the raw DXF text is searched instead, since the test looks
  // for entity type names and strings.
  auto read = [&] {
    writeDxf(d);
    return vextest::readFile(dir_ / "sheet.dxf");
  };
  text = read();
  EXPECT_NE(text.find("\nTEXT\n"), std::string::npos);
  EXPECT_NE(text.find("VEXTRA SAMPLE DRAWING"), std::string::npos);
  EXPECT_NE(text.find("\nplate\n"), std::string::npos);  // &model_name
  session().setOption(L"intf2d_out_stroke_text", L"all");
  text = read();
  EXPECT_EQ(text.find("\nTEXT\n"), std::string::npos);
  EXPECT_EQ(text.find("VEXTRA SAMPLE DRAWING"), std::string::npos);
}

// Builds a drawing in memory with no file or parser: one 100 × 100 sheet and one view whose
// projection is a single rational spline.
TEST_F(DrawingModelTest, RationalSplinesKeepTheirWeights) {
  auto drawing = std::make_unique<DrawingModel>();
  drawing->sheets.emplace_back();
  drawing->sheets[0].width = 100;
  drawing->sheets[0].height = 100;
  auto v = std::make_unique<vexhost::DrawingView>();
  v->name = L"ARC";
  // Sheet numbers are 1-based, matching the sheet number 1 given to writeSheetDxf.
  v->sheet = 1;
  auto projection = std::make_shared<vexhost::Projection>();
  vexhost::ProjectedCurve quarter;  // a quarter circle as a rational quadratic
  quarter.kind = vexhost::ProjectedCurve::Kind::Spline;
  quarter.degree = 2;
  quarter.poles = {{10, 0}, {10, 10}, {0, 10}};
  // The middle weight √0.5 = cos 45° is what makes the quadratic an exact quarter circle. With
  // three poles and degree 2 there are 3 + 2 + 1 = 6 knots, clamped at 0 and 1.
  quarter.weights = {1, std::sqrt(0.5), 1};
  quarter.knots = {0, 0, 0, 1, 1, 1};
  projection->curves.push_back(quarter);
  v->projection = projection;
  drawing->views.push_back(std::move(v));
  std::string fault;
  fs::path file = dir_ / "arc.dxf";
  ASSERT_TRUE(vexhost::writeSheetDxf(*drawing, 1, file.string(), false, &fault)) << fault;
  std::ifstream in(file);
  DxfContent c;
  ASSERT_TRUE(vexsheet2::readDxf(in, &c));
  // The sheet has no items and the view has one curve, so exactly one entity comes back, and it
  // must carry all three weights.
  ASSERT_EQ(c.entities.size(), 1u);
  ASSERT_EQ(c.entities[0].weights.size(), 3u);
  EXPECT_NEAR(c.entities[0].weights[1], std::sqrt(0.5), 1e-12);
}

// The writer's limit is 1e30, unlike the 1e9 limit the drawing file reader enforces. This model is
// built directly, so 1e300 reaches the writer.
TEST_F(DrawingModelTest, AValueBeyondWhatDxfHoldsRefusesTheFileAndLeavesNothing) {
  DrawingModel drawing;
  drawing.sheets.emplace_back();
  drawing.sheets[0].width = 420;
  drawing.sheets[0].height = 297;
  vexhost::SheetItem line;
  line.kind = vexhost::SheetItem::Kind::Line;
  line.points = {{0, 0}, {1e300, 0}};
  drawing.sheets[0].items.push_back(line);
  std::string fault;
  fs::path file = dir_ / "far.dxf";
  EXPECT_FALSE(vexhost::writeSheetDxf(drawing, 1, file.string(), false, &fault));
  EXPECT_NE(fault.find("beyond the limit of 1e30"), std::string::npos) << fault;
  // After the refusal, neither the named file nor a file with ".part" appended to its name may
  // exist.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(file.string() + ".part"));
}

// plate.drw already projected plate's top and front. again.drw asks for those again with other
// scales and places, so no new projection is computed: scale and place are not part of the key.
TEST_F(DrawingModelTest, ProjectionsAreKeptPerModelAndOrientation) {
  load("plate.drw");
  int after = vexhost::projectionsComputed();
  vextest::writeFile(dir_ / "again.drw", R"({"type": "drawing", "models": ["plate.prt"], "sheets": [
      {"size": [100, 100], "views": [
        {"name": "A", "model": "plate", "orientation": "top", "scale": 2, "place": [50, 50]},
        {"name": "B", "model": "plate", "orientation": "front", "scale": 1, "place": [50, 50]}]}]})");
  load("again.drw");
  EXPECT_EQ(vexhost::projectionsComputed(), after);  // plate's top and front were projected before
}

// Every field of two projections, exactly.
void expectSameProjection(const vexhost::Projection& a, const vexhost::Projection& b,
                          const std::string& what) {
  // The tuple compares every listed member with ==, so the doubles must match bit for bit; any
  // rounding difference in a field fails.
  auto fields = [](const vexhost::ProjectedCurve& c) {
    return std::tie(c.kind, c.hidden, c.start, c.end, c.centre, c.radius, c.majorAxis, c.ratio,
                    c.angle1, c.angle2, c.full, c.degree, c.poles, c.weights, c.knots);
  };
  EXPECT_EQ(a.lo, b.lo) << what;
  EXPECT_EQ(a.hi, b.hi) << what;
  // An ASSERT here returns only from this helper, so the calling test keeps comparing the other
  // views.
  ASSERT_EQ(a.curves.size(), b.curves.size()) << what;
  for (size_t i = 0; i < a.curves.size(); ++i)
    EXPECT_TRUE(fields(a.curves[i]) == fields(b.curves[i])) << what << ", curve " << i;
}

// Seven views on two sheets yield six distinct projections: FRONT, TOP, ISO, CUT (front plus a
// section), SHAFT and TIP. AGAIN is plate's top at scale 2, so it shares TOP's projection.
const char* kManyViews = R"({"type": "drawing", "models": ["plate.prt", "shaft.prt"], "sheets": [
    {"size": [800, 400], "views": [
      {"name": "FRONT", "model": "plate", "orientation": "front", "scale": 1, "place": [100, 100],
       "hidden_lines": "dashed"},
      {"name": "TOP", "model": "plate", "orientation": "top", "scale": 1, "place": [300, 100]},
      {"name": "ISO", "model": "plate", "orientation": "iso", "scale": 1, "place": [500, 100]},
      {"name": "CUT", "model": "plate", "orientation": "front", "scale": 1, "place": [700, 100],
       "section": {"origin": [50, 30, 10], "normal": [0, -1, 0]}},
      {"name": "AGAIN", "model": "plate", "orientation": "top", "scale": 2, "place": [100, 300]}]},
    {"size": [400, 400], "views": [
      {"name": "SHAFT", "model": "shaft", "orientation": "right", "scale": 1, "place": [100, 200]},
      {"name": "TIP", "model": "shaft", "orientation": "front", "scale": 3, "place": [300, 200],
       "type": "detail", "area": [[-0.6, 5.0], [0.6, 6.1]]}]}]})";

// The projections of a drawing's views, in its order.
std::vector<std::shared_ptr<const vexhost::Projection>> projectionsOf(ProDrawing d) {
  // Shared pointers in the drawing's view order allow identity checks. They also keep the
  // projections alive after the session is reset.
  std::vector<std::shared_ptr<const vexhost::Projection>> out;
  for (const auto& v : vexhost::drawingOf(d)->views) out.push_back(v->projection);
  return out;
}

TEST_F(DrawingModelTest, ViewsProjectedTogetherAreTheViewsProjectedOneByOne) {
  vextest::writeFile(dir_ / "many.drw", kManyViews);
  const int before = vexhost::projectionsComputed();
  ProDrawing d = load("many.drw");
  ASSERT_NE(d, nullptr);
  // Six new projections for seven views. Index 4 (AGAIN) must be the same object as index 1 (TOP).
  EXPECT_EQ(vexhost::projectionsComputed() - before, 6);  // AGAIN shares TOP's projection
  auto together = projectionsOf(d);
  ASSERT_EQ(together.size(), 7u);
  EXPECT_EQ(together[4], together[1]);
  // Each view projected alone, one after another, from its model's own shape.
  const auto& views = vexhost::drawingOf(d)->views;
  for (size_t i = 0; i < views.size(); ++i) {
    // Each view is projected again by itself, from its part's unsplit geometry with the view's
    // frame and cut, and must match the shared projection exactly.
    vexhost::PartModel* part = vexhost::partOf(views[i]->model->handle());
    ASSERT_NE(part, nullptr);
    vexhost::Projection alone;
    std::string fault;
    ASSERT_TRUE(vexhost::projectShape(part->geometry->unsplit, views[i]->frame, views[i]->cut,
                                      &alone, &fault))
        << fault;
    expectSameProjection(*together[i], alone, vexhost::narrow(views[i]->name));
  }
}

// After the reset, six projections are computed again, so nothing cached outlived the old shapes.
// Exact equality with the first load shows that the combined projection is repeatable.
TEST_F(DrawingModelTest, ViewsProjectedTogetherComeOutTheSameEachTime) {
  vextest::writeFile(dir_ / "many.drw", kManyViews);
  auto first = projectionsOf(load("many.drw"));
  session().reset();  // the models again, read afresh: nothing is kept for their new shapes
  const int before = vexhost::projectionsComputed();
  auto second = projectionsOf(load("many.drw"));
  EXPECT_EQ(vexhost::projectionsComputed() - before, 6);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i)
    expectSameProjection(*first[i], *second[i], "view " + std::to_string(i));
}

// One refused drawing file: the test's name, the file's text, and a piece the error on stderr must
// contain.
struct BadDrawing {
  const char* name;
  const char* text;
  const char* error;
};

class BadDrawingFile : public DrawingModelTest, public testing::WithParamInterface<BadDrawing> {};

// The message must carry the file name followed by a path into the file and the fault. The session
// must end empty, so models loaded before the fault, such as plate.prt in MissingModel, are
// unloaded again.
TEST_P(BadDrawingFile, IsRefusedWithThePlaceAndLeavesTheSessionAsItWas) {
  vextest::writeFile(dir_ / "bad.drw", GetParam().text);
  testing::internal::CaptureStderr();
  load("bad.drw", PRO_TK_INVALID_FILE);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bad.drw: "), std::string::npos) << err;
  EXPECT_NE(err.find(GetParam().error), std::string::npos) << err;
  EXPECT_TRUE(session().models().empty());  // the models it loaded went again
}

// Paths are JSON-pointer style with 0-based indices, so "/models/1" is gone.prt. SkewOrientation
// fails because x (1,0,0) and y (1,1,0) have a dot product of 1, not 0. The 1e9 limit here is the
// file reader's own.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDrawingFile,
    testing::Values(
        BadDrawing{
            "MissingModel",
            R"({"type": "drawing", "models": ["plate.prt", "gone.prt"], "sheets": [{"size": [1, 1]}]})",
            "/models/1: the model cannot be loaded"},
        BadDrawing{
            "UnknownOrientation",
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [100, 100], "views": [
                     {"name": "A", "model": "plate", "orientation": "up", "scale": 1, "place": [0, 0]}]}]})",
            "/sheets/0/views/0/orientation: an unknown orientation \"up\""},
        BadDrawing{
            "SkewOrientation",
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [100, 100], "views": [
                     {"name": "A", "model": "plate", "orientation": {"x": [1, 0, 0], "y": [1, 1, 0]}, "scale": 1, "place": [0, 0]}]}]})",
            "/sheets/0/views/0/orientation: a bad orientation"},
        BadDrawing{
            "ViewOfNoModel",
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [100, 100], "views": [
                     {"name": "A", "model": "shaft", "orientation": "top", "scale": 1, "place": [0, 0]}]}]})",
            "/sheets/0/views/0/model: no model of the drawing has this name"},
        BadDrawing{
            "UnknownUnit",
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [1, 1], "unit": "cubit"}]})",
            "/sheets/0/unit: an unknown sheet unit"},
        BadDrawing{"NoSheets", R"({"type": "drawing", "models": ["plate.prt"], "sheets": []})",
                   "/sheets: a list of sheets is needed"},
        BadDrawing{
            "CurrentSheetBeyond",
            R"({"type": "drawing", "models": ["plate.prt"], "current_sheet": 2, "sheets": [{"size": [1, 1]}]})",
            "/current_sheet: no sheet has this number"},
        BadDrawing{"Misspelt", R"({"type": "drawing", "models": ["plate.prt"], "sheet": []})",
                   "/sheet: an unknown member"},
        BadDrawing{
            "ViewCutToNothing",
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [100, 100], "views": [
                     {"name": "A", "model": "plate", "orientation": "top", "scale": 1, "place": [0, 0]},
                     {"name": "B", "model": "plate", "orientation": "top", "scale": 1, "place": [0, 0],
                      "area": [[500, 500], [600, 600]]}]}]})",
            "/sheets/0/views/1: the view's model has faces but projects to nothing"},
        BadDrawing{
            // The first fault in the file is the one told, though views are projected last.
            "ViewCutToNothingBeforeAWrongView",
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [100, 100], "views": [
                     {"name": "A", "model": "plate", "orientation": "top", "scale": 1, "place": [0, 0],
                      "area": [[500, 500], [600, 600]]}]},
                   {"size": [100, 100], "views": [
                     {"name": "B", "model": "plate", "orientation": "up", "scale": 1, "place": [0, 0]}]}]})",
            "/sheets/0/views/0: the view's model has faces but projects to nothing"},
        BadDrawing{
            "LineEndBeyondTheLimit",
            R"({"type":"drawing","models":["plate.prt"],"sheets":[{"size":[420,297],"items":[{"line":{"from":[0,0],"to":[1e300,0]}}]}]})",
            "/sheets/0/items/0/line/to/0: a number beyond the limit of 1e9"},
        BadDrawing{
            "TextPositionBeyondTheLimit",
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [420, 297], "items": [
                     {"text": {"at": [0, -1e240], "height": 5, "text": "A"}}]}]})",
            "/sheets/0/items/0/text/at/1: a number beyond the limit of 1e9"},
        BadDrawing{
            "ViewPlaceBeyondTheLimit",
            R"({"type": "drawing", "models": ["plate.prt"], "sheets": [{"size": [100, 100], "views": [
                     {"name": "A", "model": "plate", "orientation": "top", "scale": 1, "place": [1e250, 0]}]}]})",
            "/sheets/0/views/0/place/0: a number beyond the limit of 1e9"},
        BadDrawing{"NoJson", "{\"type\": ", "line 1"}),
    [](const testing::TestParamInfo<BadDrawing>& info) { return std::string(info.param.name); });

// Models that name each other: every file of the cycle is named, the load fails like any bad
// file and the session is left as it was, however the cycle closes.
struct ModelCycle {
  // Used both as the test's name and by PrintTo.
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // the first is loaded
  std::string cycle;  // the files of the cycle, as the error lists them
};

// Lets gtest print the parameter by its name rather than as a dump of the struct's bytes.
void PrintTo(const ModelCycle& c, std::ostream* os) {
  *os << c.name;
}

class ModelsNamingEachOther : public DrawingModelTest,
                              public testing::WithParamInterface<ModelCycle> {};

TEST_P(ModelsNamingEachOther, AreRefusedNamingTheFiles) {
  // Each file of the case is written, and then only the first is loaded.
  for (const auto& [name, text] : GetParam().files) vextest::writeFile(dir_ / name, text);
  testing::internal::CaptureStderr();
  load(GetParam().files.front().first, PRO_TK_INVALID_FILE);
  std::string err = testing::internal::GetCapturedStderr();
  std::string cycle = GetParam().cycle;
  // Each '@' in the expected cycle becomes the test directory followed by "/", so the message must
  // list full paths joined with forward slashes.
  for (size_t at = cycle.find('@'); at != std::string::npos; at = cycle.find('@'))
    cycle.replace(at, 1, dir_.string() + "/");
  EXPECT_NE(err.find("the model names itself (" + cycle + ")"), std::string::npos) << err;
  EXPECT_TRUE(session().models().empty());
}

// A drawing naming plate.prt and the given model, with one empty 100 × 100 sheet. It is distinct
// from vexhost::drawingOf, which projectionsOf calls qualified.
std::string drawingOf(const std::string& model) {
  return R"({"type": "drawing", "models": ["plate.prt", ")" + model +
         R"("], "sheets": [{"size": [100, 100]}]})";
}

// Each expected cycle starts and ends with the loaded file, whether it closes directly on itself,
// through a second drawing, or through an assembly.
INSTANTIATE_TEST_SUITE_P(
    Files, ModelsNamingEachOther,
    testing::Values(
        ModelCycle{"DrawingOfItself", {{"self.drw", drawingOf("self.drw")}},
                   "@self.drw -> @self.drw"},
        ModelCycle{"TwoDrawings",
                   {{"a.drw", drawingOf("b.drw")}, {"b.drw", drawingOf("a.drw")}},
                   "@a.drw -> @b.drw -> @a.drw"},
        ModelCycle{"DrawingThroughAnAssembly",
                   {{"d.drw", drawingOf("holder.asm")},
                    {"holder.asm",
                     R"({"type": "assembly", "components": [{"id": 1, "file": "d.drw"}]})"}},
                   "@d.drw -> @holder.asm -> @d.drw"},
        ModelCycle{"AssemblyThroughADrawing",
                   {{"holder.asm",
                     R"({"type": "assembly", "components": [{"id": 1, "file": "plate.prt"},
                         {"id": 2, "file": "d.drw"}]})"},
                    {"d.drw", drawingOf("holder.asm")}},
                   "@holder.asm -> @d.drw -> @holder.asm"},
        ModelCycle{"AssemblyOfItself",
                   {{"self.asm",
                     R"({"type": "assembly", "components": [{"id": 1, "file": "self.asm"}]})"}},
                   "@self.asm -> @self.asm"}),
    [](const testing::TestParamInfo<ModelCycle>& info) { return std::string(info.param.name); });

// A chain of distinct drawings, each naming the next, is refused at a bound before the stack
// runs out.
TEST_F(DrawingModelTest, AChainOfThousandsOfDrawingsIsRefusedAtTheBound) {
  // Files d0 to d2999 each name the next file. The last names shaft.prt, so the chain has no cycle
  // and fails only on depth, at 32 levels. Only the first 400 characters of stderr are shown on
  // failure.
  const int levels = 3000;
  for (int d = 0; d < levels; ++d)
    vextest::writeFile(dir_ / ("d" + std::to_string(d) + ".drw"),
                       drawingOf(d + 1 < levels ? "d" + std::to_string(d + 1) + ".drw"
                                                : std::string("shaft.prt")));
  testing::internal::CaptureStderr();
  load("d0.drw", PRO_TK_INVALID_FILE);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("models name models deeper than 32 levels"), std::string::npos)
      << err.substr(0, 400);
  EXPECT_TRUE(session().models().empty());
}

}  // namespace
