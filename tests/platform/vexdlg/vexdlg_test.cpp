// The scripted choice and stamp dialogs: answers change the states in place and set the three
// flags, cancels and missing answers change nothing, and every showing is recorded.
#include "vexdlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "vex_control.h"
#include "vex_test_support.h"

namespace {

// Each test starts with no scripted answers and an empty record of showings. TearDown clears the
// script again so answers a test left unused cannot reach the next test.
class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    vexctl::uiScriptClear();
    vexctl::uiRecordClear();
  }
  void TearDown() override { vexctl::uiScriptClear(); }
};

// Queues one showing of the named dialog whose single event is an Answer carrying the text. The
// event's name field stays empty because only the answer text matters to these dialogs.
void queueAnswer(const std::string& dialog, const std::string& answer) {
  vexctl::uiScriptAdd(dialog, {{vexctl::UiEventKind::Answer, {}, answer}});
}

// What one showing left behind: the returned status, the three tick states copied out of the array
// the dialog changed in place, and the three flags.
struct Choice {
  DlgStatus status;
  std::vector<bool> states;
  bool current;
  bool selected;
  bool remember;
};

// Shows three sheets (the second ticked beforehand) the way the sheet dialog does: a null
// seventh caption. The flags start true so that a dialog that leaves them alone is caught.
Choice showThreeSheets() {
  const char* ids[] = {"Sheet1", "Sheet2", "Sheet3"};
  // The dialog changes this array in place, so it is read back only after the call, when the
  // result is built.
  bool states[] = {false, true, false};
  bool current = true, selected = true, remember = true;
  // The captions are passed by position. The seventh is null, which the record shows as the bare
  // word null.
  DlgStatus status = ShowConfigDlg("Sheets", "Current sheet", "Selected sheets", "All sheets", "OK",
                                   "Cancel", nullptr, "Remember", "Pick", "Help", ids, states, 3,
                                   current, selected, remember);
  return {status, {states[0], states[1], states[2]}, current, selected, remember};
}

// One row of the answer table: the test name, the scripted answer text, whether the status must be
// accepted, and the states and flags expected afterwards.
struct ConfigCase {
  const char* name;
  const char* answer;
  bool accepted;
  std::vector<bool> states;
  bool current;
  bool selected;
  bool remember;
};

// Lets gtest print a failing row by its answer text, since the row's name already appears in the
// test name.
void PrintTo(const ConfigCase& c, std::ostream* os) {
  *os << "answer " << c.answer;
}

class ConfigAnswerTest : public DialogTest, public testing::WithParamInterface<ConfigCase> {};

// Every row queues one answer, shows the dialog once and checks everything it could change. The
// pending count of 0 shows that even a refused answer is used up by its showing.
TEST_P(ConfigAnswerTest, AnswerSetsStatusStatesAndFlags) {
  const ConfigCase& c = GetParam();
  queueAnswer("ShowConfigDlg", c.answer);
  Choice got = showThreeSheets();
  // Acceptance is compared as a bool, so a refused row passes for any status other than
  // kDlgAccepted.
  EXPECT_EQ(got.status == kDlgAccepted, c.accepted);
  EXPECT_EQ(got.states, c.states);
  EXPECT_EQ(got.current, c.current);
  EXPECT_EQ(got.selected, c.selected);
  EXPECT_EQ(got.remember, c.remember);
  EXPECT_EQ(vexctl::uiScriptPending(), 0);
}

// The states showThreeSheets passes in. A row expecting these means the dialog left the array
// alone.
const std::vector<bool> kUnchanged = {false, true, false};

