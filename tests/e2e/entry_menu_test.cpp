// The plug-in in the staged host: the Vextra menu after "Utilities" (after "Help" without it),
// its buttons and help cascade, commands offered by the access filters, a headless start that
// ends the host without a menu, and start steps that fail or throw (logged; the start goes on).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_test_support.h"

namespace {

using e2e::HostFolder;
using e2e::HostRun;
using e2e::linesStartingWith;

const std::vector<std::string> kVextraMenu = {
    "menu pm_menu [IDS_PM_VEXTRA]",
    "  button IDS_PM_VEXTRA_PUBLISH [IDS_PM_VEXTRA_PUBLISH] help [IDS_PM_VEXTRA_PUBLISH_HELP] "
    "-> IDS_PM_VEXTRA_PUBLISH (icon vxpublish)",
    "  button IDS_PM_VEXTRA_SAVE [IDS_PM_VEXTRA_SAVE] help [IDS_PM_VEXTRA_SAVE_HELP] "
    "-> IDS_PM_VEXTRA_SAVE (icon vxsave)",
    "  button IDS_PM_VEXTRA_OPTIONS [IDS_PM_VEXTRA_OPTIONS] help [IDS_PM_VEXTRA_OPTIONS_HELP] "
    "-> IDS_PM_VEXTRA_OPTIONS (icon vxoptions)",
    "  button IDS_PM_VEXTRA_BATCH [IDS_PM_VEXTRA_BATCH] help [IDS_PM_VEXTRA_BATCH_HELP] "
    "-> IDS_PM_VEXTRA_BATCH (icon vxbatchpublish)",
    "  button IDS_PM_VEXTRA_3DTO2D [IDS_PM_VEXTRA_3DTO2D] help [IDS_PM_VEXTRA_3DTO2D_HELP] "
    "-> IDS_PM_VEXTRA_3DTO2D (icon vx_publishDrw)",
    "  menu pm_SubMenu [IDS_PM_VEXTRA_HELP_SUB_MENU]",
    "    button IDS_PM_VEXTRA_HELP [IDS_PM_VEXTRA_HELP] help [IDS_PM_VEXTRA_HELP_HELP] "
    "-> IDS_PM_VEXTRA_HELP (icon vxhelp)",
    "    button IDS_PM_VEXTRA_VIEWER_HELP [IDS_PM_VEXTRA_VIEWER_HELP] help "
    "[IDS_PM_VEXTRA_VIEWER_HELP_HELP] -> IDS_PM_VEXTRA_VIEWER_HELP (icon vxhelp)",
    "    button IDS_PM_VEXTRA_ABOUT [IDS_PM_VEXTRA_ABOUT] help [IDS_PM_VEXTRA_ABOUT_HELP] "
    "-> IDS_PM_VEXTRA_ABOUT (icon vxabout_large)",
    "    button IDS_PM_VEXTRA_CHECKUPDATE [IDS_PM_VEXTRA_CHECKUPDATE] help "
    "[IDS_PM_VEXTRA_CHECKUPDATE_HELP] -> IDS_PM_VEXTRA_CHECKUPDATE (icon vxchkupdate)",
};

// The menu-bar lines a run printed, with the texts the host found for the keys taken out
// (checked apart: every key of the Vextra menu must have a text).
std::vector<std::string> menuBar(const HostRun& run) {
  static const std::regex resolved(" \"[^\"]*\"\\]");
  std::vector<std::string> lines;
  for (const std::string& line : linesStartingWith(run.out, "menubar ")) {
    lines.push_back(std::regex_replace(line, resolved, "]"));
  }
  return lines;
}

// The Vextra menu's lines, when it follows the host menu `neighbour` directly.
std::vector<std::string> vextraMenuAfter(const std::vector<std::string>& bar,
                                         const std::string& neighbour) {
  std::string menuLine = "menu " + neighbour + " [" + neighbour + "]";
  auto at = std::find(bar.begin(), bar.end(), menuLine);
  if (at == bar.end()) return {};
  ++at;
  while (at != bar.end() && at->rfind("  ", 0) == 0) ++at;  // the neighbour's own items
  std::vector<std::string> block;
  for (size_t i = 0; at != bar.end() && i < kVextraMenu.size(); ++i, ++at) block.push_back(*at);
  return block;
}

TEST(EntryMenu, VextraMenuFollowsUtilities) {
  HostFolder folder("menu");
  HostRun run = folder.run({"--menus", "--summary"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(vextraMenuAfter(menuBar(run), "Utilities"), kVextraMenu) << run.out;
  EXPECT_NE(run.out.find("ribbon VextraMenu.rbn"), std::string::npos);
  // Titles, labels and help keys all have a text in the message file.
  EXPECT_EQ(run.out.find("\"?\"]"), std::string::npos) << run.out;
}

TEST(EntryMenu, WithoutUtilitiesTheMenuFollowsHelp) {
  HostFolder folder("menu-no-utilities");
  HostRun run = folder.run({"--remove-menu", "Utilities", "--menus"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(vextraMenuAfter(menuBar(run), "Help"), kVextraMenu) << run.out;
}

struct CommandCase {
  const char* command;
  int exitCode;  // 0 ran, 69 not available now
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.command;
}

class EntryCommandsWithoutModel : public testing::TestWithParam<CommandCase> {};

TEST_P(EntryCommandsWithoutModel, RunOnlyWhereTheAccessFilterAllows) {
  HostFolder folder(std::string("command-") + GetParam().command);
  HostRun run = folder.run({"--command", GetParam().command});
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    NoModel, EntryCommandsWithoutModel,
    testing::Values(CommandCase{"IDS_PM_VEXTRA_PUBLISH", 69}, CommandCase{"IDS_PM_VEXTRA_SAVE", 69},
                    CommandCase{"IDS_PM_VEXTRA_3DTO2D", 69},
                    CommandCase{"IDS_PM_VEXTRA_OPTIONS", 0}, CommandCase{"IDS_PM_VEXTRA_BATCH", 0},
                    CommandCase{"IDS_PM_VEXTRA_HELP", 0},
                    CommandCase{"IDS_PM_VEXTRA_VIEWER_HELP", 0},
                    CommandCase{"IDS_PM_VEXTRA_ABOUT", 0},
                    CommandCase{"IDS_PM_VEXTRA_CHECKUPDATE", 0}),
    [](const testing::TestParamInfo<CommandCase>& info) {
      return std::string(info.param.command).substr(std::string("IDS_PM_VEXTRA_").size());
    });

TEST(EntryMenu, HeadlessStartEndsTheHostWithoutAMenu) {
  HostFolder folder("headless");
  HostRun run = folder.run({"+BatchVDRW", "+input=missing.prt", "+output=out", "--summary",
                            "--command", "IDS_PM_VEXTRA_OPTIONS"});
  // The publish fails (result 1) and the host ends before any command runs.
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.out.find("end requested: yes"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("pm_menu"), std::string::npos) << run.out;
  EXPECT_NE(run.log.find("user_terminate"), std::string::npos);
}

// A start step neither the menu nor a publish needs (the ribbon's layout, the class library's
// handles) that fails or throws: logged, and the start goes on.
struct StartStepCase {
  const char* name;
  const char* injection;
  const char* logged;
};

void PrintTo(const StartStepCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryStartStepFailure : public testing::TestWithParam<StartStepCase> {};

TEST_P(EntryStartStepFailure, InteractiveStartKeepsTheMenu) {
  const StartStepCase& c = GetParam();
  HostFolder folder(std::string("start-step-menu-") + c.name);
  HostRun run = folder.run({"--menus"}, {{"VEXTRA_INJECT", c.injection}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(vextraMenuAfter(menuBar(run), "Utilities"), kVextraMenu) << run.out;
  EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
}

TEST_P(EntryStartStepFailure, HeadlessStartStillWritesTheFile) {
  const StartStepCase& c = GetParam();
  std::unique_ptr<HostFolder> folder = e2e::folderForThisTest({"plate.prt"});
  HostRun run = folder->run({"+batchvdrw", "+input=plate.prt", "+output=plate"},
                            {{"VEXTRA_INJECT", c.injection}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder->dir() / "plate.vPRT"));
  EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(
    Injected, EntryStartStepFailure,
    testing::Values(
        StartStepCase{"RibbonThrows", "ProRibbonDefinitionfileLoad:1:throw",
                      "user_initialize: ProRibbonDefinitionfileLoad: "},
        StartStepCase{"RibbonThrowsException", "ProRibbonDefinitionfileLoad:1:throw-std",
                      "user_initialize: ProRibbonDefinitionfileLoad: "},
        StartStepCase{"ClassLibraryThrows", "AfxWinInit:1:throw", "user_initialize: AfxWinInit: "},
        StartStepCase{"ClassLibraryRefused", "AfxWinInit:1:-1",
                      "user_initialize: AfxWinInit failed; the start goes on without it"}),
    [](const testing::TestParamInfo<StartStepCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class EntryCommandsWithPart : public testing::TestWithParam<const char*> {};

// An open part puts the host in part mode, where every command of the menu may run.
TEST_P(EntryCommandsWithPart, RunInPartMode) {
  HostFolder folder(std::string("part-") + GetParam());
  std::string part = (vextest::stageDir() / "examples" / "plate.prt").string();
  ASSERT_TRUE(std::filesystem::exists(part)) << "the example part is not staged";
  HostRun run = folder.run({"--open", part, "--command", GetParam()});
  // 3D to 2D runs and, without the host option template_drawing, shows that it made no drawing.
  EXPECT_EQ(run.exitCode, std::string(GetParam()) == "IDS_PM_VEXTRA_3DTO2D" ? 73 : 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Part, EntryCommandsWithPart,
                         testing::Values("IDS_PM_VEXTRA_PUBLISH", "IDS_PM_VEXTRA_SAVE",
                                         "IDS_PM_VEXTRA_3DTO2D", "IDS_PM_VEXTRA_OPTIONS"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(14);
                         });

}  // namespace

namespace {

struct ModeCase {
  int mode;
  int publishSave;  // access state of Publish and Save
  int toDrawing;    // access state of 3D to 2D
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode;
}

// The access state a --menus run printed for a command, or -100 when it printed none.
int accessOf(const HostRun& run, const std::string& command) {
  for (const std::string& line : linesStartingWith(run.out, "command " + command + " ")) {
    size_t at = line.find("access ");
    if (at != std::string::npos) return std::atoi(line.c_str() + at + 7);
  }
  return -100;
}

class EntryAccessByMode : public testing::TestWithParam<ModeCase> {};

TEST_P(EntryAccessByMode, CommandsAreOfferedAsTheModeAllows) {
  const ModeCase& c = GetParam();
  HostFolder folder("mode-" + std::to_string(c.mode));
  std::string part = (vextest::stageDir() / "examples" / "plate.prt").string();
  ASSERT_TRUE(std::filesystem::exists(part)) << "the example part is not staged";
  std::string mode = std::to_string(c.mode);
  HostRun run = folder.run({"--open", part, "--mode", mode, "--menus"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(accessOf(run, "IDS_PM_VEXTRA_PUBLISH"), c.publishSave) << run.out;
  EXPECT_EQ(accessOf(run, "IDS_PM_VEXTRA_SAVE"), c.publishSave);
  EXPECT_EQ(accessOf(run, "IDS_PM_VEXTRA_3DTO2D"), c.toDrawing);
  for (const char* always :
       {"IDS_PM_VEXTRA_OPTIONS", "IDS_PM_VEXTRA_BATCH", "IDS_PM_VEXTRA_HELP",
        "IDS_PM_VEXTRA_VIEWER_HELP", "IDS_PM_VEXTRA_ABOUT", "IDS_PM_VEXTRA_CHECKUPDATE"}) {
    EXPECT_EQ(accessOf(run, always), 3) << always;
  }
  // The host runs a command only when its filter offers it; run without the host option
  // template_drawing, 3D to 2D shows that it made no drawing (73).
  HostRun command =
      folder.run({"--open", part, "--mode", mode, "--command", "IDS_PM_VEXTRA_3DTO2D"});
  EXPECT_EQ(command.exitCode, c.toDrawing == 3 ? 73 : 69) << command.err;
}

INSTANTIATE_TEST_SUITE_P(Modes, EntryAccessByMode,
                         testing::Values(ModeCase{2, 3, 3}, ModeCase{5, 3, 3}, ModeCase{6, 3, 1},
                                         ModeCase{20, 3, 3}, ModeCase{4, 1, 1}, ModeCase{7, 1, 1}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                           return "Mode" + std::to_string(info.param.mode);
                         });

}  // namespace
