// What each road of a publish gives back, through the staged host: the headless start, the
// J-Link task, the menu's Publish, the Save dialog and the batch dialog, each in one situation: a
// clean publish, an element left out (a texture, a part's body, the stamp image), an option text
// the reader does not take as written, a thrown exception. One row per situation and road: the
// value the road's caller gets, a piece of what its user is told where they look (standard error
// without a user, the message area with one), and the file written whole, written with what was
// left out named, or not written.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::linesStartingWith;
using e2e::windowsForm;

enum Road { kHeadless, kJlink, kMenu, kSave, kBatch, kRoads };
const char* const kRoadNames[kRoads] = {"Headless", "Jlink", "Menu", "Save", "Batch"};

enum class File { kWhole, kLeftOutNamed, kNone };
enum class StampImage { kNone, kMissing, kNotAnImage };

// One road's answer to a situation.
struct Cell {
  // The exit code of the host; the job's result on the batch road.
  int returned;
  File file;
};

// A situation, what the user is told of it (a piece; empty: nothing read otherwise than
// written, nothing left out) and each road's answer (none where the situation cannot arise).
struct Situation {
  const char* name;
  const char* model;
  const char* injection;
  bool brokenTexture;  // the crate's planks image is no image
  StampImage stamp;
  std::vector<std::string> headlessOptions;
  std::vector<std::string> jlinkOptions;  // Name=value
  const char* said;                       // on standard error (headless, J-Link)
  const char* shown;                      // in the message area (menu, Save, batch)
  const char* logged;                     // in the log, on every road; empty: not looked for
  std::optional<Cell> cells[kRoads];
};

constexpr Cell kWhole{0, File::kWhole};
constexpr Cell kLeftOut{0, File::kLeftOutNamed};

const std::vector<Situation>& situations() {
  // clang-format off
  static const std::vector<Situation> table = {
      // The user's stamp flag is on without an image chosen: no stamp was asked for.
      {"Clean", "plate.prt", "", false, StampImage::kNone,
       {"+tessellation=50"}, {"tessellation=+tessellation=50"},
       "", "", "",
       {kWhole, kWhole, kWhole, kWhole, kWhole}},
      {"TextureLeftOut", "crate.prt", "", true, StampImage::kNone, {}, {},
       "Vextra: The texture planks.png was left out",
       "IDS_PM_TEXTURE_LEFT_OUT: The texture planks.png was left out",
       "planks.png is not taken",
       {kLeftOut, kLeftOut, kLeftOut, kLeftOut, kLeftOut}},
      // A part's own body is all of it: a part whose body is not made is not published. In an
      // assembly the part's body is left out and the rest written.
      {"PartBodyLeftOut", "mount.asm", "VXScene::createBody:1:-1", false, StampImage::kNone, {}, {},
       "Vextra: Left out of the file: the geometry of plate",
       "IDS_PM_CONTENT_LEFT_OUT: Left out of the file: the geometry of plate",
       "left out of the scene: the geometry of plate",
       {kLeftOut, kLeftOut, kLeftOut, kLeftOut, kLeftOut}},
      // Option texts are typed on the two roads without a user only; the others take their
      // options from dialogs.
      {"UnknownOption", "plate.prt", "", false, StampImage::kNone,
       {"+Masss"}, {"Masss=+Mass"},
       "Masss is no option; did you mean ", "", "Masss is no option; did you mean ",
       {kWhole, kWhole}},
      {"BadNumber", "plate.prt", "", false, StampImage::kNone,
       {"+tessellation=abc"}, {"tessellation=+tessellation=abc"},
       "'abc' is no whole number; quality 25 used", "", "'abc' is no whole number",
       {kWhole, kWhole}},
      {"StampImageMissing", "plate.prt", "", false, StampImage::kMissing, {}, {},
       "Vextra: Left out of the file: the stamp image logo.png",
       "IDS_PM_CONTENT_LEFT_OUT: Left out of the file: the stamp image logo.png",
       "left out of the scene: the stamp image logo.png",
       {kLeftOut, kLeftOut, kLeftOut, kLeftOut, kLeftOut}},
      {"StampImageNoImage", "plate.prt", "", false, StampImage::kNotAnImage, {}, {},
       "Vextra: Left out of the file: the stamp image logo.png",
       "IDS_PM_CONTENT_LEFT_OUT: Left out of the file: the stamp image logo.png",
       "left out of the scene: the stamp image logo.png",
       {kLeftOut, kLeftOut, kLeftOut, kLeftOut, kLeftOut}},
      // Every road tessellates the part. The publish's own handlers show the failure, an error
      // that ends a host command with 73; the batch job counts as not published.
      {"Thrown", "plate.prt", "ProPartTessellate:1:throw", false, StampImage::kNone, {}, {},
       "an exception stopped the publish", "IDS_PM_FILE_EXPORT_FAILED", "",
       {Cell{1, File::kNone}, Cell{1, File::kNone}, Cell{73, File::kNone}, Cell{73, File::kNone},
        Cell{1, File::kNone}}},
  };
  // clang-format on
  return table;
}

