// The 3D-to-2D command through the staged host: the plate's drawing from the stage's A3
// template reaches the viewer with the template's sheet, the plate's views as its projection
// gives them and a title naming the plate, and the host is left with the drawing in session and
// the user's window and working directory; a taken name, no name and every refusal as a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DrawingEdges.h"
#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::linesStartingWith;
using e2e::windowsForm;
using nlohmann::json;

class DrawingConversionInHost : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt", "shaft.prt", "plate.drw"});
    fs::create_directories(dir() / "tmp");
    fs::create_directories(dir() / "out");
  }
  const fs::path& dir() const { return folder_->dir(); }
  static std::string stageTemplate(const std::string& file) {
    return windowsForm((vextest::stageDir() / "templates" / file).lexically_normal());
  }

  // Runs the command on the plate with the names the user types; `before` comes first.
  HostRun convert(const std::vector<std::string>& names, const std::string& templatePath,
                  std::vector<std::string> before = {},
                  std::map<std::string, std::string> env = {}) {
    std::string script;
    for (const std::string& name : names) script += "show message_input\nanswer " + name + "\n";
    vextest::writeFile(dir() / "names.txt", script);
    std::vector<std::string> args = before;
    args.insert(args.end(), {"--open", "plate.prt", "--ui-script", (dir() / "names.txt").string()});
    if (!templatePath.empty())
      args.insert(args.end(), {"--option", "template_drawing=" + templatePath});
    args.insert(args.end(), {"--command", "IDS_PM_VEXTRA_3DTO2D", "--summary", "--messages"});
    fs::remove(seen());
    fs::remove(sleepLog());
    env.insert({{"VEXTRA_VIEWER", PUBLISH_TEST_VIEWER},
                {"VEXTRA_TEST_VIEWER_COPY", seen().string()},
                {"VEXTRA_SLEEP_LOG", sleepLog().string()},
                {"TMPDIR", (dir() / "tmp").string()}});
    return folder_->run(args, env);
  }
  fs::path seen() const { return dir() / "seen.vDRW"; }
  fs::path sleepLog() const { return dir() / "sleep.log"; }
  std::string sleeps() const { return fs::exists(sleepLog()) ? vextest::readFile(sleepLog()) : ""; }

  json dump(const fs::path& file) const { return e2e::dumpedScene(file, dir() / "dump.json"); }
  static std::vector<std::string> messages(const HostRun& run, const std::string& key) {
    return linesStartingWith(run.out, "message " + key + ": ");
  }

  std::unique_ptr<e2e::HostFolder> folder_;
};

// The title's strokes, in metres on the sheet: inside the A3 template's title block.
std::vector<json> titleStrokes(const json& scene) {
  const json& sheet = scene["drawing"]["sheets"][0];
  return e2e::strokesInside(e2e::sheetEdges(scene, sheet), {0.2505, 0.0105}, {0.4095, 0.0495});
}

