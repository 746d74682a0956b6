// The 3D-to-2D command in the simulated host: the plate's drawing made from the stage's
// template in the template's folder and published in its own window, the user's window and
// working directory put back; a taken name asked again after a pause, in a loop; and every
// refusal told, with nothing published and the user's window left current and open.
#include <ProConfigopt.h>
#include <ProDirectory.h>
#include <ProWindows.h>

#include "DrawingConversion.h"
#include "drawing/DrawingCreations.h"
#include "publish_test_support.h"

namespace {

using publishtest::PublishTest;
using publishtest::windowsForm;
namespace fs = std::filesystem;

class DrawingConversion : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    vexhost::drawingCreations().clear();
    templates = work / "templates";
    fs::create_directories(templates);
    for (const auto& e : fs::directory_iterator(vextest::stageDir() / "templates"))
      fs::copy_file(e.path(), templates / e.path().filename());
    sleepLog = work / "sleep.log";
  }

  static void setTemplate(const std::string& path) {
    std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(ProConfigoptSet(L"template_drawing", wide.c_str()), PRO_TK_NO_ERROR);
  }
  std::string templatePath(const std::string& file) const {
    return windowsForm(templates) + "\\" + file;
  }
  // The user's answers at the message area, in order.
  static void answer(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      vexctl::uiScriptAdd("message_input", {{vexctl::UiEventKind::Answer, "", name}});
  }
  int convert() {
    vextest::ScopedEnv log("VEXTRA_SLEEP_LOG", sleepLog.string().c_str());
    return convertToDrawing();
  }

  static int count(const std::string& key) {
    int n = 0;
    for (const std::string& k : messageKeys()) n += k == key;
    return n;
  }
  static int publishes() { return count("IDS_PM_FILE_EXPORT_STARTED"); }
  static bool asked() {
    for (const std::string& line : vexctl::uiRecorded())
      if (line.rfind("message_input", 0) == 0) return true;
    return false;
  }
  std::string sleeps() const { return vextest::readFile(sleepLog); }
  static vexhost::Model* drawingNamed(const wchar_t* name) {
    return vexhost::Session::instance().findModel(PRO_MDL_DRAWING, name);
  }

  fs::path templates, sleepLog;
};

TEST_F(DrawingConversion, PublishesTheDrawingInItsWindowAndPutsTheUserBack) {
  ProMdl plate = openExample("plate.prt");
  vexhost::Session& s = vexhost::Session::instance();
  const int userWindow = s.currentWindow();
  const std::string workingDirectory = s.workingDirectory();
  setTemplate(templatePath("a3_three_views.drw"));
  answer({"PLATE_DRW"});
  EXPECT_EQ(convert(), 0);

  vexhost::Model* drawing = drawingNamed(L"PLATE_DRW");
  ASSERT_NE(drawing, nullptr);  // in session, not saved, its window closed
  EXPECT_EQ(s.windowOf(drawing), 0);
  EXPECT_EQ(s.currentWindow(), userWindow);
  EXPECT_EQ(s.currentModel(), s.model(plate));
  EXPECT_EQ(s.windowIds().size(), 1u);
  EXPECT_EQ(s.workingDirectory(), workingDirectory);
  // Only the base name reached the host, which looked in the template's folder.
  ASSERT_EQ(vexhost::drawingCreations().size(), 1u);
  const vexhost::DrawingCreation& c = vexhost::drawingCreations()[0];
  EXPECT_EQ(c.templateName, L"a3_three_views");
  EXPECT_EQ(c.solid, L"plate.PRT");
  std::string folder = templatePath("");
  for (char& ch : folder)
    if (ch == '/') ch = '\\';
  EXPECT_EQ(c.workingDirectory, folder);
  // The drawing was published, once.
  EXPECT_EQ(publishes(), 1);
  EXPECT_TRUE(shown("IDS_PM_PROF_FILE_EXPORT_SUCCEEDED"));
  std::string output = ProEExportSettings::getInstance()->getOutputFileName().GetString();
  EXPECT_NE(output.find("PLATE_DRW.vDRW"), std::string::npos) << output;
  EXPECT_EQ(sleeps(), "");
}

