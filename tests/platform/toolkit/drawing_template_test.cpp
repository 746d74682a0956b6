// Drawings made from the stage's templates: the new drawing in session with a window that is
// not current, its views showing the solid at the one standard scale that fits their rooms,
// the scale in the title, every call recorded; and each refusal with its status.
#include <ProDrawingCreate.h>
#include <ProWindows.h>

#include <cstring>
#include <cwchar>
#include <filesystem>

#include "drawing/DrawingCreations.h"
#include "drawing/DrawingModel.h"
#include "drawing/DrawingTemplate.h"
#include "host/Text.h"
#include "host_fixture.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using vexhost::DrawingModel;

// The working-directory form used here: "Z:", the path, then a trailing backslash.
std::string windowsForm(const fs::path& p) {
  return "Z:" + p.string() + "\\";
}

// Copies at most size - 1 characters into the zeroed arrays, so the name and type stay terminated.
ProMdldata solidData(const wchar_t* name, const wchar_t* type) {
  ProMdldata data{};
  std::wcsncpy(data.name, name, PRO_NAME_SIZE - 1);
  std::wcsncpy(data.type, type, PRO_TYPE_SIZE - 1);
  return data;
}

// Each test copies the stage's templates into a fresh folder and makes it the working directory,
// where templates are looked up by name. It also copies the example models except .txt files, and
// clears the creation record so only this test's creations are seen.
class DrawingTemplateTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    vexhost::drawingCreations().clear();
    templates_ = vextest::makeDir("templates");
    for (const auto& e : fs::directory_iterator(vextest::stageDir() / "templates"))
      fs::copy_file(e.path(), templates_ / e.path().filename());
    models_ = vextest::makeDir("models");
    for (const auto& e : fs::directory_iterator(VEX_EXAMPLES_DIR))
      if (e.path().extension() != ".txt") fs::copy_file(e.path(), models_ / e.path().filename());
    ASSERT_TRUE(session().changeWorkingDirectory(windowsForm(templates_)));
  }
  // Loads a model and displays it, which gives a current window to compare against.
  void load(const std::string& name) {
    std::wstring path = vexhost::widen("Z:" + (models_ / name).string());
    ProMdl model = nullptr;
    ASSERT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProMdlDisplay(model), PRO_TK_NO_ERROR);
  }
  // `errors` starts non-null, so checking it for null shows the call cleared it. Options default
  // to showing the drawing; 0 asks for no window.
  ProError create(const wchar_t* name, const wchar_t* tmpl, const wchar_t* solid = L"plate",
                  const wchar_t* type = L"PRT", int options = PRO_DWGCREATE_DISPLAY_DRAWING) {
    ProMdldata data = solidData(solid, type);
    ProDwgcreateErrs errors = reinterpret_cast<ProDwgcreateErrs>(&data);
    ProError status = ProDrawingFromTmpltCreate(name, tmpl, &data, options, &drawing_, &errors);
    EXPECT_EQ(errors, nullptr);
    return status;
  }
  // Null when no drawing of that name is in session, or when the model found is not a
  // DrawingModel.
  DrawingModel* made(const wchar_t* name) {
    return dynamic_cast<DrawingModel*>(session().findModel(PRO_MDL_DRAWING, name));
  }
  // The text items of the sheet format, in order.
  static std::vector<std::string> texts(const DrawingModel& d) {
    std::vector<std::string> list;
    for (const auto& item : d.format)
      if (item.kind == vexhost::SheetItem::Kind::Text) list.push_back(item.text);
    return list;
  }

  fs::path templates_, models_;
  ProDrawing drawing_ = nullptr;
};

