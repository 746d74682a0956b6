// Tests of the host UI: dialogs from resource files, component calls, and the UI script playing
// the user (set and fire, press, type and Enter, close, re-entrant showings, an empty queue).
#include <ProMessage.h>
#include <ProUICheckbutton.h>
#include <ProUIDialog.h>
#include <ProUIInputpanel.h>
#include <ProUILabel.h>
#include <ProUIOptionmenu.h>
#include <ProUIPushbutton.h>
#include <ProUIRadiogroup.h>
#include <ProUISlider.h>

#include "host_fixture.h"
#include "ui/DialogHost.h"

namespace {

using vexctl::UiEvent;
using vexctl::UiEventKind;

// Resource for pm_dlg_test, one component per line with its kind, name and attributes. Tests rely
// on these starting states: chkPreview on, the radio group on All, the slider at 50 within 0..100,
// btnLocked disabled and optUnits on mm.
const char kOptions[] =
    "# export options\n"
    "dialog pm_dlg_test title=\"Test options\"\n"
    "pushbutton btnOK text=OK\n"
    "pushbutton btnCancel text=Cancel\n"
    "pushbutton btnLocked enabled=0\n"
    "checkbutton chkPreview checked=1\n"
    "radiogroup radioGroupConfigOptions buttons=Current,All,showDialog selected=All\n"
    "slider sliderQuality min=0 max=100 value=50\n"
    "inputpanel txtPassword password=1 value=\"\"\n"
    "inputpanel txtPath value=\"C:\\\\out\"\n"
    "label lblVersion text=\"Version 8\"\n"
    "optionmenu optUnits items=mm,inch selected=mm\n";

// Holds only two buttons and is written under resource/, so dialog resources are also found in
// that subfolder.
const char kQuestion[] = "pushbutton btnYes\npushbutton btnNo\n";

// What the actions saw, in order.
std::vector<std::string> seen;

// Ends the showing with status 1; onExit2 below gives 2.
void onExit1(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, 1);
}
void onExit2(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, 2);
}

// Records the state after the click.
void onCheck(char* dialog, char* component, ProAppData) {
  ProBoolean state = PRO_B_FALSE;
  ProUICheckbuttonGetState(dialog, component, &state);
  seen.push_back(std::string("check ") + (state ? "on" : "off"));
}

// Records the first selected name, or "-" when none is selected; the array from SelectednamesGet
// is freed here.
void onRadio(char* dialog, char* component, ProAppData) {
  int count = 0;
  char** names = nullptr;
  ProUIRadiogroupSelectednamesGet(dialog, component, &count, &names);
  seen.push_back("radio " + std::string(count > 0 ? names[0] : "-"));
  ProStringarrayFree(names, count);
}

void onSlider(char* dialog, char* component, ProAppData) {
  int v = -1;
  ProUISliderIntegerGet(dialog, component, &v);
  seen.push_back("slider " + std::to_string(v));
}

// Records only the length of the typed text ("secret" gives "enter 6") and copies the text to the
// wstring given as app data by createTest.
void onEnter(char* dialog, char* component, ProAppData data) {
  wchar_t* text = nullptr;
  ProUIInputpanelValueGet(dialog, component, &text);
  seen.push_back("enter " + std::to_string(std::wstring(text).size()));
  *static_cast<std::wstring*>(data) = text;
}

// The close action is called with the dialog's name as the component, so this records "close
// pm_dlg_test"; the showing ends with status 2.
void onClose(char* dialog, char* component, ProAppData) {
  seen.push_back(std::string("close ") + component);
  ProUIDialogExit(dialog, 2);
}