// A plain "ok" clears all three flags, which start true, and keeps the states. "selected" with a
// list ticks exactly those 1-based positions and unticks the rest, e.g. "1,3" gives {true, false,
// true}. Refused answers are position 4 of 3, position 0, current together with selected, an
// unknown word, and text that is neither ok nor cancel. They clear the flags just as cancel does.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConfigAnswerTest,
    testing::Values(
        ConfigCase{"AllKeepsStates", "ok", true, kUnchanged, false, false, false},
        ConfigCase{"Current", "ok current", true, kUnchanged, true, false, false},
        ConfigCase{"CurrentRemembered", "ok current remember", true, kUnchanged, true, false, true},
        ConfigCase{"SelectedTicksExactly",
                   "ok selected 1,3 remember",
                   true,
                   {true, false, true},
                   false,
                   true,
                   true},
        ConfigCase{"SelectedAsShown", "ok selected", true, kUnchanged, false, true, false},
        ConfigCase{
            "SelectedNone", "ok selected none", true, {false, false, false}, false, true, false},
        ConfigCase{"Cancel", "cancel", false, kUnchanged, false, false, false},
        ConfigCase{"PositionOutOfRange", "ok selected 1,4", false, kUnchanged, false, false, false},
        ConfigCase{"PositionZero", "ok selected 0", false, kUnchanged, false, false, false},
        ConfigCase{"CurrentAndSelected", "ok current selected 2", false, kUnchanged, false, false,
                   false},
        ConfigCase{"UnknownWord", "ok everything", false, kUnchanged, false, false, false},
        ConfigCase{"NotOkOrCancel", "yes", false, kUnchanged, false, false, false}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

// With no showing queued the dialog behaves as cancelled: the array is untouched and the flags
// drop from their starting true to false.
TEST_F(DialogTest, ConfigDialogWithNothingQueuedIsCancelled) {
  Choice got = showThreeSheets();
  EXPECT_NE(got.status, kDlgAccepted);
  EXPECT_EQ(got.states, kUnchanged);
  EXPECT_FALSE(got.current || got.selected || got.remember);
}

TEST_F(DialogTest, ConfigShowingWithoutAnswerIsCancelled) {
  // An empty event list still counts as one showing without an answer and is used up. That leaves
  // the answer queued after it for the second showing.
  vexctl::uiScriptAdd("ShowConfigDlg", {});
  queueAnswer("ShowConfigDlg", "ok current");
  EXPECT_NE(showThreeSheets().status, kDlgAccepted);
  // The next showing takes the next answer.
  EXPECT_TRUE(showThreeSheets().current);
}

// The record holds one line per showing. It lists the captions in argument order, then each entry
// as its quoted id with =0 or =1, taken from the states as they were before the answer.
TEST_F(DialogTest, ConfigShowingRecordsCaptionsWithNullSeventhAndEntries) {
  queueAnswer("ShowConfigDlg", "ok");
  showThreeSheets();
  std::vector<std::string> record = vexctl::uiRecorded();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0],
            "ShowConfigDlg captions \"Sheets\" \"Current sheet\" \"Selected sheets\" "
            "\"All sheets\" \"OK\" \"Cancel\" null \"Remember\" \"Pick\" \"Help\" entries "
            "\"Sheet1\"=0 \"Sheet2\"=1 \"Sheet3\"=0");
}

// A refused answer adds a second record line after the showing line, and that line quotes the
// answer text.
TEST_F(DialogTest, UnusableConfigAnswerIsRecorded) {
  queueAnswer("ShowConfigDlg", "ok selected 9");
  showThreeSheets();
  std::vector<std::string> record = vexctl::uiRecorded();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_NE(record[1].find("unusable answer 'ok selected 9'"), std::string::npos) << record[1];
}

// In the script file a line starting with # is skipped, "show <dialog>" opens a showing, and
// "answer <text>" gives that showing its answer. Showings are used up in file order.
TEST_F(DialogTest, ConfigAnswersComeFromScriptFile) {
  auto dir = vextest::makeDir("script");
  vextest::writeFile(dir / "ui.txt",
                     "# two showings of the choice dialog\n"
                     "show ShowConfigDlg\n"
                     "answer ok selected 2,3\n"
                     "show ShowConfigDlg\n"
                     "answer cancel\n");
  std::string error;
  // uiScriptLoad returns false when it cannot load the file and puts the reason in error, which is
  // printed when the assertion fails.
  ASSERT_TRUE(vexctl::uiScriptLoad((dir / "ui.txt").string(), &error)) << error;
  Choice first = showThreeSheets();
  EXPECT_EQ(first.status, kDlgAccepted);
  // "selected 2,3" ticks positions 2 and 3 only, so the first sheet stays unticked.
  EXPECT_EQ(first.states, (std::vector<bool>{false, true, true}));
  EXPECT_NE(showThreeSheets().status, kDlgAccepted);
}

// With a count of 0, every caption, the id array and the state array may all be null, and an
// answer is still accepted and sets its flags.
TEST_F(DialogTest, ConfigDialogWithNoEntriesCanBeAccepted) {
  queueAnswer("ShowConfigDlg", "ok remember");
  bool current = false, selected = false, remember = false;
  EXPECT_EQ(ShowConfigDlg(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, 0, current, selected, remember),
            kDlgAccepted);
  EXPECT_TRUE(remember);
}

// A non-zero count with null arrays is refused, and the flags are cleared as for a cancel rather
// than left true.
TEST_F(DialogTest, ConfigDialogRefusesMissingArrays) {
  queueAnswer("ShowConfigDlg", "ok");
  bool current = true, selected = true, remember = true;
  EXPECT_NE(ShowConfigDlg("a", "b", "c", "d", "e", "f", nullptr, "h", "i", "j", nullptr, nullptr, 2,
                          current, selected, remember),
            kDlgAccepted);
  EXPECT_FALSE(current || selected || remember);
}

// ItemData holds its own copy of the id. Overwriting the source buffer, or changing a copy's
// status, leaves the original unchanged. The one-argument constructor starts with status false,
// and a null id reads back as an empty string.
TEST_F(DialogTest, ItemDataKeepsItsOwnCopyOfTheId) {
  char name[] = "Sheet1";
  ItemData item(true, name);
  std::strcpy(name, "Other");
  ItemData copy = item;
  copy.setStatus(false);
  EXPECT_STREQ(item.getId(), "Sheet1");
  EXPECT_STREQ(copy.getId(), "Sheet1");
  EXPECT_TRUE(item.getStatus());
  EXPECT_FALSE(copy.getStatus());
  EXPECT_FALSE(ItemData("Default").getStatus());
  EXPECT_STREQ(ItemData(true, nullptr).getId(), "");
}

