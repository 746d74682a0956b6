// CString's conversions through the Windows stand-in: wide text through the ANSI code page
// (UTF-8, whatever LANG and the C locale say) and texts loaded from a module's string table.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "vex_test_support.h"

namespace {

std::string str(const CString& s) {
  return std::string(s.GetString(), s.GetLength());
}

// ---- Wide text --------------------------------------------------------------------------------

TEST(CStringConversion, WideTextBecomesUtf8WhateverTheLocaleAndLang) {
  vextest::ScopedEnv lang("LANG", "german");
  vextest::ScopedEnv all("LC_ALL", nullptr);
  std::string before = std::setlocale(LC_CTYPE, nullptr);
  CString text(L"é\x4e2d\U0001F600");
  EXPECT_EQ(str(text), "\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80");
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
  text = L"ab";
  EXPECT_EQ(str(text), "ab");
  EXPECT_EQ(str(CString(L"xyz", 2)), "xy");
  EXPECT_EQ(str(CString(static_cast<const wchar_t*>(nullptr))), "");
}

TEST(CStringConversion, AppendingWideTextConvertsIt) {
  CString text("caf");
  text += L"\u00e9";
  EXPECT_EQ(str(text), "caf\xc3\xa9");
}

// CString::LoadString reads the resource module that AfxWinInit set.
TEST(CStringConversion, LoadStringReadsTheResourceModule) {
  HMODULE strings = LoadLibraryA(MFC_TEST_STRINGS);
  ASSERT_NE(strings, nullptr) << MFC_TEST_STRINGS;
  ASSERT_TRUE(AfxWinInit(strings, nullptr, nullptr, 0));

  CString text("unchanged");
  EXPECT_TRUE(text.LoadString(7));
  EXPECT_STREQ(text, "Publishing %1 to %2");
  // Longer than the first buffer the class tries.
  EXPECT_TRUE(text.LoadString(8));
  EXPECT_EQ(text.GetLength(), 6 + 4 * 70 + 3);
  EXPECT_EQ(text.Left(5), "Caf\xc3\xa9");
  EXPECT_EQ(text.Right(3), "end");

  text = "unchanged";
  EXPECT_FALSE(text.LoadString(99));
  EXPECT_EQ(text, "unchanged");
  FreeLibrary(strings);
}

}  // namespace