// Asks a question from inside an action: a dialog within a dialog.
void onAsk(char* dialog, char*, ProAppData) {
  // Created, shown and destroyed inside the outer dialog's action. Destroying it lets the next
  // onAsk create the same name again, as a duplicate create is refused. Yes gives 1 and also ends
  // the outer dialog with 1, while No gives 2 and leaves the outer dialog open.
  ProUIDialogCreate("pm_dlg_question", "pm_dlg_question");
  ProUIPushbuttonActivateActionSet("pm_dlg_question", "btnYes", onExit1, nullptr);
  ProUIPushbuttonActivateActionSet("pm_dlg_question", "btnNo", onExit2, nullptr);
  int answer = 0;
  ProUIDialogActivate("pm_dlg_question", &answer);
  ProUIDialogDestroy("pm_dlg_question");
  seen.push_back("answer " + std::to_string(answer));
  if (answer == 1) ProUIDialogExit(dialog, 1);
}

class DialogsTest : public HostTest {
 protected:
  // The second resource goes into the resource subfolder, which is created first.
  void SetUp() override {
    HostTest::SetUp();
    seen.clear();
    writeText("pm_dlg_test.res", kOptions);
    std::filesystem::create_directories(textDir() / "resource");
    writeText("resource/pm_dlg_question.res", kQuestion);
  }
  // Creates the test dialog with its actions.
  void createTest(std::wstring* typed) {
    ASSERT_EQ(ProUIDialogCreate("pm_dlg_test", "pm_dlg_test"), PRO_TK_NO_ERROR);
    ProUIPushbuttonActivateActionSet("pm_dlg_test", "btnOK", onExit1, nullptr);
    ProUIPushbuttonActivateActionSet("pm_dlg_test", "btnCancel", onAsk, nullptr);
    ProUIPushbuttonActivateActionSet("pm_dlg_test", "btnLocked", onExit1, nullptr);
    ProUICheckbuttonActivateActionSet("pm_dlg_test", "chkPreview", onCheck, nullptr);
    ProUIRadiogroupSelectActionSet("pm_dlg_test", "radioGroupConfigOptions", onRadio, nullptr);
    ProUISliderUpdateActionSet("pm_dlg_test", "sliderQuality", onSlider, nullptr);
    ProUIInputpanelActivateActionSet("pm_dlg_test", "txtPassword", onEnter, typed);
    ProUIDialogCloseActionSet("pm_dlg_test", onClose, nullptr);
  }
};

