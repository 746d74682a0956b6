// Tests of the message area: keys resolved in the text folder's message file, the one argument
// formatted in, the log of every call in order, a message formatted into a line without being
// shown, and typed input answered by the UI script.
#include <ProMessage.h>

#include "host_fixture.h"

namespace {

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
              "%0d of %1d\n");
  }
};

TEST_F(MessagesTest, DisplayFormatsTheArgumentAndLogsEveryCallInOrder) {
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_DONE", L"Vextra"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_PLAIN", L""), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMessageClear(), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_NARROW_FORM", L"Z:\\t\\a b.vPRT"),
            PRO_TK_NO_ERROR);
  int one = 1, two = 2;
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_NUMBER", &one, &two), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMessageDisplay(L"pm_messages.txt", "IDS_MISSING", L"x"), PRO_TK_MSG_NOT_FOUND);
  EXPECT_EQ(ProMessageDisplay(L"other.txt", "IDS_DONE", L"x"), PRO_TK_MSG_NOT_FOUND);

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
  EXPECT_EQ(std::wstring(line), longName.substr(0, PRO_LINE_SIZE - 1));
  EXPECT_EQ(ProMessageToBuffer(line, L"pm_messages.txt", "IDS_MISSING", L"x"),
            PRO_TK_MSG_NOT_FOUND);
  EXPECT_STREQ(line, L"");
  EXPECT_TRUE(session().messages().log().empty());
}

TEST_F(MessagesTest, ClearEmptiesTheArea) {
  ProMessageDisplay(L"pm_messages.txt", "IDS_DONE", L"A");
  EXPECT_EQ(session().messages().current(), L"A was written.");
  ProMessageClear();
  EXPECT_EQ(session().messages().current(), L"");
}

TEST_F(MessagesTest, StringReadTakesTheScriptedAnswerCutToTheBuffer) {
  vexctl::uiScriptAdd("message_input", {{vexctl::UiEventKind::Answer, "", "drawing_of_plate"}});
  vexctl::uiScriptAdd("message_input", {{vexctl::UiEventKind::Answer, "", "abcdefghij"}});
  wchar_t buffer[32];
  ASSERT_EQ(ProMessageStringRead(32, buffer), PRO_TK_NO_ERROR);
  EXPECT_STREQ(buffer, L"drawing_of_plate");
  ASSERT_EQ(ProMessageStringRead(8, buffer), PRO_TK_NO_ERROR);
  EXPECT_STREQ(buffer, L"abcdefg");
  // Nothing queued: the user enters nothing.
  EXPECT_EQ(ProMessageStringRead(8, buffer), PRO_TK_MSG_USER_QUIT);
  EXPECT_EQ(vexctl::uiRecorded().back(), "message_input: (nothing entered)");
}

}  // namespace
