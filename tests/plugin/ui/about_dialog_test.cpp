// The About dialog: OK gives 1, the close control 2, a dialog the host does not have 2; its labels
// carry the version and build code exactly; the command ends the same way each time.
#include "ProEUIAboutDlg.h"
#include "SmallCommands.h"
#include "ui_test_support.h"

namespace {

using uitest::UiTest;

// Resource name that ties together the queued UI script, the shown-component lookups, the
// session's dialog lookup and removeResource.
constexpr const char* kDialog = "pm_dlg_about_free";

// One way of ending the dialog: the events queued for it and the status show() is expected to
// return for them.
struct AboutCase {
  const char* name;
  std::vector<uitest::UiEvent> events;
  int status;
};

class AboutDialog : public UiTest, public testing::WithParamInterface<AboutCase> {
 protected:
  // Reads a label's text as last shown in the dialog, passed through ProEString; gives "(none)"
  // for a label never shown, so a failed comparison still prints a readable value.
  static std::string label(const char* name) {
    const vexhost::Component* c = lastShownComponent(kDialog, name);
    return c ? std::string(ProEString(c->text.c_str()).GetString()) : "(none)";
  }
};

TEST_P(AboutDialog, EndsWithItsStatusAndShowsTheVersion) {
  vexctl::uiScriptAdd(kDialog, GetParam().events);
  {
    ProEUIAboutDlg about;
    EXPECT_EQ(about.show(), GetParam().status);
  }
  EXPECT_EQ(label("lblVersion"), "Version:      10.3 [10.3.0.102]");
  EXPECT_EQ(label("lblVextraBuildCode"), "Vextra 2014");
  EXPECT_EQ(vexhost::Session::instance().ui().dialog(kDialog), nullptr);
  // The first showing used up the queued events, so they are queued again for the command; it
  // returns 0 for either status, and an empty queue afterwards shows that the command did display
  // the dialog.
  vexctl::uiScriptAdd(kDialog, GetParam().events);
  EXPECT_EQ(About_vModels(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(vexctl::uiScriptPending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutDialog,
                         testing::Values(AboutCase{"Ok", {uitest::press("btnOK")}, 1},
                                         AboutCase{"Close", {uitest::closeWindow()}, 2}),
                         uitest::caseName<testing::TestParamInfo<AboutCase>>);

TEST_F(UiTest, AboutLogsOnlyTheCommand) {
  vexctl::uiScriptAdd(kDialog, {uitest::press("btnOK")});
  About_vModels(nullptr, nullptr, nullptr);
  EXPECT_TRUE(logged("About_vModels"));
  // The command's log records name the command but never the dialog class.
  for (const Logger::Record& record : Logger::records())
    EXPECT_EQ(record.text.find("ProEUIAboutDlg"), std::string::npos) << record.text;
}

// Without its resource the dialog cannot be created, so show() gives kDialogRefused while the
// command still returns 0.
TEST_F(UiTest, AboutWithoutItsResourceIsRefused) {
  removeResource(kDialog);
  ProEUIAboutDlg about;
  EXPECT_EQ(about.show(), kDialogRefused);
  EXPECT_EQ(About_vModels(nullptr, nullptr, nullptr), 0);
}

}  // namespace