// Without a resource both create and activate fail, and the status is left as it was (7). A second
// create of a live name is refused until the dialog is destroyed.
TEST_F(DialogsTest, CreateNeedsAResourceAndAUniqueName) {
  EXPECT_EQ(ProUIDialogCreate("pm_dlg_missing", "pm_dlg_missing"), PRO_TK_E_NOT_FOUND);
  int status = 7;
  EXPECT_EQ(ProUIDialogActivate("pm_dlg_missing", &status), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(status, 7);
  ASSERT_EQ(ProUIDialogCreate("pm_dlg_test", "pm_dlg_test"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProUIDialogCreate("pm_dlg_test", "pm_dlg_test"), PRO_TK_E_FOUND);
  ASSERT_EQ(ProUIDialogDestroy("pm_dlg_test"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProUIDialogCreate("pm_dlg_test", "pm_dlg_test"), PRO_TK_NO_ERROR);
}

TEST_F(DialogsTest, MalformedResourceIsRefusedNamingTheLine) {
  writeText("pm_dlg_bad.res", "pushbutton ok\nslider s min=10 max=0\n");
  EXPECT_EQ(ProUIDialogCreate("pm_dlg_bad", "pm_dlg_bad"), PRO_TK_GENERAL_ERROR);
  EXPECT_NE(session().ui().lastError().find("pm_dlg_bad.res:2:"), std::string::npos)
      << session().ui().lastError();
  EXPECT_EQ(session().ui().dialog("pm_dlg_bad"), nullptr);
}

// An unknown component or dialog is not found; a check-button call on a push button is bad input.
TEST_F(DialogsTest, UnknownComponentOrWrongKindFails) {
  ASSERT_EQ(ProUIDialogCreate("pm_dlg_test", "pm_dlg_test"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProUIPushbuttonEnable("pm_dlg_test", "btnNone"), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProUIPushbuttonEnable("pm_dlg_other", "btnOK"), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProUICheckbuttonSet("pm_dlg_test", "btnOK"), PRO_TK_BAD_INPUTS);
}

TEST_F(DialogsTest, ComponentCallsReadBackWhatWasSet) {
  ASSERT_EQ(ProUIDialogCreate("pm_dlg_test", "pm_dlg_test"), PRO_TK_NO_ERROR);
  ProBoolean state = PRO_B_FALSE;
  ProUICheckbuttonGetState("pm_dlg_test", "chkPreview", &state);
  EXPECT_EQ(state, PRO_B_TRUE) << "initial state from the resource";
  ProUICheckbuttonUnset("pm_dlg_test", "chkPreview");
  ProUICheckbuttonGetState("pm_dlg_test", "chkPreview", &state);
  EXPECT_EQ(state, PRO_B_FALSE);

  int count = 0;
  char** names = nullptr;
  ASSERT_EQ(
      ProUIRadiogroupSelectednamesGet("pm_dlg_test", "radioGroupConfigOptions", &count, &names), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(names[0], "All");
  ProStringarrayFree(names, count);
  const char* pick[] = {"showDialog"};
  EXPECT_EQ(ProUIRadiogroupSelectednamesSet("pm_dlg_test", "radioGroupConfigOptions", 1, pick), 0);
  // A name that is not one of the group's buttons is refused and the selection stays on
  // showDialog.
  const char* wrong[] = {"showDialogSheet"};
  EXPECT_EQ(ProUIRadiogroupSelectednamesSet("pm_dlg_test", "radioGroupConfigOptions", 1, wrong),
            PRO_TK_BAD_INPUTS);
  ProUIRadiogroupSelectednamesGet("pm_dlg_test", "radioGroupConfigOptions", &count, &names);
  EXPECT_STREQ(names[0], "showDialog") << "a refused name keeps the selection";
  ProStringarrayFree(names, count);

  int v = 0;
  // 150 is above the resource's max of 100, so the value is clamped to 100.
  ProUISliderIntegerSet("pm_dlg_test", "sliderQuality", 150);
  ProUISliderIntegerGet("pm_dlg_test", "sliderQuality", &v);
  EXPECT_EQ(v, 100) << "clamped to the range";

  // Wide text outside ASCII comes back unchanged.
  ASSERT_EQ(ProUIInputpanelValueSet("pm_dlg_test", "txtPath", L"D:\\Übung\\テスト"), 0);
  wchar_t* text = nullptr;
  ASSERT_EQ(ProUIInputpanelValueGet("pm_dlg_test", "txtPath", &text), 0);
  EXPECT_STREQ(text, L"D:\\Übung\\テスト");
  ProUILabelTextSet("pm_dlg_test", "lblVersion", L"Version 9");
  ProUILabelTextGet("pm_dlg_test", "lblVersion", &text);
  EXPECT_STREQ(text, L"Version 9");
  ProUIOptionmenuSelectednamesGet("pm_dlg_test", "optUnits", &count, &names);
  EXPECT_STREQ(names[0], "mm");
  ProStringarrayFree(names, count);
}

// Events run in order: a Set changes the state and then fires the component's action, and a Type
// fills the panel and then fires its Enter action. The press on the disabled btnLocked is refused
// and recorded, and btnOK exits with 1, so the press on btnCancel never runs. txtPath has no
// action, so its Set adds nothing to `seen`.
TEST_F(DialogsTest, ScriptSetsStateBeforeFiringAndPressExits) {
  std::wstring typed;
  createTest(&typed);
  vexctl::uiScriptAdd("pm_dlg_test", {{UiEventKind::Set, "chkPreview", "off"},
                                      {UiEventKind::Set, "radioGroupConfigOptions", "Current"},
                                      {UiEventKind::Set, "sliderQuality", "75"},
                                      {UiEventKind::Type, "txtPassword", "secret"},
                                      {UiEventKind::Set, "txtPath", "C:\\typed"},
                                      {UiEventKind::Press, "btnLocked", ""},
                                      {UiEventKind::Press, "btnOK", ""},
                                      {UiEventKind::Press, "btnCancel", ""}});
  int status = 0;
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(status, 1);
  std::vector<std::string> expected = {"check off", "radio Current", "slider 75", "enter 6"};
  EXPECT_EQ(seen, expected) << "the disabled button ran nothing; nothing ran after the exit";
  EXPECT_EQ(typed, L"secret");
  wchar_t* text = nullptr;
  ProUIInputpanelValueGet("pm_dlg_test", "txtPath", &text);
  EXPECT_STREQ(text, L"C:\\typed");
  // The record starts with the showing and ends with its exit status.
  auto record = vexctl::uiRecorded();
  EXPECT_EQ(record.front(), "dialog pm_dlg_test");
  EXPECT_EQ(record.back(), "dialog pm_dlg_test exit 1");
  EXPECT_NE(std::find(record.begin(), record.end(),
                      "dialog pm_dlg_test: press btnLocked refused: component disabled"),
            record.end());
}

// A click always toggles: setting a check button to the state it has is no click, and is
// refused without firing the action.
TEST_F(DialogsTest, CheckButtonSetToItsOwnStateIsRefused) {
  std::wstring typed;
  createTest(&typed);
  vexctl::uiScriptAdd("pm_dlg_test", {{UiEventKind::Set, "chkPreview", "on"},
                                      {UiEventKind::Set, "chkPreview", "off"},
                                      {UiEventKind::Set, "chkPreview", "0"},
                                      {UiEventKind::Press, "btnOK", ""}});
  int status = 0;
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(seen, (std::vector<std::string>{"check off"}));
  auto record = vexctl::uiRecorded();
  EXPECT_NE(std::find(record.begin(), record.end(),
                      "dialog pm_dlg_test: set chkPreview on refused: already on"),
            record.end());
  EXPECT_NE(std::find(record.begin(), record.end(),
                      "dialog pm_dlg_test: set chkPreview 0 refused: already off"),
            record.end());
}

// Each queue for pm_dlg_question serves one showing, in the order added: the first question gets
// No (2) and the outer dialog goes on, and the second gets Yes (1), which ends it with 1. No
// events are left afterwards.
TEST_F(DialogsTest, DialogShownFromAnActionTakesItsOwnShowing) {
  std::wstring typed;
  createTest(&typed);
  // First question answered No: the outer dialog goes on; the second Yes ends it.
  vexctl::uiScriptAdd("pm_dlg_test", {{UiEventKind::Press, "btnCancel", ""},
                                      {UiEventKind::Press, "btnCancel", ""}});
  vexctl::uiScriptAdd("pm_dlg_question", {{UiEventKind::Press, "btnNo", ""}});
  vexctl::uiScriptAdd("pm_dlg_question", {{UiEventKind::Press, "btnYes", ""}});
  int status = 0;
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"answer 2", "answer 1"}));
  EXPECT_EQ(vexctl::uiScriptPending(), 0);
}

// With nothing queued the close action runs at once and its exit gives 2. The dialog is not
// destroyed, so it is shown again for the explicit Close.
TEST_F(DialogsTest, QueueRunningOutFiresTheCloseAction) {
  std::wstring typed;
  createTest(&typed);
  int status = 0;
  // Nothing queued: the user closes the window at once.
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"close pm_dlg_test"}));
  // An explicit close does the same.
  seen.clear();
  vexctl::uiScriptAdd("pm_dlg_test", {{UiEventKind::Close, "", ""}});
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(seen.size(), 1u);
}