// Each taken name is told, followed by a pause of 3 s and the question again; the pass that
// follows asks in the same frame, so no number of taken names deepens the stack.
TEST_F(DrawingConversion, ATakenNameIsAskedAgainAfterAPauseAsOftenAsItIsEntered) {
  openExample("plate.prt");
  setTemplate(templatePath("a4_one_view.drw"));
  answer({"TAKEN"});
  ASSERT_EQ(convert(), 0);
  vexhost::Session::instance().messages().reset();
  constexpr int kTaken = 5000;
  answer(std::vector<std::string>(kTaken, "taken"));
  answer({"FRESH"});
  EXPECT_EQ(convert(), 0);
  EXPECT_EQ(count("IDS_PM_DRAWING_FILE_ALREADY_EXIST"), kTaken);
  EXPECT_EQ(count("IDS_PM_ENTER_DRAWING_FILE"), kTaken + 1);
  std::string expected;
  for (int i = 0; i < kTaken; ++i) expected += "Sleep 3000\n";
  EXPECT_EQ(sleeps(), expected);
  EXPECT_EQ(publishes(), 1);
  EXPECT_NE(drawingNamed(L"FRESH"), nullptr);
  EXPECT_EQ(vexctl::uiScriptPending(), 0);
}

TEST_F(DrawingConversion, NoNameEndsQuietly) {
  openExample("plate.prt");
  setTemplate(templatePath("a4_one_view.drw"));
  EXPECT_EQ(convert(), PRO_TK_MSG_USER_QUIT);
  EXPECT_EQ(messageKeys(), std::vector<std::string>{"IDS_PM_ENTER_DRAWING_FILE"});
  EXPECT_TRUE(vexhost::drawingCreations().empty());
}

// The menu does not offer the command on a drawing; called anyway it changes nothing.
TEST_F(DrawingConversion, ADrawingCurrentIsTheWrongTypeAndNothingHappens) {
  for (const char* model : {"plate.prt", "shaft.prt"})
    fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / model, work / model);
  openExample("plate.drw");
  setTemplate(templatePath("a4_one_view.drw"));
  answer({"NEVER"});
  size_t models = vexhost::Session::instance().models().size();
  EXPECT_EQ(convert(), PRO_TK_INVALID_TYPE);
  EXPECT_EQ(Drawing_conversion(0, nullptr, nullptr), 0);
  bool logged = false;
  for (const Logger::Record& record : Logger::records())
    logged = logged || record.text == "Drawing_conversion";
  EXPECT_TRUE(logged);
  EXPECT_TRUE(messageKeys().empty());
  EXPECT_FALSE(asked());
  EXPECT_EQ(vexctl::uiScriptPending(), 1);
  EXPECT_EQ(vexhost::Session::instance().models().size(), models);
  EXPECT_TRUE(vexhost::drawingCreations().empty());
}

struct Refusal {
  const char* label;
  const char* templateFile;  // under the templates folder; "" leaves the option unset
  const char* injectedCall;  // failed with PRO_TK_GENERAL_ERROR, or null
  int result;
  bool nameAsked;
  size_t windows;  // afterwards: the user's, and a drawing window the command could not find
};
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.label;
}

class DrawingConversionRefusal : public DrawingConversion,
                                 public testing::WithParamInterface<Refusal> {};