TEST_F(DrawingTemplateTest, ThreeViewTemplateShowsThePlateAtFullScale) {
  load("plate.prt");
  int userWindow = session().currentWindow();
  ASSERT_EQ(create(L"PLATE_DRW", L"a3_three_views"), PRO_TK_NO_ERROR);
  DrawingModel* d = made(L"PLATE_DRW");
  ASSERT_NE(d, nullptr);
  // The handle returned is the drawing's own.
  EXPECT_EQ(static_cast<void*>(drawing_), d->handle());
  EXPECT_TRUE(d->file.empty());  // new, not saved
  ASSERT_EQ(d->sheets.size(), 1u);
  EXPECT_EQ(d->sheets[0].width, 420);
  ASSERT_EQ(d->views.size(), 4u);
  for (const auto& v : d->views) {
    EXPECT_EQ(vexhost::narrow(v->model->name), "plate");
    EXPECT_EQ(v->scale, 1.0) << vexhost::narrow(v->name);
  }
  // TOP: the 100 x 60 plate centred on its place.
  const auto& top = *d->views[1];
  EXPECT_EQ(vexhost::narrow(top.name), "TOP");
  EXPECT_NEAR(top.outlineLo[0], 70, 1e-9);
  EXPECT_NEAR(top.outlineHi[0], 170, 1e-9);
  EXPECT_NEAR(top.outlineLo[1], 80, 1e-9);
  EXPECT_NEAR(top.outlineHi[1], 140, 1e-9);
  // The model-name field stays as written in the template; the scale text follows the chosen
  // scale.
  EXPECT_EQ(texts(*d), (std::vector<std::string>{"&model_name", "SCALE 1:1"}));
  // A window on it, not made current.
  int window = 0;
  ASSERT_EQ(ProMdlWindowGet(d->handle(), &window), PRO_TK_NO_ERROR);
  // A new window was made for the drawing but did not replace the user's current one.
  EXPECT_NE(window, userWindow);
  EXPECT_EQ(session().currentWindow(), userWindow);
  ASSERT_EQ(vexhost::drawingCreations().size(), 1u);
  const vexhost::DrawingCreation& record = vexhost::drawingCreations()[0];
  EXPECT_EQ(record.templateName, L"a3_three_views");
  // The solid is recorded as its name, a dot and its type.
  EXPECT_EQ(record.solid, L"plate.PRT");
  EXPECT_EQ(record.workingDirectory, session().workingDirectory());
  EXPECT_EQ(record.status, 0);
  EXPECT_EQ(vexhost::drawingCreationsSummary(),
            "drawing creation PLATE_DRW: template a3_three_views, solid plate.PRT, working "
            "directory " +
                session().workingDirectory() + ", status 0\n");
}

// The shaft, 6 in long, does not fit the A4 template's room of 130 mm at 1:1.
TEST_F(DrawingTemplateTest, AutoScaleTakesTheLargestStandardScaleThatFits) {
  load("shaft.prt");
  // The name given in upper case is found in lower case, so drawing names match regardless of
  // case; a lower-case type is accepted too.
  ASSERT_EQ(create(L"SHAFT_DRW", L"A4_ONE_VIEW", L"shaft", L"prt", 0), PRO_TK_NO_ERROR);
  DrawingModel* d = made(L"shaft_drw");
  ASSERT_NE(d, nullptr);
  for (const auto& v : d->views) EXPECT_EQ(v->scale, 0.5);
  const auto& main = *d->views[0];
  // The shaft's 6 in is 152.4 mm, so at 1:2 the outline is 76.2 mm long.
  EXPECT_NEAR(main.outlineHi[1] - main.outlineLo[1], 6 * 25.4 / 2, 1e-5);
  EXPECT_EQ(texts(*d), (std::vector<std::string>{"&model_name", "SCALE 1:2"}));
  int window = 0;
  EXPECT_EQ(ProMdlWindowGet(d->handle(), &window), PRO_TK_E_NOT_FOUND);  // no window asked for
}

// An assembly's drawing: its views show the assembly, here at 1:2 to fit the A3 rooms.
TEST_F(DrawingTemplateTest, AnAssemblyGetsItsDrawingToo) {
  load("mount.asm");
  ASSERT_EQ(create(L"MOUNT_DRW", L"a3_three_views", L"mount", L"ASM"), PRO_TK_NO_ERROR);
  DrawingModel* d = made(L"MOUNT_DRW");
  ASSERT_NE(d, nullptr);
  for (const auto& v : d->views) {
    EXPECT_EQ(vexhost::narrow(v->model->name), "mount");
    EXPECT_EQ(v->scale, 0.5);
  }
  EXPECT_EQ(texts(*d), (std::vector<std::string>{"&model_name", "SCALE 1:2"}));
}

