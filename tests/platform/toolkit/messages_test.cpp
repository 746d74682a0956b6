// Tests of the message area: keys resolved in the text folder's message file, the one argument
// formatted in, the log of every call in order, a message formatted into a line without being
// shown, each message's class as its file gives it, and typed input answered by the UI script.
#include <ProMessage.h>

#include <algorithm>

#include "host_fixture.h"

namespace {

// Each message is a key line followed by its text line, and lines starting with # and blank lines
// between entries are passed over. %0w, %0s and %0d/%1d take the arguments, and %% is one percent
// sign. A leading %C plus a letter gives the class, with or without a space after it; the unknown
// %CX is kept in the text.
class MessagesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    writeText("pm_messages.txt",
              "# messages of the test plug-in\n"
              "IDS_DONE\n"
              "%0w was written.\n"
              "#\n"
              "#\n"
              "\n"
              "IDS_PLAIN\n"
              "Options changed; 100%% sure.\n"
              "IDS_NARROW_FORM\n"
              "Saved to %0s\n"
              "IDS_NUMBER\n"
              "%0d of %1d\n"
              "IDS_FAILED\n"
              "%CE The %0w file could not be written.\n"
              "IDS_LEFT_OUT\n"
              "%CWLeft out: %0w.\n"
              "IDS_ASK\n"
              "%CP Enter a name:\n"
              "IDS_INFO\n"
              "%CI Saved.\n"
              "IDS_UNKNOWN_CLASS\n"
              "%CX stays as written.\n");
  }
};

TEST_F(MessagesTest, DisplayFormatsTheArgumentAndLogsEveryCallInOrder) {
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_DONE", L"Vextra"), PRO_TK_NO_ERROR);
  // An empty argument is fine for a text without placeholders.
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_PLAIN", L""), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMessageClear(), PRO_TK_NO_ERROR);
  // The backslashes are part of the argument and come through unchanged, not read as format codes.
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_NARROW_FORM", L"Z:\\t\\a b.vPRT"),
            PRO_TK_NO_ERROR);
  int one = 1, two = 2;
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_NUMBER", &one, &two), PRO_TK_NO_ERROR);
  // An unknown key and an unknown file both return PRO_TK_MSG_NOT_FOUND, yet both are still logged
  // under their key as "(no such message)".
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_MISSING", L"x"), PRO_TK_MSG_NOT_FOUND);
  EXPECT_EQ(ProMessageDisplay(L"other.txt", "IDS_DONE", L"x"), PRO_TK_MSG_NOT_FOUND);

  // printable() puts each entry's key before its text, and a clear shows as "(clear)", all in call
  // order.
  std::vector<std::string> expected = {"IDS_DONE: Vextra was written.",
                                       "IDS_PLAIN: Options changed; 100% sure.",
                                       "(clear)",
                                       "IDS_NARROW_FORM: Saved to Z:\\t\\a b.vPRT",
                                       "IDS_NUMBER: 1 of 2",
                                       "IDS_MISSING: (no such message)",
                                       "IDS_DONE: (no such message)"};
  EXPECT_EQ(session().messages().printable(), expected);
}

TEST_F(MessagesTest, ToBufferFormatsCutsToALineAndShowsNothing) {
  ProLine line;
  ASSERT_EQ(ProMessageToBuffer(line, L"pm_messages.txt", "IDS_DONE", L"Vextra"), PRO_TK_NO_ERROR);
  EXPECT_STREQ(line, L"Vextra was written.");
  std::wstring longName(200, L'n');
  ASSERT_EQ(ProMessageToBuffer(line, L"pm_messages.txt", "IDS_DONE", longName.c_str()),
            PRO_TK_NO_ERROR);
  // The line holds at most PRO_LINE_SIZE - 1 characters plus the terminator, so the 200-character
  // argument is cut short.
  EXPECT_EQ(std::wstring(line), longName.substr(0, PRO_LINE_SIZE - 1));
  EXPECT_EQ(ProMessageToBuffer(line, L"pm_messages.txt", "IDS_MISSING", L"x"),
            PRO_TK_MSG_NOT_FOUND);
  // On failure the line is left empty, and nothing at all reaches the log.
  EXPECT_STREQ(line, L"");
  EXPECT_TRUE(session().messages().log().empty());
}

