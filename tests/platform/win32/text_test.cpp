// Text conversion with UTF-8 as the ANSI code page whatever the locale says, and message boxes
// answered by the UI script.
#include <gtest/gtest.h>
#include <windows.h>

#include <clocale>
#include <string>

#include "vex_control.h"
#include "vex_test_support.h"

namespace {

// The first call, with no output buffer and length -1, returns the count including the terminator.
// The second call fills the buffer, and resize drops the terminator. For example, "Café" is 5
// bytes in and 5 wide characters counted, which gives 4.
std::wstring toWide(const std::string& text) {
  int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(size_t(size), L'\0');
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), size), size);
  out.resize(size_t(size) - 1);
  return out;
}

// Works the same way in the other direction; the returned size counts bytes, including the
// terminator.
std::string toNarrow(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size_t(size), '\0');
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr),
            size);
  out.resize(size_t(size) - 1);
  return out;
}

const std::string kAccented = "Caf\xC3\xA9";    // "Café"
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, four bytes

TEST(Text, AccentAndFourByteCharacterConvertBothWays) {
  EXPECT_EQ(toWide(kAccented), L"Caf\u00e9");
  // One wchar_t holds U+1F600 here, so wide characters in this build are wider than 16 bits.
  EXPECT_EQ(toWide(kEmoji), std::wstring(1, wchar_t(0x1F600)));
  EXPECT_EQ(toNarrow(L"Caf\u00e9"), kAccented);
  EXPECT_EQ(toNarrow(std::wstring(1, wchar_t(0x1F600))), kEmoji);
  // A UTF-16 pair held in two wide characters is the same character.
  EXPECT_EQ(toNarrow(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}), kEmoji);
}

TEST(Text, ConversionIgnoresLangAndTheCLocale) {
  vextest::ScopedEnv lang("LANG", "german");
  // LC_ALL is unset so that LANG alone would decide what setlocale(LC_CTYPE, "") selects.
  vextest::ScopedEnv all("LC_ALL", nullptr);
  // Copied, because the string setlocale returns may be overwritten by the next setlocale call.
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  EXPECT_EQ(toWide(kAccented + kEmoji), L"Caf\u00e9" + std::wstring(1, wchar_t(0x1F600)));
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(toNarrow(L"Caf\u00e9"), kAccented);
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(Text, TruncationToAFixedBufferNeverCutsACharacter) {
  std::wstring wide = L"a\u00e9" + std::wstring(1, wchar_t(0x1F600));  // 1 + 2 + 4 bytes
  char buffer[8];
  // Room for "aé" and the terminator, not for the four-byte character.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, buffer, 5, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The output holds "a" (1 byte), "é" (2 bytes) and the terminator, 4 bytes in all. The fifth
  // byte cannot take the 4-byte character, so it is left out.
  EXPECT_EQ(std::string(buffer), "a\xC3\xA9");
  // Three bytes hold "a" and the terminator; half of "é" is never written.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, buffer, 3, nullptr, nullptr), 0);
  EXPECT_EQ(std::string(buffer), "a");
  wchar_t small[2];
  // Two wide characters hold "a" and the terminator; the call still returns 0 because "bc" did not
  // fit.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
  EXPECT_EQ(std::wstring(small), L"a");
}

TEST(Text, InvalidBytesBecomeReplacementOrFailWhenAskedTo) {
  // 0xC3 begins a two-byte sequence, but '(' cannot continue it. Without flags it becomes U+FFFD
  // and the '(' is kept.
  EXPECT_EQ(toWide("a\xC3("), L"a\uFFFD(");
  wchar_t buffer[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\xC3(", -1, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  // A code page the conversion does not support is rejected with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", -1, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Text, AutomationStringsKeepTheirLengthAndTerminator) {
  // The embedded NUL is part of the length, and a terminator still follows the 5 characters.
  BSTR text = SysAllocStringLen(L"ab\0cd", 5);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 5u);
  EXPECT_EQ(text[5], L'\0');
  SysFreeString(text);
  BSTR empty = SysAllocString(L"");
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST(Text, ThreadLocaleComesFromTheEnvironment) {
  vextest::ScopedEnv locale("VEXTRA_THREAD_LOCALE", "0x0407");
  // 0x0407 & 0xFF is 0x07, which is 7.
  EXPECT_EQ(GetThreadLocale() & 0xFF, 7u);
}

TEST(MessageBox, ScriptAnswersAndEveryBoxIsRecorded) {
  vexctl::uiScriptClear();
  vexctl::uiRecordClear();
  // The scripted "no" answers only the next message box.
  vexctl::uiScriptAdd("MessageBox", {{vexctl::UiEventKind::Answer, "", "no"}});
  EXPECT_EQ(MessageBoxA(nullptr, "Overwrite m.zip?", "Vextra", MB_YESNO | MB_ICONQUESTION), IDNO);
  // Without a scripted answer the box's default button answers.
  EXPECT_EQ(MessageBoxA(nullptr, "Again?", "Vextra", MB_YESNO), IDYES);
  // MB_DEFBUTTON2 makes the second button, No, the default.
  EXPECT_EQ(MessageBoxA(nullptr, "Again?", "Vextra", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Done", "Vextra", MB_OK), IDOK);
  vexctl::uiScriptAdd("MessageBox", {{vexctl::UiEventKind::Answer, "", "close"}});
  // A scripted "close" on a box with a Cancel button answers IDCANCEL.
  EXPECT_EQ(MessageBoxA(nullptr, "Continue?", "Vextra", MB_YESNOCANCEL), IDCANCEL);
  // Every box is recorded in order as "MessageBox <caption>: <text>", whether a script or a
  // default answered it.
  EXPECT_EQ(vexctl::uiRecorded(),
            (std::vector<std::string>{"MessageBox Vextra: Overwrite m.zip?",
                                      "MessageBox Vextra: Again?", "MessageBox Vextra: Again?",
                                      "MessageBox Vextra: Done", "MessageBox Vextra: Continue?"}));
  // Both scripted answers were used up.
  EXPECT_EQ(vexctl::uiScriptPending(), 0);
  vexctl::uiRecordClear();
}

}  // namespace