TEST_F(DrawingConversionInHost, ThePlatesDrawingReachesTheViewerAndTheHostIsAsBefore) {
  const std::string workingDirectory = windowsForm(dir()) + "\\";
  HostRun run = convert({"PLATE_DRW"}, stageTemplate("a3_three_views.drw"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(seen())) << run.out << run.err;
  auto report = vextest::validateGltf(seen(), dir() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0) << report->text;

  json scene = dump(seen());
  const json& sheets = scene["drawing"]["sheets"];
  ASSERT_EQ(sheets.size(), 1u);
  std::vector<std::string> names;
  for (const json& v : sheets[0]["views"]) names.push_back(v["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"FRONT", "TOP", "RIGHT", "ISO"}));
  std::vector<json> edges = e2e::sheetEdges(scene, sheets[0]);
  // The template's A3 border.
  bool border = false;
  for (const json& e : edges) {
    const json& p = e["polygon"];
    border = border || (p.size() == 12 && std::abs(p[3].get<double>() - 0.410) < 1e-6 &&
                        std::abs(p[7].get<double>() - 0.287) < 1e-6);
  }
  EXPECT_TRUE(border);
  // TOP at 1:1 on (120, 110) mm: the 100 x 60 plate, its bore and a corner hole.
  const json& top = e2e::findNamed(sheets[0]["views"], "TOP");
  EXPECT_EQ(top["scale"], 1.0);
  EXPECT_TRUE(e2e::near(top["corner1"], 0.070, 0.080)) << top["corner1"];
  EXPECT_TRUE(e2e::near(top["corner2"], 0.170, 0.140)) << top["corner2"];
  EXPECT_TRUE(e2e::hasLine(edges, {0.070, 0.080}, {0.170, 0.080}, 0));
  EXPECT_TRUE(e2e::hasLine(edges, {0.170, 0.080}, {0.170, 0.140}, 0));
  EXPECT_TRUE(e2e::hasLine(edges, {0.070, 0.140}, {0.170, 0.140}, 0));
  EXPECT_TRUE(e2e::hasLine(edges, {0.070, 0.080}, {0.070, 0.140}, 0));
  EXPECT_TRUE(e2e::hasCircle(edges, 0.120, 0.110, 0.008));
  EXPECT_TRUE(e2e::hasCircle(edges, 0.070 + 0.012, 0.080 + 0.012, 0.0033));
  // FRONT on (120, 215): 100 x 20, the bore's sides hidden and dashed 42 and 58 mm in.
  const json& front = e2e::findNamed(sheets[0]["views"], "FRONT");
  EXPECT_TRUE(e2e::near(front["corner1"], 0.070, 0.205)) << front["corner1"];
  EXPECT_TRUE(e2e::near(front["corner2"], 0.170, 0.225)) << front["corner2"];
  EXPECT_TRUE(e2e::hasLine(edges, {0.112, 0.205}, {0.112, 0.225}, 1));
  EXPECT_TRUE(e2e::hasLine(edges, {0.128, 0.205}, {0.128, 0.225}, 1));
  // RIGHT on (300, 215): 60 x 20.
  const json& right = e2e::findNamed(sheets[0]["views"], "RIGHT");
  EXPECT_TRUE(e2e::near(right["corner1"], 0.270, 0.205)) << right["corner1"];
  EXPECT_TRUE(e2e::near(right["corner2"], 0.330, 0.225)) << right["corner2"];

  // The title names the plate at 1:1: the same strokes as those texts written on a sheet.
  vextest::writeFile(dir() / "title.drw", R"({"type": "drawing", "models": ["plate.prt"],
    "sheets": [{"size": [420, 297], "items": [
      {"text": {"at": [255, 36], "height": 7, "text": "plate"}},
      {"text": {"at": [255, 17], "height": 4, "text": "SCALE 1:1"}}]}]})");
  HostRun title = folder_->run({"+batchvdrw", "+input=title.drw", "+output=out/title"},
                               {{"TMPDIR", (dir() / "tmp").string()}});
  ASSERT_EQ(title.exitCode, 0) << title.err;
  std::vector<json> expected = titleStrokes(dump(dir() / "out/title.vDRW"));
  EXPECT_GT(expected.size(), 10u);
  EXPECT_EQ(titleStrokes(scene), expected);

  // The drawing stays in session without a window; the plate's window is current; the working
  // directory is as before, and was the template's folder while the host made the drawing.
  EXPECT_EQ(linesStartingWith(run.out, "model 2: type 4 name PLATE_DRW").size(), 1u) << run.out;
  EXPECT_EQ(linesStartingWith(run.out, "window "), std::vector<std::string>{"1 (current): plate"});
  EXPECT_EQ(linesStartingWith(run.out, "working directory: "),
            std::vector<std::string>{workingDirectory});
  EXPECT_EQ(
      linesStartingWith(run.out, "drawing creation "),
      std::vector<std::string>{"PLATE_DRW: template a3_three_views, solid plate.PRT, "
                               "working directory " +
                               windowsForm((vextest::stageDir() / "templates").lexically_normal()) +
                               "\\, status 0"});
  EXPECT_EQ(messages(run, "IDS_PM_PROF_FILE_EXPORT_SUCCEEDED").size(), 1u) << run.out;
}

struct Road {
  const char* name;
  std::vector<std::string> names;  // typed by the user
  const char* templateFile;        // of the stage, or "bad.drw" of the folder; "" unset
  const char* inject;              // VEXTRA_INJECT, or ""
  bool openDrawing;                // plate.drw (the drawing "plate") in session first
  const char* message;             // the one message besides the prompt, or ""
  const char* sleeps;
  bool published;
  int exitCode;  // cadhost's: 73 where the command showed an error
};
void PrintTo(const Road& c, std::ostream* os) {
  *os << c.name;
}

class DrawingConversionRoads : public DrawingConversionInHost,
                               public testing::WithParamInterface<Road> {};

TEST_P(DrawingConversionRoads, TellWhatHappenedAndLeaveTheUsersWindow) {
  const Road& r = GetParam();
  vextest::writeFile(dir() / "bad.drw",
                     "{\"type\": \"drawing\", \"template\": true, \"sheets\": 3}");
  std::string templatePath;
  if (std::string(r.templateFile) == "bad.drw")
    templatePath = windowsForm(dir() / "bad.drw");
  else if (*r.templateFile)
    templatePath = stageTemplate(r.templateFile);
  std::map<std::string, std::string> env;
  if (*r.inject) env["VEXTRA_INJECT"] = r.inject;
  std::vector<std::string> before;
  if (r.openDrawing) before = {"--open", "plate.drw"};
  HostRun run = convert(r.names, templatePath, before, env);
  ASSERT_EQ(run.exitCode, r.exitCode) << run.err;
  // A screenless host tells on standard error what its message area was left showing.
  if (*r.message && !r.published) {
    EXPECT_NE(run.err.find(std::string("cadhost: the message area shows: ") + r.message),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(sleeps(), r.sleeps);
  EXPECT_EQ(fs::exists(seen()), r.published);
  EXPECT_EQ(messages(run, "IDS_PM_PROF_FILE_EXPORT_SUCCEEDED").size(), r.published ? 1u : 0u);
  if (*r.message) {
    std::vector<std::string> told;
    for (const char* key : {"IDS_PM_DRAWING_ERROR_MSG", "IDS_PM_DRAWING_FILE_ALREADY_EXIST"})
      for (const std::string& text : messages(run, key)) told.push_back(text);
    EXPECT_EQ(told, std::vector<std::string>{r.message}) << run.out;
  } else {
    EXPECT_TRUE(messages(run, "IDS_PM_DRAWING_ERROR_MSG").empty()) << run.out;
  }
  // The plate's window (opened last) is current and open. A drawing window the command could
  // not find stays, as the host opened it; no other is left.
  std::vector<std::string> windows = linesStartingWith(run.out, "window ");
  const size_t plateWindow = r.openDrawing ? 2 : 1;
  ASSERT_GE(windows.size(), plateWindow) << run.out;
  EXPECT_EQ(windows[plateWindow - 1], std::to_string(plateWindow) + " (current): plate");
  EXPECT_EQ(windows.size(), plateWindow + (*r.inject ? 1 : 0)) << run.out;
}

const char* kExists =
    "A drawing of that name exists already. Enter another name for the Vextra drawing.";
const char* kPlateNotCreated =
    "The drawing plate could not be created from the template the host option template_drawing "
    "names.";
const char* kNamedNotCreated =
    "The drawing PLATE_DRW could not be created from the template the host option "
    "template_drawing names.";

INSTANTIATE_TEST_SUITE_P(
    Table, DrawingConversionRoads,
    testing::Values(
        Road{"TakenThenNewName",
             {"PLATE", "PLATE_DRW"},
             "a4_one_view.drw",
             "",
             true,
             kExists,
             "Sleep 3000\n",
             true,
             0},
        Road{"NoName", {}, "a4_one_view.drw", "", false, "", "", false, 0},
        Road{"UnsetTemplate", {"PLATE_DRW"}, "", "", false, kPlateNotCreated, "", false, 73},
        Road{"MissingTemplate",
             {"PLATE_DRW"},
             "a5_none.drw",
             "",
             false,
             kNamedNotCreated,
             "",
             false,
             73},
        Road{"MalformedTemplate",
             {"PLATE_DRW"},
             "bad.drw",
             "",
             false,
             kNamedNotCreated,
             "",
             false,
             73},
        Road{"NoDrawingWindow",
             {"PLATE_DRW"},
             "a4_one_view.drw",
             "ProMdlWindowGet:1:-1",
             false,
             kNamedNotCreated,
             "",
             false,
             73}),
    [](const testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// The menu does not offer the command on a drawing; run anyway (the mode says part), it changes
// nothing and tells nothing.
TEST_F(DrawingConversionInHost, ADrawingCurrentChangesNothing) {
  vextest::writeFile(dir() / "names.txt", "show message_input\nanswer NEVER\n");
  std::vector<std::string> common{
      "--ui-script", (dir() / "names.txt").string(),
      "--option",    "template_drawing=" + stageTemplate("a4_one_view.drw"),
      "--open",      "plate.drw",
      "--summary",   "--messages"};
  std::vector<std::string> offered = common;
  offered.insert(offered.end(), {"--command", "IDS_PM_VEXTRA_3DTO2D"});
  EXPECT_EQ(folder_->run(offered).exitCode, 69);  // unavailable
  std::vector<std::string> anyway = offered;
  anyway.insert(anyway.end(), {"--mode", "2"});
  HostRun run = folder_->run(anyway);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(linesStartingWith(run.out, "message ").empty()) << run.out;
  EXPECT_TRUE(linesStartingWith(run.out, "drawing creation ").empty());
  EXPECT_EQ(linesStartingWith(run.out, "window "), std::vector<std::string>{"1 (current): plate"});
  EXPECT_NE(run.err.find("UI script"), std::string::npos) << run.err;  // the name never asked
}

}  // namespace
