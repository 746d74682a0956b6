// The UI script: showings queue per dialog in order, and script files parse or fail whole.
#include <gtest/gtest.h>

#include "vex_control.h"
#include "vex_test_support.h"

using vexctl::UiEvent;
using vexctl::UiEventKind;

// Fixture that empties the script before each test, so showings or notes queued by an earlier test
// never reach this one.
class UiScript : public testing::Test {
 protected:
  void SetUp() override { vexctl::uiScriptClear(); }
};

TEST_F(UiScript, ShowingsOfOneDialogComeInOrderAndOthersAreSeparate) {
  // Two showings for "dlg" are queued with one for "other" between them; the "dlg" queue must keep
  // its own order whatever is queued for other dialogs.
  vexctl::uiScriptAdd("dlg", {{UiEventKind::Press, "btnOK", ""}});
  vexctl::uiScriptAdd("other", {{UiEventKind::Close, "", ""}});
  vexctl::uiScriptAdd("dlg", {{UiEventKind::Press, "btnCancel", ""}});
  std::vector<UiEvent> events;
  // Each call takes the oldest showing still queued for the named dialog and puts that showing's
  // events into the vector.
  ASSERT_TRUE(vexctl::uiScriptNext("dlg", &events));
  EXPECT_EQ(events.at(0).component, "btnOK");
  ASSERT_TRUE(vexctl::uiScriptNext("dlg", &events));
  EXPECT_EQ(events.at(0).component, "btnCancel");
  // The "dlg" queue is now empty: the call returns false and also empties the vector rather than
  // leaving the last showing's events in it.
  EXPECT_FALSE(vexctl::uiScriptNext("dlg", &events));
  EXPECT_TRUE(events.empty());
  // The single "other" showing was never asked for, so it is still counted as pending.
  EXPECT_EQ(vexctl::uiScriptPending(), 1);
}

TEST_F(UiScript, AnswerFallsBackWhenNothingIsQueued) {
  // With nothing queued for the dialog, uiScriptAnswer returns the fallback that the caller passed
  // in.
  EXPECT_EQ(vexctl::uiScriptAnswer("MessageBox", "ok"), "ok");
  vexctl::uiScriptAdd("MessageBox", {{UiEventKind::Answer, "", "no"}});
  // An Answer event queued for the dialog is returned instead of the fallback.
  EXPECT_EQ(vexctl::uiScriptAnswer("MessageBox", "ok"), "no");
}

// Each question or showing the script did not answer is noted once, in order; clearing the
// script clears the notes.
TEST_F(UiScript, WhatTheScriptLeftUnansweredIsNoted) {
  // StampDlg gets a showing that holds only a Close, and CFileDialog gets a real answer; neither
  // is used until it is asked for.
  vexctl::uiScriptAdd("StampDlg", {{UiEventKind::Close, "", ""}});
  vexctl::uiScriptAdd("CFileDialog", {{UiEventKind::Answer, "", "cancel"}});
  std::vector<UiEvent> events;
  EXPECT_FALSE(vexctl::uiScriptNext("dlg", &events));
  EXPECT_EQ(vexctl::uiScriptAnswer("ShowConfigDlg", "cancel"), "cancel");
  EXPECT_EQ(vexctl::uiScriptAnswer("message_input", ""), "");
  // StampDlg's showing has no Answer event, so the fallback is used and noted as a missing answer
  // line.
  EXPECT_EQ(vexctl::uiScriptAnswer("StampDlg", "cancel"), "cancel");
  // CFileDialog's queued answer is used, so this call adds no note.
  EXPECT_EQ(vexctl::uiScriptAnswer("CFileDialog", "ok"), "cancel");
  // The notes follow call order, and their wording depends on the case: an empty fallback reads as
  // "an empty answer", and a named fallback is quoted.
  EXPECT_EQ(vexctl::uiScriptNotes(),
            (std::vector<std::string>{"nothing queued for dlg: it was closed at once",
                                      "nothing queued for ShowConfigDlg: taken as 'cancel'",
                                      "nothing queued for message_input: taken as an empty answer",
                                      "no 'answer' line for StampDlg: taken as 'cancel'"}));
  vexctl::uiScriptClear();
  EXPECT_TRUE(vexctl::uiScriptNotes().empty());
}

TEST_F(UiScript, FileWithEveryEventKindLoads) {
  auto file = vextest::makeDir("script") / "ui.txt";
  vextest::writeFile(file,
                     "# save as a zip\n"
                     "show pm_dlg_save_prof\n"
                     "  type inpFilename C:\\out dir\\model.zip\n"
                     "set chkStamp 1\n"
                     "press btnOK\n"
                     "close\n"
                     "show MessageBox\n"
                     "answer yes\n");
  std::string error;
  ASSERT_TRUE(vexctl::uiScriptLoad(file.string(), &error)) << error;
  std::vector<UiEvent> events;
  ASSERT_TRUE(vexctl::uiScriptNext("pm_dlg_save_prof", &events));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, UiEventKind::Type);
  // The value of a type line is everything after the component name, spaces and backslashes
  // included.
  EXPECT_EQ(events[0].value, "C:\\out dir\\model.zip");
  EXPECT_EQ(events[1].kind, UiEventKind::Set);
  EXPECT_EQ(events[2].kind, UiEventKind::Press);
  EXPECT_EQ(events[3].kind, UiEventKind::Close);
  // The answer line after "show MessageBox" belongs to that second showing, not to the first.
  EXPECT_EQ(vexctl::uiScriptAnswer("MessageBox", ""), "yes");
}

TEST_F(UiScript, MalformedFileQueuesNothingAndNamesTheLine) {
  auto file = vextest::makeDir("bad") / "ui.txt";
  // The first two script lines are valid and the third starts with an unknown word.
  vextest::writeFile(file, "show a\npress btnOK\nwiggle x\n");
  std::string error;
  EXPECT_FALSE(vexctl::uiScriptLoad(file.string(), &error));
  EXPECT_NE(error.find(":3: unknown word 'wiggle'"), std::string::npos) << error;
  // The valid show and press that came before the bad line are not queued either, so a file loads
  // whole or not at all.
  EXPECT_EQ(vexctl::uiScriptPending(), 0);
  // A file that does not exist also makes the load fail.
  EXPECT_FALSE(vexctl::uiScriptLoad((file.string() + ".missing"), &error));
}