// A refusal shown in the message area, the dialog left open (as a path the dialog cannot use).
void onRefuse(char*, char*, ProAppData) {
  ProMessageDisplay(L"pm_messages.txt", "IDS_REFUSED");
}

// What a script left undone is noted, with what the message area showed meanwhile; a showing
// the script ends is not.
TEST_F(DialogsTest, ShowingTheScriptLeftUndoneIsNoted) {
  // The first showing ends by btnOK and leaves no note. The second presses btnLocked, enabled
  // below, and stays open, so the host closes it and notes its last event with the message text.
  // The third has nothing queued.
  writeText("pm_messages.txt", "IDS_REFUSED\nGive the full path of the file.\n");
  std::wstring typed;
  createTest(&typed);
  ProUIPushbuttonActivateActionSet("pm_dlg_test", "btnLocked", onRefuse, nullptr);
  ProUIPushbuttonEnable("pm_dlg_test", "btnLocked");
  int status = 0;
  vexctl::uiScriptAdd("pm_dlg_test", {{UiEventKind::Press, "btnOK", ""}});
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  EXPECT_TRUE(vexctl::uiScriptNotes().empty());

  vexctl::uiScriptAdd("pm_dlg_test", {{UiEventKind::Press, "btnLocked", ""}});
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(vexctl::uiScriptNotes(),
            (std::vector<std::string>{
                "pm_dlg_test was still open after the script's last event (press btnLocked), so "
                "the host closed it; the message area showed: Give the full path of the file.",
                "nothing queued for pm_dlg_test: it was closed at once"}));
}

