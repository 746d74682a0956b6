// The message dialogs of the text folder under the UI script: the yes/no box answers Yes, No,
// or closed (the window's close control, or a script that runs out), and the one-button boxes.
#include <ProUIDialog.h>
#include <ProUIPushbutton.h>
#include <gtest/gtest.h>
#include <host/Session.h>
#include <ui/DialogHost.h>
#include <vex_control.h>

#include <ostream>
#include <string>
#include <vector>

#include "vex_test_support.h"

namespace {

using vexctl::UiEvent;
using vexctl::UiEventKind;

// Ends the dialog's activation; ProUIDialogActivate then writes this status to its out parameter.
void exitWith(char* dialog, int status) {
  ProUIDialogExit(dialog, status);
}
// Yes gives 1; No and the close control both give 2, so a closed box reads the same as No.
void onYes(char* dialog, char*, ProAppData) {
  exitWith(dialog, 1);
}
void onNo(char* dialog, char*, ProAppData) {
  exitWith(dialog, 2);
}
void onClose(char* dialog, char*, ProAppData) {
  exitWith(dialog, 2);
}

// Shows a yes/no box as the plug-in's message box does; its exit status.
int askYesNo(const char* name) {
  // The dialog name is also its resource name; on failure the UI layer's last error is printed.
  EXPECT_EQ(ProUIDialogCreate(name, name), PRO_TK_NO_ERROR)
      << vexhost::Session::instance().ui().lastError();
  EXPECT_EQ(ProUIPushbuttonActivateActionSet(name, "btnYes", onYes, nullptr), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProUIPushbuttonActivateActionSet(name, "btnNo", onNo, nullptr), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProUIDialogCloseActionSet(name, onClose, nullptr), PRO_TK_NO_ERROR);
  // The status starts at 1 (Yes), so an expected 2 proves that the dialog wrote a status instead
  // of leaving the starting value.
  int status = 1;
  EXPECT_EQ(ProUIDialogActivate(name, &status), PRO_TK_NO_ERROR);
  // Destroying the dialog lets the next loop pass create a dialog of the same name again.
  ProUIDialogDestroy(name);
  return status;
}

struct AnswerCase {
  const char* name;
  // Expected exit status: 1 for Yes, 2 for No or closed.
  std::vector<UiEvent> events;  // empty: nothing scripted, the script runs out
  int status;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class MessageDialogs : public testing::Test {
 protected:
  void SetUp() override {
    vexhost::Session::instance().reset();
    vexctl::uiScriptClear();
    vexhost::Session::instance().setPlugin((vextest::stageDir() / "vexcad.dll").string(),
                                           (vextest::stageDir() / "text").string());
  }
  void TearDown() override { vexctl::uiScriptClear(); }
};

class YesNoBox : public MessageDialogs, public testing::WithParamInterface<AnswerCase> {};

// Both yes/no dialogs must answer the same way. Afterwards no scripted event may be left pending,
// so each one was consumed by its own box.
TEST_P(YesNoBox, AnswersAsTheUserActed) {
  for (const char* box : {"pm_dlg_message", "pm_dlg_yes_no_path_message"}) {
    // For the empty case nothing is scripted. The box closes when the script runs out, and the
    // close action gives 2.
    if (!GetParam().events.empty()) vexctl::uiScriptAdd(box, GetParam().events);
    EXPECT_EQ(askYesNo(box), GetParam().status) << box;
    EXPECT_EQ(vexctl::uiScriptPending(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, YesNoBox,
    testing::Values(AnswerCase{"Yes", {{UiEventKind::Press, "btnYes", ""}}, 1},
                    AnswerCase{"No", {{UiEventKind::Press, "btnNo", ""}}, 2},
                    AnswerCase{"WindowClosed", {{UiEventKind::Close, "", ""}}, 2},
                    AnswerCase{"ScriptRunsOut", {}, 2}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

void onOk(char* dialog, char*, ProAppData) {
  exitWith(dialog, 1);
}

// Each one-button box exits with 1 when its OK button is pressed; the status starts at 0, so the 1
// comes from onOk.
TEST_F(MessageDialogs, OneButtonBoxesCloseWithOk) {
  for (const char* box : {"pm_dlg_ok_no_passwd_match", "pm_dlg_ok_illegalchar_passwd",
                          "pm_dlg_ok_err_length_passwd"}) {
    vexctl::uiScriptAdd(box, {{UiEventKind::Press, "btnMesgOk", ""}});
    ASSERT_EQ(ProUIDialogCreate(box, box), PRO_TK_NO_ERROR)
        << vexhost::Session::instance().ui().lastError();
    ASSERT_EQ(ProUIPushbuttonActivateActionSet(box, "btnMesgOk", onOk, nullptr), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUIDialogCloseActionSet(box, onClose, nullptr), PRO_TK_NO_ERROR);
    int status = 0;
    EXPECT_EQ(ProUIDialogActivate(box, &status), PRO_TK_NO_ERROR);
    EXPECT_EQ(status, 1) << box;
    ProUIDialogDestroy(box);
  }
}

}  // namespace
