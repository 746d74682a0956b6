// The dialog classes: radio groups read and written by their tables, check buttons, sliders and
// panels moving their values, reads that leave the value when the host has none to give, and the
// yes/no and OK message boxes, which never count a box the host cannot show as an answer.
#include <ProUICheckbutton.h>
#include <ProUIDialog.h>
#include <ProUIRadiogroup.h>
#include <ProUISlider.h>

#include <map>
#include <tuple>

#include "ProEMessageBox.h"
#include "ProEOkMessageBox.h"
#include "ProEPasswdPanel.h"
#include "ProEUICheckButton.h"
#include "ProEUIDialog.h"
#include "ProEUIInputPanel.h"
#include "ProEUIRadiogroup.h"
#include "ProEUISlider.h"
#include "ui_test_support.h"

namespace {

using uitest::UiTest;

// Resource name under which SetUp writes kResource and creates the dialog, and which every host
// call in these tests addresses.
constexpr const char* kDialog = "pm_dlg_framework_test";

// Every group starts on its button of the value 2.
constexpr const char* kResource =
    "checkbutton chkBox checked=1\n"
    "slider sldLevel min=0 max=100 value=40\n"
    "inputpanel inpText value=start\n"
    "inputpanel newPasswd password=1\n"
    "radiogroup radioGroupConfigOptions buttons=Current,All,showDialog selected=All\n"
    "radiogroup radioGroupPartConfigOptions buttons=Current,All,showDialog selected=All\n"
    "radiogroup radioGroupFamilyTableOptions buttons=FamilyTableInstances,SimpReps,Both "
    "selected=SimpReps\n"
    "radiogroup radioGroupPartFamilyTableOptions buttons=FamilyTableInstances,SimpReps,Both "
    "selected=SimpReps\n"
    "radiogroup radioGroupBOMTableOptions buttons=TopLevel,AllParts selected=AllParts\n"
    "radiogroup radioGroupSheetOptions buttons=CurrentSheet,AllSheets,showDialogSheet "
    "selected=AllSheets\n"
    "radiogroup radioGroupNothing buttons=Current,All\n"
    "radiogroup radioGroupAnyName buttons=Current,CurrentSheet,FamilyTableInstances,TopLevel,All,"
    "AllSheets,SimpReps,AllParts,showDialog,Both,showDialogSheet,Other,current,ALL\n";

// Minimal owner for the components under test; getName makes their host calls address kDialog.
class TestDialog : public ProEUIDialog {
 public:
  int updateData(int) override { return 1; }
  const char* getName() override { return kDialog; }
};

class Framework : public UiTest {
 protected:
  // The resource must be written before ProUIDialogCreate reads it, so each test starts from the
  // kResource values.
  void SetUp() override {
    UiTest::SetUp();
    writeResource(kDialog, kResource);
    ASSERT_EQ(ProUIDialogCreate(kDialog, kDialog), PRO_TK_NO_ERROR);
  }
  // First selected button of a group, or "" when the host reports none; the name array is freed
  // with its count.
  static std::string selected(const char* group) {
    int count = 0;
    char** names = nullptr;
    ProUIRadiogroupSelectednamesGet(kDialog, group, &count, &names);
    std::string name = count > 0 ? names[0] : "";
    ProStringarrayFree(names, count);
    return name;
  }
  // The state starts false, so a read the host does not answer counts as unchecked.
  static bool checked(const char* box) {
    ProBoolean state = PRO_B_FALSE;
    ProUICheckbuttonGetState(kDialog, box, &state);
    return state == PRO_B_TRUE;
  }
  // Shared parent of the components each test constructs.
  TestDialog dialog;
};

// ---- Radio groups

class RadioRead : public Framework,
                  public testing::WithParamInterface<std::pair<const char*, int>> {};

// Every name is a button of radioGroupAnyName, so any of them can be selected before a read
// (updateData(1)) turns it into the value.
TEST_P(RadioRead, FirstSelectedNameGivesTheValue) {
  const char* pick[] = {GetParam().first};
  ASSERT_EQ(ProUIRadiogroupSelectednamesSet(kDialog, "radioGroupAnyName", 1, pick), 0);
  ProEUIRadiogroup group(&dialog, "radioGroupAnyName");
  group.updateData(1);
  EXPECT_EQ(group.value, GetParam().second);
}

// Only the exact names of the first and second buttons map to 1 and 2; any other name gives 3,
// including the case variants "current" and "ALL".
INSTANTIATE_TEST_SUITE_P(Names, RadioRead,
                         testing::Values(std::pair{"Current", 1}, std::pair{"CurrentSheet", 1},
                                         std::pair{"FamilyTableInstances", 1},
                                         std::pair{"TopLevel", 1}, std::pair{"All", 2},
                                         std::pair{"AllSheets", 2}, std::pair{"SimpReps", 2},
                                         std::pair{"AllParts", 2}, std::pair{"showDialog", 3},
                                         std::pair{"Both", 3}, std::pair{"showDialogSheet", 3},
                                         std::pair{"Other", 3}, std::pair{"current", 3},
                                         std::pair{"ALL", 3}),
                         [](const auto& info) { return std::string(info.param.first); });

// The button each group selects for the values 1 to 3 (the BOM group has no third button: the
// host refuses it and keeps its selection).
const std::map<std::string, std::vector<std::string>> kButtons = {
    {"radioGroupConfigOptions", {"Current", "All", "showDialog"}},
    {"radioGroupPartConfigOptions", {"Current", "All", "showDialog"}},
    {"radioGroupFamilyTableOptions", {"FamilyTableInstances", "SimpReps", "Both"}},
    {"radioGroupPartFamilyTableOptions", {"FamilyTableInstances", "SimpReps", "Both"}},
    {"radioGroupBOMTableOptions", {"TopLevel", "AllParts", "AllParts"}},
    {"radioGroupSheetOptions", {"CurrentSheet", "AllSheets", "showDialogSheet"}},
};

class RadioWrite : public Framework,
                   public testing::WithParamInterface<std::tuple<const char*, int>> {};

// A write (updateData(0)) with a value of 1 to 3 makes one host call; any other value makes none,
// and the group keeps its button for 2 from the resource. For example, the family-table group with
// value 3 ends on "Both", and with value 4 stays on "SimpReps".
TEST_P(RadioWrite, SelectsTheGroupsButtonAndNothingOutsideOneToThree) {
  auto [groupName, value] = GetParam();
  ProEUIRadiogroup group(&dialog, groupName);
  group.value = value;
  int before = vexctl::callCount("ProUIRadiogroupSelectednamesSet");
  group.updateData(0);
  int calls = vexctl::callCount("ProUIRadiogroupSelectednamesSet") - before;
  bool inRange = value >= 1 && value <= 3;
  EXPECT_EQ(calls, inRange ? 1 : 0);
  const std::vector<std::string>& buttons = kButtons.at(groupName);
  EXPECT_EQ(selected(groupName), inRange ? buttons[value - 1] : buttons[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, RadioWrite,
    testing::Combine(testing::Values("radioGroupConfigOptions", "radioGroupPartConfigOptions",
                                     "radioGroupFamilyTableOptions",
                                     "radioGroupPartFamilyTableOptions",
                                     "radioGroupBOMTableOptions", "radioGroupSheetOptions"),
                     testing::Values(-1, 0, 1, 2, 3, 4)),
    [](const auto& info) {
      // Test names may not contain '-', so -1 becomes "_minus1" and 4 becomes "_4", as in
      // "radioGroupConfigOptions_minus1".
      int value = std::get<1>(info.param);
      return std::string(std::get<0>(info.param)) + (value < 0 ? "_minus" : "_") +
             std::to_string(value < 0 ? -value : value);
    });

// A group absent from the known tables falls back to the sheet buttons, and the BOM group's value
// 3 asks for "showDialogSheet", which its resource does not have.
TEST_F(Framework, RadioValueThreeOfTheBomGroupAsksForTheSheetDialogButton) {
  EXPECT_STREQ(radioButtonFor("radioGroupBOMTableOptions", 3), "showDialogSheet");
  EXPECT_STREQ(radioButtonFor("radioGroupUnknown", 3), "showDialogSheet");
  EXPECT_STREQ(radioButtonFor("radioGroupUnknown", 1), "CurrentSheet");
}

// ---- Reads that tell no value leave the value as it was

TEST_F(Framework, RadioGroupWithNothingSelectedKeepsItsValue) {
  // This group has no selected= entry, so the host reports no selected name and the read leaves
  // the value of 2.
  ProEUIRadiogroup group(&dialog, "radioGroupNothing");
  group.value = 2;
  group.updateData(1);
  EXPECT_EQ(group.value, 2);
}

// The host function made to fail, and the component whose value must survive that failure.
struct FailedRead {
  const char* call;
  const char* component;
};

class FailedHostRead : public Framework, public testing::WithParamInterface<FailedRead> {};

TEST_P(FailedHostRead, LeavesTheValue) {
  ProEUICheckButton box(&dialog, "chkBox");
  ProEUISlider slider(&dialog, "sldLevel");
  ProEUIRadiogroup group(&dialog, "radioGroupConfigOptions");
  ProEUIInputPanel panel(&dialog, "inpText");
  // Each start value differs from the widget's value in the resource (checked, 40, "All",
  // "start"), so a read that overwrote it would show up.
  box.value = 0;
  slider.value = 7;
  group.value = 3;
  panel.value = "kept";
  vexctl::injectFailure(GetParam().call, 0, PRO_TK_GENERAL_ERROR);
  box.updateData(1);
  slider.updateData(1);
  group.updateData(1);
  panel.updateData(1);
  // Cleared before the checks so that later host calls in teardown run normally.
  vexctl::clearInjections();
  // Only the failed call's component is looked at; the others read what the host has.
  std::string failed = GetParam().component;
  if (failed == "chkBox") {
    EXPECT_EQ(box.value, 0);
  }
  if (failed == "sldLevel") {
    EXPECT_EQ(slider.value, 7);
  }
  if (failed == "radioGroupConfigOptions") {
    EXPECT_EQ(group.value, 3);
  }
  if (failed == "inpText") {
    EXPECT_EQ(std::string(panel.value.GetString()), "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, FailedHostRead,
                         testing::Values(FailedRead{"ProUICheckbuttonGetState", "chkBox"},
                                         FailedRead{"ProUISliderIntegerGet", "sldLevel"},
                                         FailedRead{"ProUIRadiogroupSelectednamesGet",
                                                    "radioGroupConfigOptions"},
                                         FailedRead{"ProUIInputpanelValueGet", "inpText"}),
                         [](const auto& info) { return std::string(info.param.call); });

// ---- Check buttons, sliders, panels

TEST_F(Framework, CheckButtonReadsZeroOrOneAndWritesMinusOneUnchecked) {
  // A new check button starts at -1, a value that no read ever gives.
  ProEUICheckButton box(&dialog, "chkBox");
  EXPECT_EQ(box.value, -1);
  box.updateData(0);
  EXPECT_FALSE(checked("chkBox")) << "-1 is written as unchecked";
  box.updateData(1);
  EXPECT_EQ(box.value, 0) << "an unchecked box reads 0, never -1";
  // Checking the widget directly on the host shows that a read follows the widget state.
  ProUICheckbuttonSet(kDialog, "chkBox");
  box.updateData(1);
  EXPECT_EQ(box.value, 1);
}

// setCheck changes only the widget, so the value and the widget can differ until the next write.
TEST_F(Framework, SetCheckChangesTheWidgetNotTheValue) {
  ProEUICheckButton box(&dialog, "chkBox");
  box.value = 1;
  box.setCheck(0);
  EXPECT_FALSE(checked("chkBox"));
  EXPECT_EQ(box.value, 1);
  box.updateData(0);
  EXPECT_TRUE(checked("chkBox")) << "a later write puts the widget back to the value";
}

// enable returns 0 for both 0 and 1 without calling the host's enable or disable, and a value
// written and read back after that comes out unchanged.
TEST_F(Framework, SliderStaysEnabledWithoutAHostCall) {
  ProEUISlider slider(&dialog, "sldLevel");
  int enables = vexctl::callCount("ProUISliderEnable");
  int disables = vexctl::callCount("ProUISliderDisable");
  EXPECT_EQ(slider.enable(0), 0);
  EXPECT_EQ(slider.enable(1), 0);
  EXPECT_EQ(vexctl::callCount("ProUISliderEnable"), enables);
  EXPECT_EQ(vexctl::callCount("ProUISliderDisable"), disables);
  slider.value = 63;
  slider.updateData(0);
  slider.value = 0;
  slider.updateData(1);
  EXPECT_EQ(slider.value, 63);
}

TEST_F(Framework, PanelsCarryTheirTextBothWays) {
  ProEUIInputPanel panel(&dialog, "inpText");
  ProEPasswdPanel password(&dialog, "newPasswd");
  // An empty string, a path with backslashes and non-ASCII characters, and text with a blank; the
  // value is set to "x" between the write and the read, so the value read must come from the
  // widget.
  for (const char* text : {"", "D:\\Übung\\テスト.vPRT", "with blank"}) {
    panel.value = text;
    password.value = text;
    panel.updateData(0);
    password.updateData(0);
    panel.value = "x";
    password.value = "x";
    panel.updateData(1);
    password.updateData(1);
    EXPECT_EQ(std::string(panel.value.GetString()), text);
    EXPECT_EQ(std::string(password.value.GetString()), text);
  }
  // Disabling the password panel shows on the host widget as not editable.
  password.enable(0);
  int status = 0;
  const vexhost::Component* widget = vexhost::Session::instance().ui().component(
      kDialog, "newPasswd", vexhost::ComponentKind::InputPanel, &status);
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(widget->editable);
}

// ---- Message boxes

struct BoxCase {
  // The case name, the events queued for the box, and the status show() is expected to return.
  const char* name;
  std::vector<uitest::UiEvent> events;  // empty: nothing queued, the user closes the window
  int status;
};

class YesNoBox : public UiTest, public testing::WithParamInterface<BoxCase> {};

// With nothing queued the box still has to end with 2, the same as No or closing the window, so
// only Yes gives 1.
TEST_P(YesNoBox, AnswersYesOnlyForYes) {
  if (!GetParam().events.empty()) vexctl::uiScriptAdd("pm_dlg_message", GetParam().events);
  {
    ProEMessageBox box("pm_dlg_message");
    EXPECT_EQ(box.show(), GetParam().status);
  }
  EXPECT_EQ(vexhost::Session::instance().ui().dialog("pm_dlg_message"), nullptr)
      << "destroyed after the showing";
  // The first showing used up the events, so they are queued again; showYesNoMessage is true only
  // for the case whose status is 1.
  if (!GetParam().events.empty()) vexctl::uiScriptAdd("pm_dlg_message", GetParam().events);
  EXPECT_EQ(showYesNoMessage("pm_dlg_message"), GetParam().status == 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, YesNoBox,
                         testing::Values(BoxCase{"Yes", {uitest::press("btnYes")}, 1},
                                         BoxCase{"No", {uitest::press("btnNo")}, 2},
                                         BoxCase{"Close", {uitest::closeWindow()}, 2},
                                         BoxCase{"NothingQueued", {}, 2}),
                         uitest::caseName<testing::TestParamInfo<BoxCase>>);

class OkBox : public UiTest, public testing::WithParamInterface<BoxCase> {};

// Only the OK button gives 1; closing the window gives 2.
TEST_P(OkBox, ConfirmsOnlyWithOk) {
  if (!GetParam().events.empty())
    vexctl::uiScriptAdd("pm_dlg_ok_no_passwd_match", GetParam().events);
  ProEOkMessageBox box("pm_dlg_ok_no_passwd_match");
  EXPECT_EQ(box.show(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Answers, OkBox,
                         testing::Values(BoxCase{"Ok", {uitest::press("btnMesgOk")}, 1},
                                         BoxCase{"Close", {uitest::closeWindow()}, 2}),
                         uitest::caseName<testing::TestParamInfo<BoxCase>>);

// A box the host cannot show is no answer: an existing file must never be taken as agreed to.
TEST_F(UiTest, MessageBoxWithoutItsResourceIsARefusal) {
  // With both resources removed, neither box can be created: the yes/no box answers false and the
  // OK box gives kDialogRefused instead of 1.
  removeResource("pm_dlg_message");
  removeResource("pm_dlg_ok_no_passwd_match");
  EXPECT_FALSE(showYesNoMessage("pm_dlg_message"));
  ProEOkMessageBox box("pm_dlg_ok_no_passwd_match");
  EXPECT_EQ(box.show(), kDialogRefused);
}

TEST_F(UiTest, MessageBoxTheHostCannotShowIsARefusal) {
  // An activation failure must also read as no, and the dialog it created must not stay in the
  // session; the injection is cleared before that check.
  vexctl::injectFailure("ProUIDialogActivate", 0, PRO_TK_GENERAL_ERROR);
  EXPECT_FALSE(showYesNoMessage("pm_dlg_message"));
  vexctl::clearInjections();
  EXPECT_EQ(vexhost::Session::instance().ui().dialog("pm_dlg_message"), nullptr);
}

}  // namespace