// The expected values after one showing. Since the params start as "/img/logo.png", alignment 2,
// keep 1 and noResize 0, a row expecting those means nothing changed.
struct StampCase {
  const char* name;
  const char* answer;  // null: nothing queued
  bool accepted;
  const char* image;
  int align, keep, noResize;
};

// A null answer prints as "(none)", because streaming a null char pointer is undefined behaviour.
void PrintTo(const StampCase& c, std::ostream* os) {
  *os << "answer " << (c.answer ? c.answer : "(none)");
}

class StampAnswerTest : public DialogTest, public testing::WithParamInterface<StampCase> {};

// Each row queues its answer if it has one, shows the dialog once, and reads the outcome back from
// the fields of params.
TEST_P(StampAnswerTest, AnswerLeavesChoiceInRecord) {
  const StampCase& c = GetParam();
  if (c.answer) queueAnswer("ShowStampSettingDlg", c.answer);
  // The alignment is built from its number by a cast, because only its numeric value is compared.
  auto alignment = static_cast<STAMP_ALIGNMENT>(2);
  int keep = 1, noResize = 0;
  StampDlgParams params("/img/logo.png", alignment, keep, noResize);
  EXPECT_EQ(ShowStampSettingDlg(params) == kDlgAccepted, c.accepted);
  EXPECT_STREQ(params.imagePath, c.image);
  EXPECT_EQ(static_cast<int>(params.alignment), c.align);
  EXPECT_EQ(params.keepAspect, c.keep);
  EXPECT_EQ(params.doNotResize, c.noResize);
}

// A slash plus 259 letters, 260 characters in all. That is one more than the 259-character path
// the next test accepts.
const std::string kLongPath = "/" + std::string(259, 'a');

// An answer may set any of align, keep, noresize and image, and any key it leaves out keeps its
// value. In the Everything row the image value runs to the end of the answer, blanks included.
// "image" with nothing after it clears the path. A flag other than 0 or 1, a non-numeric alignment
// or a key without a value refuses the whole answer, and nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Answers, StampAnswerTest,
    testing::Values(
        StampCase{"Everything", "ok align 4 keep 0 noresize 1 image /my pics/stamp image.bmp", true,
                  "/my pics/stamp image.bmp", 4, 0, 1},
        StampCase{"OnlyAlignment", "ok align 7", true, "/img/logo.png", 7, 1, 0},
        StampCase{"ImageCleared", "ok image", true, "", 2, 1, 0},
        StampCase{"Cancel", "cancel", false, "/img/logo.png", 2, 1, 0},
        StampCase{"NothingQueued", nullptr, false, "/img/logo.png", 2, 1, 0},
        StampCase{"FlagNotZeroOrOne", "ok keep 2", false, "/img/logo.png", 2, 1, 0},
        StampCase{"AlignmentNotNumber", "ok align left", false, "/img/logo.png", 2, 1, 0},
        StampCase{"ValueMissing", "ok noresize", false, "/img/logo.png", 2, 1, 0}),
    [](const testing::TestParamInfo<StampCase>& info) { return info.param.name; });

TEST_F(DialogTest, StampImagePathLongerThanWindowsLimitIsRefused) {
  queueAnswer("ShowStampSettingDlg", "ok image " + kLongPath);
  auto alignment = static_cast<STAMP_ALIGNMENT>(0);
  int keep = 1, noResize = 1;
  StampDlgParams params("", alignment, keep, noResize);
  // The 260-character path is refused, and imagePath keeps its empty starting value.
  EXPECT_NE(ShowStampSettingDlg(params), kDlgAccepted);
  EXPECT_STREQ(params.imagePath, "");

  // Dropping the leading slash leaves 259 characters, which are accepted whole.
  queueAnswer("ShowStampSettingDlg", "ok image " + kLongPath.substr(1));
  EXPECT_EQ(ShowStampSettingDlg(params), kDlgAccepted);
  EXPECT_EQ(std::strlen(params.imagePath), 259u);
}

// With nothing queued, the showing is still recorded with its starting values. A null image path
// is stored and recorded as an empty string.
TEST_F(DialogTest, StampShowingIsRecordedAndNullPathKeptEmpty) {
  auto alignment = static_cast<STAMP_ALIGNMENT>(3);
  int keep = 0, noResize = 1;
  StampDlgParams params(nullptr, alignment, keep, noResize);
  ShowStampSettingDlg(params);
  EXPECT_STREQ(params.imagePath, "");
  std::vector<std::string> record = vexctl::uiRecorded();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0], "ShowStampSettingDlg image \"\" align 3 keep 0 noresize 1");
}

}  // namespace