// Names as a ProName holds them: 31 characters at most.
TEST_F(DrawingTemplateTest, NamesTooLongForTheHostAreBadInputs) {
  load("plate.prt");
  std::wstring longName(PRO_NAME_SIZE, L'a');
  EXPECT_EQ(create(longName.c_str(), L"a4_one_view"), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(create(L"DRW", longName.c_str()), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(create(L"", L"a4_one_view"), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(session().models().size(), 1u);
  EXPECT_TRUE(vexhost::drawingCreations().empty());
}

// `fit` is the largest scale that fits; value and text are the standard scale expected for it.
struct ScaleCase {
  double fit;
  double value;
  const char* text;
};
// Lets a failing case print its fit rather than raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.fit;
}
class StandardScales : public testing::TestWithParam<ScaleCase> {};
// The largest standard scale not above the fit: 1.33 gives 1:1, 0.7 gives 1:2, 0.3 gives 1:5 and
// 73 gives 50:1.
TEST_P(StandardScales, AreTheLargestNotAboveTheFit) {
  vexhost::StandardScale s = vexhost::standardScale(GetParam().fit);
  EXPECT_EQ(s.value, GetParam().value);
  EXPECT_EQ(s.text, GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Series, StandardScales,
                         testing::Values(ScaleCase{1.0, 1.0, "1:1"}, ScaleCase{1.33, 1.0, "1:1"},
                                         ScaleCase{0.7, 0.5, "1:2"}, ScaleCase{0.3, 0.2, "1:5"},
                                         ScaleCase{0.004, 0.002, "1:500"},
                                         ScaleCase{2.4, 2.0, "2:1"}, ScaleCase{73, 50, "50:1"}));

struct RefusalCase {
  const char* label;
  const char* templateText;  // written as bad.drw; null: none
  const wchar_t* templateName;
  const wchar_t* solid;
  ProError status;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.label;
}

class DrawingTemplateRefusal : public DrawingTemplateTest,
                               public testing::WithParamInterface<RefusalCase> {};

// A first drawing, TAKEN, is made before each refusal, and plate.drw, a drawing that is not a
// template, is copied in for the "no template" case. A refusal must add no model or window, yet it
// is still recorded as the second creation with its status. A fault text is recorded exactly for
// PRO_TK_DWGCREATE_ERRORS.
TEST_P(DrawingTemplateRefusal, LeavesTheSessionAsItWas) {
  const RefusalCase& c = GetParam();
  load("plate.prt");
  ASSERT_EQ(create(L"TAKEN", L"a4_one_view"), PRO_TK_NO_ERROR);
  if (c.templateText) vextest::writeFile(templates_ / "bad.drw", c.templateText);
  fs::copy_file(models_ / "plate.drw", templates_ / "plate.drw");
  size_t models = session().models().size();
  size_t windows = session().windowIds().size();
  // The lower-case "taken" still matches TAKEN, because drawing names are compared regardless of
  // case.
  const wchar_t* name = std::string(c.label) == "existing name" ? L"taken" : L"NEW_DRW";
  EXPECT_EQ(create(name, c.templateName, c.solid), c.status);
  EXPECT_EQ(session().models().size(), models);
  EXPECT_EQ(session().windowIds().size(), windows);
  ASSERT_EQ(vexhost::drawingCreations().size(), 2u);
  EXPECT_EQ(vexhost::drawingCreations()[1].status, c.status);
  EXPECT_EQ(vexhost::drawingCreations()[1].fault.empty(), c.status != PRO_TK_DWGCREATE_ERRORS);
}

// Each template text below breaks one rule, as the case's label says: two sheets, a view naming
// its own model, an auto scale with no room, and an orientation that is not known.
const char* kTwoSheets = R"({"type": "drawing", "template": true, "sheets": [
  {"size": [297, 210], "views": [{"name": "A", "orientation": "top", "scale": 1, "place": [0, 0]}]},
  {"size": [297, 210], "views": [{"name": "B", "orientation": "top", "scale": 1, "place": [0, 0]}]}]})";
const char* kViewWithModel = R"({"type": "drawing", "template": true, "sheets": [
  {"size": [297, 210], "views": [{"name": "A", "model": "plate", "orientation": "top", "scale": 1, "place": [0, 0]}]}]})";
const char* kAutoWithoutRoom = R"({"type": "drawing", "template": true, "sheets": [
  {"size": [297, 210], "views": [{"name": "A", "orientation": "top", "scale": "auto", "place": [0, 0]}]}]})";
const char* kBadOrientation = R"({"type": "drawing", "template": true, "sheets": [
  {"size": [297, 210], "views": [{"name": "A", "orientation": "askew", "scale": 1, "place": [0, 0]}]}]})";

INSTANTIATE_TEST_SUITE_P(
    Statuses, DrawingTemplateRefusal,
    testing::Values(
        RefusalCase{"existing name", nullptr, L"a4_one_view", L"plate", PRO_TK_E_FOUND},
        RefusalCase{"missing template", nullptr, L"a5_none", L"plate", PRO_TK_E_NOT_FOUND},
        RefusalCase{"no template name", nullptr, L"", L"plate", PRO_TK_E_NOT_FOUND},
        RefusalCase{"bad JSON", "{\"type\": ", L"bad", L"plate", PRO_TK_DWGCREATE_ERRORS},
        RefusalCase{"no template", nullptr, L"plate", L"plate", PRO_TK_DWGCREATE_ERRORS},
        RefusalCase{"two sheets", kTwoSheets, L"bad", L"plate", PRO_TK_DWGCREATE_ERRORS},
        RefusalCase{"view with model", kViewWithModel, L"bad", L"plate", PRO_TK_DWGCREATE_ERRORS},
        RefusalCase{"auto without room", kAutoWithoutRoom, L"bad", L"plate",
                    PRO_TK_DWGCREATE_ERRORS},
        RefusalCase{"bad orientation", kBadOrientation, L"bad", L"plate", PRO_TK_DWGCREATE_ERRORS},
        RefusalCase{"solid not in session", nullptr, L"a4_one_view", L"shaft",
                    PRO_TK_DWGCREATE_ERRORS}),
    [](const testing::TestParamInfo<RefusalCase>& info) {
      // Spaces in the label become underscores, so "bad JSON" is named "bad_JSON".
      std::string name = info.param.label;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