// The question dialog has no script and no close action, so nothing ends the showing: activate
// fails and leaves the status as it was. Exiting a dialog that is not showing is a bad context.
TEST_F(DialogsTest, DialogNobodyExitsFailsAndLeavesTheStatus) {
  ASSERT_EQ(ProUIDialogCreate("pm_dlg_question", "pm_dlg_question"), PRO_TK_NO_ERROR);
  int status = 1;
  EXPECT_EQ(ProUIDialogActivate("pm_dlg_question", &status), PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ProUIDialogExit("pm_dlg_question", 2), PRO_TK_BAD_CONTEXT) << "not showing";
}

// lastShown keeps the components' values from the last showing even after the dialog is destroyed.
TEST_F(DialogsTest, ComponentsStayReadableAfterTheShowing) {
  std::wstring typed;
  createTest(&typed);
  vexctl::uiScriptAdd("pm_dlg_test", {{UiEventKind::Set, "sliderQuality", "20"},
                                      {UiEventKind::Press, "btnOK", ""}});
  int status = 0;
  ASSERT_EQ(ProUIDialogActivate("pm_dlg_test", &status), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProUIDialogDestroy("pm_dlg_test"), PRO_TK_NO_ERROR);
  const auto* last = session().ui().lastShown("pm_dlg_test");
  ASSERT_NE(last, nullptr);
  auto slider = std::find_if(last->begin(), last->end(),
                             [](const auto& c) { return c.name == "sliderQuality"; });
  ASSERT_NE(slider, last->end());
  EXPECT_EQ(slider->value, 20);
}

}  // namespace

namespace {

// The throw is injected into ProUISliderIntegerGet, which onSlider calls when the scripted Set
// fires. The exception leaves Activate, no showing is left open, and the dialog can still be
// destroyed.
TEST_F(DialogsTest, ActionThrowingThroughActivateEndsTheShowing) {
  std::wstring typed;
  createTest(&typed);
  vexctl::injectThrow("ProUISliderIntegerGet", 1, vexctl::ThrowKind::StdException, "lost");
  vexctl::uiScriptAdd("pm_dlg_test", {{UiEventKind::Set, "sliderQuality", "10"}});
  int status = 0;
  EXPECT_THROW(ProUIDialogActivate("pm_dlg_test", &status), std::runtime_error);
  EXPECT_EQ(ProUIDialogExit("pm_dlg_test", 1), PRO_TK_BAD_CONTEXT) << "no showing left behind";
  EXPECT_EQ(ProUIDialogDestroy("pm_dlg_test"), PRO_TK_NO_ERROR);
}

}  // namespace