struct ClassCase {
  const char* key;
  const wchar_t* shown;
  vexhost::MessageClass messageClass;
};

class MessageClassTest : public MessagesTest, public testing::WithParamInterface<ClassCase> {};

// With one logged entry, firstErrorFrom(0) finds it only when its class is Error.
// firstErrorFrom(1) starts past the end and finds nothing.
TEST_P(MessageClassTest, IsKeptWithTheMessageAndNotShown) {
  const ClassCase& c = GetParam();
  ASSERT_EQ(ProMessageDisplay(L"pm_messages.txt", c.key, L"Vextra"), PRO_TK_NO_ERROR);
  ASSERT_EQ(session().messages().log().size(), 1u);
  EXPECT_EQ(session().messages().log()[0].text, c.shown);
  EXPECT_EQ(session().messages().log()[0].messageClass, c.messageClass);
  EXPECT_EQ(session().messages().firstErrorFrom(0) != nullptr,
            c.messageClass == vexhost::MessageClass::Error);
  EXPECT_EQ(session().messages().firstErrorFrom(1), nullptr);
  ProLine line;
  ASSERT_EQ(ProMessageToBuffer(line, L"pm_messages.txt", c.key, L"Vextra"), PRO_TK_NO_ERROR);
  EXPECT_STREQ(line, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, MessageClassTest,
    testing::Values(ClassCase{"IDS_FAILED", L"The Vextra file could not be written.",
                              vexhost::MessageClass::Error},
                    ClassCase{"IDS_LEFT_OUT", L"Left out: Vextra.", vexhost::MessageClass::Warning},
                    ClassCase{"IDS_ASK", L"Enter a name:", vexhost::MessageClass::Prompt},
                    ClassCase{"IDS_INFO", L"Saved.", vexhost::MessageClass::Info},
                    ClassCase{"IDS_DONE", L"Vextra was written.", vexhost::MessageClass::Info},
                    ClassCase{"IDS_UNKNOWN_CLASS", L"%CX stays as written.",
                              vexhost::MessageClass::Info}),
    [](const testing::TestParamInfo<ClassCase>& info) {
      // Drops the 4-character "IDS_" prefix and the underscores, so IDS_LEFT_OUT becomes LEFTOUT.
      std::string name = info.param.key + 4;
      name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
      return name;
    });

TEST_F(MessagesTest, AHostWarningIsAWarningAndNoError) {
  // A warning raised by the host joins the same log but does not count as an error.
  session().messages().warn("the file was damaged");
  ASSERT_EQ(session().messages().log().size(), 1u);
  EXPECT_EQ(session().messages().log()[0].messageClass, vexhost::MessageClass::Warning);
  EXPECT_EQ(session().messages().firstErrorFrom(0), nullptr);
}

TEST_F(MessagesTest, ClearEmptiesTheArea) {
  ProMessageDisplay(L"pm_messages.txt", "IDS_DONE", L"A");
  // current() holds the last shown text until a clear empties it.
  EXPECT_EQ(session().messages().current(), L"A was written.");
  ProMessageClear();
  EXPECT_EQ(session().messages().current(), L"");
}

TEST_F(MessagesTest, StringReadTakesTheScriptedAnswerCutToTheBuffer) {
  // Answers queued under message_input are used one per read, in order.
  vexctl::uiScriptAdd("message_input", {{vexctl::UiEventKind::Answer, "", "drawing_of_plate"}});
  vexctl::uiScriptAdd("message_input", {{vexctl::UiEventKind::Answer, "", "abcdefghij"}});
  wchar_t buffer[32];
  ASSERT_EQ(ProMessageStringRead(32, buffer), PRO_TK_NO_ERROR);
  EXPECT_STREQ(buffer, L"drawing_of_plate");
  // A size of 8 leaves room for 7 characters and the terminator, so "abcdefghij" becomes
  // "abcdefg".
  ASSERT_EQ(ProMessageStringRead(8, buffer), PRO_TK_NO_ERROR);
  EXPECT_STREQ(buffer, L"abcdefg");
  // Nothing queued: the user enters nothing.
  EXPECT_EQ(ProMessageStringRead(8, buffer), PRO_TK_MSG_USER_QUIT);
  EXPECT_EQ(vexctl::uiRecorded().back(), "message_input: (nothing entered)");
}

}  // namespace