struct RoadCase {
  const Situation* situation;
  Road road;
  Cell cell;
};

void PrintTo(const RoadCase& c, std::ostream* os) {
  *os << c.situation->name << " on " << kRoadNames[c.road];
}

std::vector<RoadCase> cells() {
  std::vector<RoadCase> all;
  for (const Situation& s : situations())
    for (int road = 0; road < kRoads; ++road)
      if (s.cells[road]) all.push_back({&s, Road(road), *s.cells[road]});
  return all;
}

// What a run gave: the value the caller gets, what the user is told, the file written (empty
// when the road names none).
struct Outcome {
  int returned = -1;
  std::string told;
  std::string log;
  fs::path file;
};

class RoadResult : public testing::TestWithParam<RoadCase> {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt", "crate.prt", "planks.png", "label.png",
                                      "mount.asm", "bracket_pair.asm", "bracket.prt", "datums.prt",
                                      "flange.prt", "shaft.prt"});
    fs::create_directories(dir() / "out");
    // The current configuration only, without a dialog; the stamp flag on, as it is until the
    // user changes it.
    ASSERT_TRUE(folder_->setUserOptions(
        {{"part_config_dialog_option", 1}, {"config_dialog_option", 1}, {"isStamp", 1}}));
  }
  const fs::path& dir() const { return folder_->dir(); }

  // The stamp image the user chose in the options.
  void chooseStampImage(const fs::path& image) const {
    vextest::ScopedEnv registry("VEXTRA_REGISTRY", folder_->registryFile().c_str());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vextra\\PROEOptions", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::string path = windowsForm(image);
    EXPECT_EQ(RegSetValueExA(key, "last_bmp_path", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(path.c_str()), DWORD(path.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  Outcome publish(const RoadCase& c) {
    const Situation& s = *c.situation;
    const std::string model = s.model;
    const std::string tag = model.substr(model.size() - 3) == "asm" ? ".vASM" : ".vPRT";
    const fs::path logo = dir() / "logo.png";
    if (s.stamp == StampImage::kNotAnImage) vextest::writeFile(logo, "no image");
    if (s.brokenTexture) vextest::writeFile(dir() / "planks.png", "no image");

    std::map<std::string, std::string> env;
    if (*s.injection) env["VEXTRA_INJECT"] = s.injection;
    std::vector<std::string> args;
    if (s.brokenTexture) args = {"--option", "texture=yes"};
    auto add = [&args](std::vector<std::string> more) {
      args.insert(args.end(), more.begin(), more.end());
    };
    bool stamp = s.stamp != StampImage::kNone;
    Outcome outcome;
    switch (c.road) {
      case kHeadless:
        add({"+batchvdrw", "+input=" + model, "+output=out/model"});
        add(s.headlessOptions);
        if (stamp) add({"+Stamp", "+stampfile=logo.png"});
        outcome.file = dir() / "out" / ("model" + tag);
        break;
      case kJlink:
        add({"--task", "saveVextrafromJlink", "--task-arg", "inputFile=" + (dir() / model).string(),
             "--task-arg", "outputFile=" + (dir() / "out" / "model").string()});
        for (const std::string& option : s.jlinkOptions) add({"--task-arg", option});
        if (stamp)
          add({"--task-arg", "Stamp=+Stamp", "--task-arg",
               "stampfile=+stampfile=" + windowsForm(logo)});
        outcome.file = dir() / "out" / ("model" + tag);
        break;
      case kMenu:
        if (stamp) chooseStampImage(logo);
        outcome.file = dir() / ("seen" + tag);
        env["VEXTRA_VIEWER"] = PUBLISH_TEST_VIEWER;
        env["VEXTRA_TEST_VIEWER_COPY"] = outcome.file.string();
        add({"--open", model, "--command", "IDS_PM_VEXTRA_PUBLISH", "--messages"});
        break;
      case kSave:
        if (stamp) chooseStampImage(logo);
        outcome.file = dir() / "out" / ("model" + tag);
        vextest::writeFile(dir() / "script.txt", "show pm_dlg_save_prof\nset inpFilename " +
                                                     windowsForm(outcome.file) + "\npress btnOK\n");
        add({"--ui-script", "script.txt", "--open", model, "--command", "IDS_PM_VEXTRA_SAVE",
             "--messages"});
        break;
      case kBatch: {
        std::string script = "show StartBatchDlg\nset folder " + (dir() / "out").string() +
                             "\nset file " + (dir() / model).string() + "\n";
        if (stamp) script += "set stamp 1\nset stampFile " + windowsForm(logo) + "\n";
        vextest::writeFile(dir() / "script.txt", script + "press publish\nclose\n");
        add({"--ui-script", "script.txt", "--command", "IDS_PM_VEXTRA_BATCH", "--ui-record",
             "--messages"});
        outcome.file = dir() / "out" / (model + tag);
        break;
      }
      case kRoads:
        break;
    }
    HostRun run = folder_->run(args, env);
    bool watched = c.road != kHeadless && c.road != kJlink;
    outcome.returned = run.exitCode;
    outcome.log = run.log;
    outcome.told = run.err;
    if (watched) {
      outcome.told.clear();
      for (const std::string& line : linesStartingWith(run.out, "message IDS_PM_"))
        outcome.told += "IDS_PM_" + line + "\n";
    }
    if (c.road == kBatch) {
      std::vector<std::string> jobs = linesStartingWith(run.out, "shown job ");
      EXPECT_EQ(jobs.size(), 1u) << run.out << run.err;
      size_t at = jobs.empty() ? std::string::npos : jobs[0].rfind(" result ");
      outcome.returned = at == std::string::npos ? -1 : std::stoi(jobs[0].substr(at + 8));
    }
    return outcome;
  }

  std::unique_ptr<e2e::HostFolder> folder_;
};

TEST_P(RoadResult, GivesTheRoadsValueNamesWhatWasLeftOutAndWritesTheFile) {
  const RoadCase& c = GetParam();
  Outcome got = publish(c);
  EXPECT_EQ(got.returned, c.cell.returned) << got.told;
  const char* told =
      c.road == kHeadless || c.road == kJlink ? c.situation->said : c.situation->shown;
  if (*told) {
    EXPECT_NE(got.told.find(told), std::string::npos) << got.told;
  } else {
    // Nothing read otherwise than written, nothing left out.
    for (const char* said : {"Vextra: ", "LEFT_OUT", "INCOMPLETE"})
      EXPECT_EQ(got.told.find(said), std::string::npos) << got.told;
  }
  EXPECT_NE(got.log.find(c.situation->logged), std::string::npos) << c.situation->logged;
  if (c.cell.file == File::kNone) {
    EXPECT_FALSE(fs::exists(got.file)) << got.file;
    return;
  }
  ASSERT_TRUE(fs::exists(got.file)) << got.told;
  EXPECT_FALSE(e2e::dumpedScene(got.file, dir() / "dump.json").is_null());
  // A file without all it should hold says so after naming what it left out.
  bool named = got.told.find("was written without") != std::string::npos;
  EXPECT_EQ(named, c.cell.file == File::kLeftOutNamed) << got.told;
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadResult, testing::ValuesIn(cells()),
                         [](const testing::TestParamInfo<RoadCase>& info) {
                           return std::string(info.param.situation->name) +
                                  kRoadNames[info.param.road];
                         });

}  // namespace
