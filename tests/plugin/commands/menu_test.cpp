// The Vextra menu as the host sees it after an interactive start: its place on the menu bar,
// the buttons in order with their help keys, icons and priorities, the help cascade, the access
// filters in every host mode, and the start's steps that fail or throw.
#include <ProToolkitDll.h>
#include <gtest/gtest.h>
#include <host/Session.h>
#include <vex_control.h>
#include <vexcore/Logger.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Menus.h"
#include "SmallCommands.h"
#include "vex_test_support.h"

namespace {

using vexhost::MenuItem;
using vexhost::Session;

// Keeps only the names, so a whole menu is compared with one EXPECT_EQ against a vector literal,
// and a mismatch prints both lists.
std::vector<std::string> names(const std::vector<MenuItem>& items) {
  std::vector<std::string> out;
  for (const MenuItem& item : items) out.push_back(item.name);
  return out;
}

// Passes only the program name and a terminating null, as main's argv would be, so no headless
// switch is seen and the menu is built.
int startInteractive() {
  char host[] = "cadhost";
  char* argv[] = {host, nullptr};
  return user_initialize(1, argv, "28", "M040", nullptr);
}

// A headless start whose publish asks for a model that does not exist.
int startHeadlessWithoutModel(const char* batchSwitch = "+batchvdrw") {
  // These are writable arrays because user_initialize takes char*; batch.data() gives a writable
  // buffer for the caller's switch text.
  char host[] = "cadhost";
  std::string batch = batchSwitch;
  char input[] = "+input=Z:\\nowhere\\box.prt";
  char output[] = "+output=Z:\\nowhere\\box";
  // There is no terminating null here; argc of 4 alone bounds the scan.
  char* argv[] = {host, batch.data(), input, output};
  return user_initialize(4, argv, "28", "M040", nullptr);
}

class VextraMenu : public testing::Test {
 protected:
  // Each test starts from an empty session with no injected failures, and the session is pointed
  // at the staged plug-in library and text folder before any start.
  void SetUp() override {
    Session::instance().reset();
    vexctl::clearInjections();
    Session::instance().setPlugin((vextest::stageDir() / "vexcad.dll").string(),
                                  (vextest::stageDir() / "text").string());
  }
  // Clearing injections again means a failure left unspent by one test cannot fire in the next
  // one.
  void TearDown() override {
    vexctl::clearInjections();
    Session::instance().reset();
  }
  // Finds a menu or button by name in the host's command table; it returns nullptr when the name
  // is absent, which the headless tests use to show that no menu was built.
  static const MenuItem* find(const std::string& name) {
    return Session::instance().commands().findItem(name);
  }
  // A part shown in the current window: the current model of the access filters.
  static void showPartInAWindow() {
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // session keeps the model, so raw stays usable for createWindow.
    Session& session = Session::instance();
    auto model = std::make_unique<vexhost::Model>(PRO_MDL_PART, L"box");
    vexhost::Model* raw = model.get();
    session.addModel(std::move(model));
    session.setCurrentWindow(session.createWindow(L"box", raw));
  }
  // Matches a substring in any logger record. Tests that check the log clear it first, so a line
  // left by an earlier step cannot match.
  static bool logged(const std::string& text) {
    for (const Logger::Record& record : Logger::records())
      if (record.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(VextraMenu, StandsAfterUtilitiesWithFiveButtonsAndTheHelpCascade) {
  ASSERT_EQ(startInteractive(), 0);
  std::vector<std::string> bar = names(Session::instance().commands().menuBar());
  auto utilities = std::find(bar.begin(), bar.end(), "Utilities");
  ASSERT_NE(utilities, bar.end());
  // Without this check, Utilities at the end of the bar would make the dereference below read past
  // the end.
  ASSERT_NE(utilities + 1, bar.end());
  EXPECT_EQ(*(utilities + 1), "pm_menu");

  const MenuItem* menu = find("pm_menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->labelKey, "IDS_PM_VEXTRA");
  // Five buttons, then the help cascade "pm_SubMenu" as the last entry.
  EXPECT_EQ(names(menu->items),
            (std::vector<std::string>{"IDS_PM_VEXTRA_PUBLISH", "IDS_PM_VEXTRA_SAVE",
                                      "IDS_PM_VEXTRA_OPTIONS", "IDS_PM_VEXTRA_BATCH",
                                      "IDS_PM_VEXTRA_3DTO2D", "pm_SubMenu"}));
  const MenuItem* help = find("pm_SubMenu");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->labelKey, "IDS_PM_VEXTRA_HELP_SUB_MENU");
  EXPECT_EQ(names(help->items),
            (std::vector<std::string>{"IDS_PM_VEXTRA_HELP", "IDS_PM_VEXTRA_VIEWER_HELP",
                                      "IDS_PM_VEXTRA_ABOUT", "IDS_PM_VEXTRA_CHECKUPDATE"}));
}

// Expected values for one command; the label is also its command name and the base of its help
// key.
struct ButtonCase {
  const char* label;
  const char* icon;
  int priority;
};

// Covers nine commands: the five buttons and the four rows of the help cascade. Each needs its
// label as its name and the label with "_HELP" appended as its help key, so IDS_PM_VEXTRA_SAVE
// gives IDS_PM_VEXTRA_SAVE_HELP. Each must also refuse non-active and accessory windows. Buttons
// have priority 2 and help rows priority 0.
TEST_F(VextraMenu, ButtonsCarryHelpKeysIconsAndPriorities) {
  ASSERT_EQ(startInteractive(), 0);
  const ButtonCase buttons[] = {
      {"IDS_PM_VEXTRA_PUBLISH", "vxpublish", 2},      {"IDS_PM_VEXTRA_SAVE", "vxsave", 2},
      {"IDS_PM_VEXTRA_OPTIONS", "vxoptions", 2},      {"IDS_PM_VEXTRA_BATCH", "vxbatchpublish", 2},
      {"IDS_PM_VEXTRA_3DTO2D", "vx_publishDrw", 2},   {"IDS_PM_VEXTRA_HELP", "vxhelp", 0},
      {"IDS_PM_VEXTRA_VIEWER_HELP", "vxhelp", 0},     {"IDS_PM_VEXTRA_ABOUT", "vxabout_large", 0},
      {"IDS_PM_VEXTRA_CHECKUPDATE", "vxchkupdate", 0}};
  for (const ButtonCase& b : buttons) {
    const MenuItem* item = find(b.label);
    ASSERT_NE(item, nullptr) << b.label;
    EXPECT_EQ(item->labelKey, b.label);
    EXPECT_EQ(item->helpKey, std::string(b.label) + "_HELP");
    EXPECT_EQ(item->messageFile, "pm_messages.txt");
    ASSERT_NE(item->command, nullptr) << b.label;
    EXPECT_EQ(item->command->name, b.label);
    EXPECT_EQ(item->command->icon, b.icon);
    EXPECT_EQ(item->command->priority, b.priority);
    EXPECT_FALSE(item->command->allowNonActiveWindow);
    EXPECT_FALSE(item->command->allowAccessoryWindow);
  }
  // Exactly one ribbon definition file is loaded by the start.
  EXPECT_EQ(Session::instance().commands().ribbonFiles,
            (std::vector<std::string>{"VextraMenu.rbn"}));
}

// With Utilities removed before the start, the menu falls back to the place after Help. The
// check-update row shows that the help cascade is still built.
TEST_F(VextraMenu, WithoutUtilitiesStandsAfterHelp) {
  Session::instance().commands().removeMenu("Utilities");
  ASSERT_EQ(startInteractive(), 0);
  std::vector<std::string> bar = names(Session::instance().commands().menuBar());
  auto help = std::find(bar.begin(), bar.end(), "Help");
  ASSERT_NE(help, bar.end());
  ASSERT_NE(help + 1, bar.end());
  EXPECT_EQ(*(help + 1), "pm_menu");
  EXPECT_NE(find("IDS_PM_VEXTRA_CHECKUPDATE"), nullptr);
}

TEST_F(VextraMenu, IconsComeOnlyFromTheButtonsOwnMenuTable) {
  // Before the start: "pm_menu" is missing, so the button is refused, the command stays.
  EXPECT_FALSE(add_button(Access_ALL, Help_VXviewer, "IDS_PM_VEXTRA_ABOUT"));
  // The command is found even though its button was refused, so registering a command and placing
  // its button succeed or fail separately.
  const uiCmdCmdItem* about = Session::instance().commands().findCommand("IDS_PM_VEXTRA_ABOUT");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->icon, "");  // a row of the help cascade, not of "pm_menu"

  // Without this reset, the start would meet the ABOUT command already registered above, and the
  // host refuses a second command of that name.
  Session::instance().reset();
  ASSERT_EQ(startInteractive(), 0);
  // After a start, pm_menu exists, so a button with a new label is accepted; its label is in no
  // menu table, so it gets no icon.
  EXPECT_TRUE(add_button(Access_ALL, Help_VXviewer, "IDS_PM_EXTRA"));
  EXPECT_EQ(Session::instance().commands().findCommand("IDS_PM_EXTRA")->icon, "");
  // The host refuses a second command of the same name.
  EXPECT_FALSE(add_sub_button(Access_ALL, Help_VXviewer, "IDS_PM_VEXTRA_HELP"));
}

// A std::exception thrown from adding the menu bar entry makes the start return -1. The last
// message shown to the user uses the export-exception key.
TEST_F(VextraMenu, FailureOfTheStartShowsTheExceptionMessage) {
  vexctl::injectThrow("ProMenubarMenuAdd", 1, vexctl::ThrowKind::StdException, "menu bar gone");
  EXPECT_EQ(startInteractive(), -1);
  const auto& log = Session::instance().messages().log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().key, "IDS_PM_FILE_EXPORT_EXCEPTION");
}

// The switch is given in capitals and is still recognised. The start returns the publish's status,
// asks the host to end, and builds no menu.
TEST_F(VextraMenu, HeadlessStartEndsTheHostWithoutMenu) {
  // There is no such model: the publish reports failure (1).
  EXPECT_EQ(startHeadlessWithoutModel("+BATCHVDRW"), 1);
  EXPECT_TRUE(Session::instance().endRequested());
  EXPECT_EQ(find("pm_menu"), nullptr);
}

// A C string thrown from loading the model does not escape the start. The start still returns 1
// and still asks the host to end.
TEST_F(VextraMenu, HeadlessStartEndsTheHostEvenWhenThePublishThrows) {
  vexctl::injectThrow("ProMdlLoad", 1, vexctl::ThrowKind::CString, "no model");
  EXPECT_EQ(startHeadlessWithoutModel(), 1);
  EXPECT_TRUE(Session::instance().endRequested());
}

// Showing the failure message throws as well. That second exception is contained too: the first
// failure's text is logged with "(not passed on)", and the start still returns -1.
TEST_F(VextraMenu, InteractiveStartWhoseFailureMessageThrowsStillReturnsMinusOne) {
  vexctl::injectThrow("ProMenubarMenuAdd", 1, vexctl::ThrowKind::CString, "no menu bar");
  vexctl::injectThrow("ProMessageDisplay", 0, vexctl::ThrowKind::StdException, "no area");
  Logger::clearRecords();
  EXPECT_EQ(startInteractive(), -1);
  EXPECT_TRUE(logged("user_initialize: no menu bar (not passed on)"));
}

// ---- Start steps that neither the menu nor a publish needs

struct StartStepCase {
  // The case's name, also used as the generated test name.
  const char* name;
  // The host call whose failure is injected.
  const char* call;
  int status;  // 0: the call throws
  // Used only when status is 0; a nonzero status makes the call return that status instead.
  vexctl::ThrowKind kind;
  // A substring that the log must contain after the start.
  const char* logLine;
};

void PrintTo(const StartStepCase& c, std::ostream* os) {
  *os << c.name;
}

// Reuses VextraMenu's setup and teardown, so each case runs on a fresh session.
class StartStepFailure : public VextraMenu, public testing::WithParamInterface<StartStepCase> {
 protected:
  // The log is cleared before injecting, so only lines from this test's start can match.
  void inject() {
    const StartStepCase& c = GetParam();
    Logger::clearRecords();
    if (c.status != 0)
      vexctl::injectFailure(c.call, 1, c.status);
    else
      vexctl::injectThrow(c.call, 1, c.kind, "start step gone");
  }
};

// A refused or throwing ribbon load or class-library start is logged, and the start still returns
// 0 with the menu built and the host left running.
TEST_P(StartStepFailure, InteractiveStartGoesOnWithTheMenuAndLogsIt) {
  inject();
  EXPECT_EQ(startInteractive(), 0);
  EXPECT_NE(find("pm_menu"), nullptr);
  EXPECT_TRUE(logged(GetParam().logLine));
  EXPECT_FALSE(Session::instance().endRequested());
}

// In a headless start the same failure does not reach the publish. The result 1 comes from the
// missing model, and the absence of the exception line shows that the step's throw was contained
// before the publish.
TEST_P(StartStepFailure, HeadlessStartStillPublishesAndEndsTheHost) {
  inject();
  // The publish itself runs and fails on the missing model, not on the start step.
  EXPECT_EQ(startHeadlessWithoutModel(), 1);
  EXPECT_TRUE(logged(GetParam().logLine));
  EXPECT_FALSE(logged("an exception stopped the publish"));
  EXPECT_TRUE(Session::instance().endRequested());
}

// Each of the two calls is tried with a refusal status of -1 and with both throw kinds. A refusal
// logs "failed; the start goes on"; a throw of either kind logs the call name followed by the
// thrown text.
INSTANTIATE_TEST_SUITE_P(
    Calls, StartStepFailure,
    testing::Values(
        StartStepCase{"RibbonRefused", "ProRibbonDefinitionfileLoad", -1,
                      vexctl::ThrowKind::CString,
                      "user_initialize: ProRibbonDefinitionfileLoad failed; the start goes on"},
        StartStepCase{"RibbonThrowsText", "ProRibbonDefinitionfileLoad", 0,
                      vexctl::ThrowKind::CString,
                      "user_initialize: ProRibbonDefinitionfileLoad: start step gone"},
        StartStepCase{"RibbonThrowsException", "ProRibbonDefinitionfileLoad", 0,
                      vexctl::ThrowKind::StdException,
                      "user_initialize: ProRibbonDefinitionfileLoad: start step gone"},
        StartStepCase{"ClassLibraryRefused", "AfxWinInit", -1, vexctl::ThrowKind::CString,
                      "user_initialize: AfxWinInit failed; the start goes on"},
        StartStepCase{"ClassLibraryThrowsText", "AfxWinInit", 0, vexctl::ThrowKind::CString,
                      "user_initialize: AfxWinInit: start step gone"},
        StartStepCase{"ClassLibraryThrowsException", "AfxWinInit", 0,
                      vexctl::ThrowKind::StdException,
                      "user_initialize: AfxWinInit: start step gone"}),
    [](const testing::TestParamInfo<StartStepCase>& info) { return std::string(info.param.name); });

// ---- Access filters in each host mode

struct AccessCase {
  const char* name;
  // Whether a part is shown in the current window before the filters are asked.
  bool model;
  // Raw mode value passed to setModeOverride; the case name gives the mode it stands for.
  int mode;
  int publishSave;  // Access_PRT_ASM_DRW
  int toDrawing;    // Access_PRT_ASM
};

void PrintTo(const AccessCase& c, std::ostream* os) {
  *os << c.name;
}

class AccessByMode : public VextraMenu, public testing::WithParamInterface<AccessCase> {};

// The start registers the commands. Then a part may be shown and the mode is forced, and the
// host's own accessState is asked for each command, so the check goes through each command's
// registered filter.
TEST_P(AccessByMode, CommandsAreOfferedAsTheModeAllows) {
  const AccessCase& c = GetParam();
  ASSERT_EQ(startInteractive(), 0);
  Session& session = Session::instance();
  if (c.model) {
    showPartInAWindow();
  }
  // The mode is forced in the NoModel case too. There, mode 2 (the Part row's value) still yields
  // off, so the absence of a current model alone turns publishing off.
  session.setModeOverride(c.mode);
  auto state = [&](const char* command) {
    return session.commands().accessState(session.commands().findCommand(command));
  };
  EXPECT_EQ(state("IDS_PM_VEXTRA_PUBLISH"), c.publishSave);
  EXPECT_EQ(state("IDS_PM_VEXTRA_SAVE"), c.publishSave);
  EXPECT_EQ(state("IDS_PM_VEXTRA_3DTO2D"), c.toDrawing);
  // These six commands stay available in every row of the table, with or without a model.
  for (const char* always :
       {"IDS_PM_VEXTRA_OPTIONS", "IDS_PM_VEXTRA_BATCH", "IDS_PM_VEXTRA_HELP",
        "IDS_PM_VEXTRA_VIEWER_HELP", "IDS_PM_VEXTRA_ABOUT", "IDS_PM_VEXTRA_CHECKUPDATE"}) {
    EXPECT_EQ(state(always), ACCESS_AVAILABLE) << always;
  }
}

// Short names keep the table rows aligned.
constexpr int kOn = ACCESS_AVAILABLE;
constexpr int kOff = ACCESS_UNAVAILABLE;

// Drawing (6) allows publish and save but not 3D to 2D. Layout (4), Format (7) and the unlisted
// value 22 allow neither. Modes 1, 2, 3, 5, 8, 16, 19, 20 and 21 allow all three.
INSTANTIATE_TEST_SUITE_P(
    Modes, AccessByMode,
    testing::Values(
        AccessCase{"NoModel", false, 2, kOff, kOff}, AccessCase{"Sketch", true, 1, kOn, kOn},
        AccessCase{"Part", true, 2, kOn, kOn}, AccessCase{"Manufacture", true, 3, kOn, kOn},
        AccessCase{"Layout", true, 4, kOff, kOff}, AccessCase{"Assembly", true, 5, kOn, kOn},
        AccessCase{"Drawing", true, 6, kOn, kOff}, AccessCase{"Format", true, 7, kOff, kOff},
        AccessCase{"Report", true, 8, kOn, kOn}, AccessCase{"Diagram", true, 16, kOn, kOn},
        AccessCase{"Mold", true, 19, kOn, kOn}, AccessCase{"Harness", true, 20, kOn, kOn},
        AccessCase{"CeSolid", true, 21, kOn, kOn}, AccessCase{"Other", true, 22, kOff, kOff}),
    [](const testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

// Even with a part shown, a failing current-model call makes both model filters unavailable, while
// Access_ALL stays available. The filters are called directly with 0.
TEST_F(VextraMenu, FailingCurrentModelCallMakesPublishingUnavailable) {
  ASSERT_EQ(startInteractive(), 0);
  showPartInAWindow();
  vexctl::injectFailure("ProMdlCurrentGet", 0, PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(Access_PRT_ASM_DRW(0), ACCESS_UNAVAILABLE);
  EXPECT_EQ(Access_PRT_ASM(0), ACCESS_UNAVAILABLE);
  EXPECT_EQ(Access_ALL(0), ACCESS_AVAILABLE);
}

// ---- Access filters when the host throws: the host asks from its own loop, so nothing may
// leave the filter; the command is unavailable and the log says why.

struct AccessThrowCase {
  const char* name;
  // The host call made to throw "host gone".
  const char* call;
  vexctl::ThrowKind kind;
  // The filter under test, called directly and also found through its command.
  uiCmdAccessFn filter;
  // The filter's name as it begins the expected log line.
  const char* filterName;
};

void PrintTo(const AccessThrowCase& c, std::ostream* os) {
  *os << c.name;
}

class AccessWhenTheHostThrows : public VextraMenu,
                                public testing::WithParamInterface<AccessThrowCase> {};

// The filter must catch the throw, return unavailable, and log its own name, the thrown text and
// "(not passed on)".
TEST_P(AccessWhenTheHostThrows, IsUnavailableAndLogged) {
  const AccessThrowCase& c = GetParam();
  ASSERT_EQ(startInteractive(), 0);
  Session& session = Session::instance();
  showPartInAWindow();
  Logger::clearRecords();
  vexctl::injectThrow(c.call, 0, c.kind, "host gone");
  EXPECT_EQ(c.filter(0), ACCESS_UNAVAILABLE);
  EXPECT_TRUE(logged(std::string(c.filterName) + ": host gone (not passed on)"));
  // Through the host's own question too, as a menu redraw asks it.
  std::string command = c.filter == Access_PRT_ASM ? "IDS_PM_VEXTRA_3DTO2D" : "IDS_PM_VEXTRA_SAVE";
  EXPECT_EQ(session.commands().accessState(session.commands().findCommand(command)),
            ACCESS_UNAVAILABLE);
}

using vexctl::ThrowKind;

// Covers both calls and both throw kinds for the publish filter, and two of those four pairs for
// the 3D-to-2D filter.
INSTANTIATE_TEST_SUITE_P(
    Throws, AccessWhenTheHostThrows,
    testing::Values(
        AccessThrowCase{"CurrentModelTextPublish", "ProMdlCurrentGet", ThrowKind::CString,
                        Access_PRT_ASM_DRW, "Access_PRT_ASM_DRW"},
        AccessThrowCase{"CurrentModelStdPublish", "ProMdlCurrentGet", ThrowKind::StdException,
                        Access_PRT_ASM_DRW, "Access_PRT_ASM_DRW"},
        AccessThrowCase{"ModeTextPublish", "ProModeCurrentGet", ThrowKind::CString,
                        Access_PRT_ASM_DRW, "Access_PRT_ASM_DRW"},
        AccessThrowCase{"ModeStdPublish", "ProModeCurrentGet", ThrowKind::StdException,
                        Access_PRT_ASM_DRW, "Access_PRT_ASM_DRW"},
        AccessThrowCase{"CurrentModelTextToDrawing", "ProMdlCurrentGet", ThrowKind::CString,
                        Access_PRT_ASM, "Access_PRT_ASM"},
        AccessThrowCase{"ModeStdToDrawing", "ProModeCurrentGet", ThrowKind::StdException,
                        Access_PRT_ASM, "Access_PRT_ASM"}),
    [](const testing::TestParamInfo<AccessThrowCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
