// Messages: the host's message area (a key with its argument, or a clear), the format
// argument count, and the resource message box that reads only the texts it was given.
#include "HostMessages.h"

#include <afx.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ExportMode.h"
#include "ProEExportSettings.h"
#include "host/Session.h"
#include "string_printing.h"
#include "vex_control.h"
#include "vex_test_support.h"

namespace {

// Resetting the session empties the message log before each test.
class HostMessagesTest : public testing::Test {
 protected:
  void SetUp() override { vexhost::Session::instance().reset(); }
  // The host message area's entries, in the order they arrived.
  const std::vector<vexhost::MessageEntry>& log() {
    return vexhost::Session::instance().messages().log();
  }
};

// An empty key and a null key each add one Clear entry; with a null key the argument is ignored.
TEST_F(HostMessagesTest, EmptyOrNullKeyOnlyClearsTheMessageArea) {
  showMessage("");
  showMessage(nullptr, "ignored");
  ASSERT_EQ(log().size(), 2u);
  for (const auto& entry : log()) EXPECT_EQ(entry.kind, vexhost::MessageEntry::Kind::Clear);
}

TEST_F(HostMessagesTest, KeyIsShownFromTheMessageFileWithTheWideArgument) {
  auto text = vextest::makeDir("text");
  // The message file holds a key line followed by its text line.
  vextest::writeFile(text / "pm_messages.txt", "IDS_PM_TEST\nSaved %0w.\n");
  vexhost::Session::instance().setPlugin((text.parent_path() / "vexcad.dll").string(),
                                         text.string());
  // The argument is UTF-8: the two bytes \xc3\xa9 come out as the single wide character U+00E9 in
  // place of %0w.
  EXPECT_EQ(showMessage("IDS_PM_TEST", "Z:\\caf\xc3\xa9.vprt"), 0);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].kind, vexhost::MessageEntry::Kind::Display);
  // Only the file name is logged, not its folder.
  EXPECT_EQ(log()[0].file, "pm_messages.txt");
  EXPECT_EQ(log()[0].key, "IDS_PM_TEST");
  EXPECT_EQ(log()[0].text, L"Saved Z:\\caf\u00e9.vprt.");
}

// With no user watching, a warning goes to standard error too; a host line holds 80 characters,
// so a long argument that the line cut follows whole.
TEST_F(HostMessagesTest, UnattendedWarningNamesItsArgumentWholeOnStandardError) {
  auto text = vextest::makeDir("text");
  vextest::writeFile(text / "pm_messages.txt", "IDS_PM_TEST\nLeft out of the file: %0w\n");
  vexhost::Session::instance().setPlugin((text.parent_path() / "vexcad.dll").string(),
                                         text.string());
  // The export mode is saved here and put back at the end, since the settings object is shared
  // across tests.
  auto* settings = ProEExportSettings::getInstance();
  const int mode = settings->getExportMode();
  settings->setExportMode(kExportUnattended);
  // 25 characters of text, 80 x's and "_END" make 109 characters, more than a host line holds, so
  // the whole argument must appear in brackets.
  const std::string longName = "the texture of a face of " + std::string(80, 'x') + "_END";
  struct Case {
    std::string argument, expected;
  } cases[] = {{"crate", "Vextra: Left out of the file: crate\n"},
               {longName, "[" + longName + "]\n"}};
  for (const Case& c : cases) {
    // Capturing around each call keeps every case's check to its own output.
    testing::internal::CaptureStderr();
    showWarning("IDS_PM_TEST", c.argument.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
  }
  settings->setExportMode(mode);
}

// The result is the highest digit after a %, not the number of placeholders: "%1 %9 %3" gives 9,
// while a trailing % or a % before a letter adds nothing.
TEST(HostMessages, FormatArgCountIsTheHighestDigitAfterAPercent) {
  EXPECT_EQ(getFormatArgCount(""), 0);
  EXPECT_EQ(getFormatArgCount("100%"), 0);
  EXPECT_EQ(getFormatArgCount("%2 of %1"), 2);
  EXPECT_EQ(getFormatArgCount("%1 %9 %3"), 9);
  EXPECT_EQ(getFormatArgCount("%a%s"), 0);
}

}  // namespace

namespace {

// The box's pattern "Cannot write %1 to %2 (%3), 100%% sure" asks for three texts.
class MessageBoxTest : public testing::Test {
 protected:
  // The test string library becomes the MFC resource handle so showMessageBox finds string 5
  // there; TearDown restores the previous handle.
  void SetUp() override {
    strings_ = LoadLibraryA(COMMON_TEST_STRINGS);
    ASSERT_NE(strings_, nullptr) << COMMON_TEST_STRINGS;
    previous_ = AfxGetResourceHandle();
    AfxSetResourceHandle(strings_);
    vexctl::uiRecordClear();
    // Recorded lines and scripted answers are both cleared, so each test sees only its own box and
    // its own script.
    vexctl::uiScriptClear();
  }
  void TearDown() override {
    AfxSetResourceHandle(previous_);
    if (strings_) FreeLibrary(strings_);
  }

 private:
  // Starts null so TearDown frees the library only when it was loaded.
  HMODULE strings_ = nullptr;
  HINSTANCE previous_ = nullptr;
};

TEST_F(MessageBoxTest, FillsThePlaceholdersAndReturnsTheAnswer) {
  // The script answers "no" to the next MessageBox.
  vexctl::uiScriptAdd("MessageBox", {{vexctl::UiEventKind::Answer, "", "no"}});
  // The three texts fill %1, %2 and %3 in order, and %% prints as a single %.
  int answer = showMessageBox(5, MB_YESNO, {"a.vprt", "Z:\\out", "disk full"});
  EXPECT_EQ(answer, IDNO);
  std::vector<std::string> expected = {
      "MessageBox Vextra: Cannot write a.vprt to Z:\\out (disk full), 100% sure"};
  EXPECT_EQ(vexctl::uiRecorded(), expected);
}

TEST_F(MessageBoxTest, ReadsNoMoreTextsThanItWasGiven) {
  // With no script the MB_OK box answers IDOK; with one text, %2 and %3 come out empty.
  EXPECT_EQ(showMessageBox(5, MB_OK, {"a.vprt"}), IDOK);
  std::vector<std::string> expected = {"MessageBox Vextra: Cannot write a.vprt to  (), 100% sure"};
  EXPECT_EQ(vexctl::uiRecorded(), expected);
}

}  // namespace