// Told with the drawing error message; nothing published, the user's window current and open.
TEST_P(DrawingConversionRefusal, IsToldAndPublishesNothing) {
  const Refusal& r = GetParam();
  ProMdl plate = openExample("plate.prt");
  vextest::writeFile(templates / "broken.drw", "{\"type\": \"drawing\", \"template\": tru");
  fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / "plate.drw", templates / "plate.drw");
  if (*r.templateFile) setTemplate(templatePath(r.templateFile));
  if (r.injectedCall) vexctl::injectFailure(r.injectedCall, 1, PRO_TK_GENERAL_ERROR);
  answer({"PLATE_DRW"});
  vexhost::Session& s = vexhost::Session::instance();
  const int userWindow = s.currentWindow();
  const std::string workingDirectory = s.workingDirectory();
  EXPECT_EQ(convert(), r.result);
  EXPECT_EQ(count("IDS_PM_DRAWING_ERROR_MSG"), 1);
  EXPECT_EQ(asked(), r.nameAsked);
  EXPECT_EQ(publishes(), 0);
  EXPECT_EQ(s.currentWindow(), userWindow);
  EXPECT_EQ(s.currentModel(), s.model(plate));
  EXPECT_EQ(s.windowIds().size(), r.windows);
  EXPECT_EQ(s.workingDirectory(), workingDirectory);
  EXPECT_EQ(sleeps(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingConversionRefusal,
    testing::Values(Refusal{"unset_template", "", nullptr, 0, false, 1},
                    Refusal{"missing_template", "a5_none.drw", nullptr, PRO_TK_E_NOT_FOUND, true,
                            1},
                    Refusal{"malformed_template", "broken.drw", nullptr, 0, true, 1},
                    Refusal{"no_template", "plate.drw", nullptr, 0, true, 1},
                    Refusal{"template_name_too_long", "a_template_name_of_thirty_two_ch.drw",
                            nullptr, PRO_TK_BAD_INPUTS, true, 1},
                    Refusal{"working_directory_unknown", "a4_one_view.drw",
                            "ProDirectoryCurrentGet", PRO_TK_GENERAL_ERROR, true, 1},
                    Refusal{"no_drawing_window", "a4_one_view.drw", "ProMdlWindowGet",
                            PRO_TK_GENERAL_ERROR, true, 2}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.label); });

// The injected ProWindowCurrentSet failure leaves no window of the drawing behind.
TEST_F(DrawingConversion, ADrawingWindowThatCannotBeMadeCurrentIsDeleted) {
  ProMdl plate = openExample("plate.prt");
  setTemplate(templatePath("a4_one_view.drw"));
  vexctl::injectFailure("ProWindowCurrentSet", 1, PRO_TK_GENERAL_ERROR);
  answer({"PLATE_DRW"});
  vexhost::Session& s = vexhost::Session::instance();
  EXPECT_EQ(convert(), PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(count("IDS_PM_DRAWING_ERROR_MSG"), 1);
  EXPECT_EQ(publishes(), 0);
  EXPECT_EQ(s.currentModel(), s.model(plate));
  EXPECT_EQ(s.windowIds().size(), 1u);
}

// A template path longer than the host's buffer is refused whole: cut, this one would name the
// A4 template in its folder. A value that fills the buffer may have been cut, so it goes too.
TEST_F(DrawingConversion, ATemplatePathTooLongForTheHostIsRefusedNotCut) {
  openExample("plate.prt");
  const std::string tail = "\\a4_one_view.drw";
  // Folders whose Windows form with the tail fills the host's buffer, or all but one character.
  auto folderOf = [&](size_t length) {
    size_t room = length - tail.size() - windowsForm(templates).size() - 1;
    fs::path folder = templates / std::string(room, 'f');
    fs::create_directories(folder);
    fs::copy_file(templates / "a4_one_view.drw", folder / "a4_one_view.drw");
    std::string path = windowsForm(folder) + tail;
    EXPECT_EQ(path.size(), length);
    return path;
  };
  std::string full = folderOf(PRO_PATH_SIZE - 1);
  std::string fits = folderOf(PRO_PATH_SIZE - 2);
  answer({"PLATE_DRW"});
  for (const std::string& path : {full + "x", full}) {
    setTemplate(path);
    EXPECT_EQ(convert(), 0);
  }
  EXPECT_EQ(count("IDS_PM_DRAWING_ERROR_MSG"), 2);
  EXPECT_FALSE(asked());
  EXPECT_TRUE(vexhost::drawingCreations().empty());
  // A long path the buffer holds is used whole.
  setTemplate(fits);
  EXPECT_EQ(convert(), 0);
  EXPECT_EQ(publishes(), 1);
  ASSERT_EQ(vexhost::drawingCreations().size(), 1u);
  EXPECT_EQ(vexhost::drawingCreations()[0].templateName, L"a4_one_view");
  EXPECT_EQ(vexhost::drawingCreations()[0].workingDirectory.size(), fits.size() - tail.size() + 1);
}

}  // namespace
