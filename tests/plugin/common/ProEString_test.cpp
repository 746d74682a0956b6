// ProEString: the narrow master text, the wide copy rebuilt on demand (stale until then), the
// printf-style and plain constructors, and conversions that ignore LANG and the C locale.
#include "ProEString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "ProELocaleGuard.h"
#include "string_printing.h"
#include "vex_test_support.h"

namespace {

// Both the default-constructed and the "" text give a non-null, empty wide copy.
TEST(ProEString, WideCopyOfEmptyTextIsEmpty) {
  ProEString empty;
  ASSERT_NE(empty.getWideString(), nullptr);
  EXPECT_STREQ(empty.getWideString(), L"");
  EXPECT_STREQ(ProEString("").getWideString(), L"");
}

// LANG names a non-UTF-8 language and LC_ALL and LC_CTYPE are unset. The bytes still decode to
// code points: "\xc3\xa9" gives U+00E9 and "\xe4\xb8\xad" gives U+4E2D.
TEST(ProEString, WideCopyHoldsTheCodePointsWhateverLangAndTheCtypeLocaleSay) {
  vextest::ScopedEnv lang("LANG", "german");
  vextest::ScopedEnv all("LC_ALL", nullptr);
  vextest::ScopedEnv ctype("LC_CTYPE", nullptr);
  const std::string before = std::setlocale(LC_CTYPE, nullptr);

  ProEString text("\xc3\xa9t\xc3\xa9 \xe4\xb8\xad");  // "été 中" in the ANSI code page
  EXPECT_STREQ(text.getWideString(), L"\u00e9t\u00e9 \u4e2d");
  // The conversion must leave the process's LC_CTYPE locale as it found it.
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);

  // And back: wide host text becomes the same narrow text.
  ProEString fromHost(L"\u00e9t\u00e9 \u4e2d");
  // The wide constructor converts back to exactly the same narrow bytes.
  EXPECT_EQ(fromHost, text);
}

// Assignment and Replace change only the narrow text. A pointer from an earlier getWideString
// keeps showing the old copy until getWideString is called again.
TEST(ProEString, WideCopyStaysStaleUntilGetWideString) {
  ProEString text("old");
  const wchar_t* wide = text.getWideString();
  EXPECT_STREQ(wide, L"old");
  text = "new";
  EXPECT_STREQ(wide, L"old");  // the pointer still shows the old copy
  text.Replace("new", "newer");
  EXPECT_STREQ(wide, L"old");
  EXPECT_STREQ(text.getWideString(), L"newer");
}

// The source's wide copy is stale ("first"). The copy and the assigned string must still give
// "second" from getWideString.
TEST(ProEString, CopyingCopiesBothTexts) {
  ProEString original("first");
  original.getWideString();
  original = "second";  // the wide copy is stale: still "first"

  ProEString copy(original);
  ProEString assigned;
  assigned = original;
  for (const ProEString* s : {&copy, &assigned}) {
    EXPECT_EQ(*s, "second");
    EXPECT_STREQ(s->getWideString(), L"second");
  }
}

// The path is long enough to need its own wide buffer. A second call with no change in between
// returns the same pointer.
TEST(ProEString, RepeatedGetWideStringKeepsEarlierPointersValid) {
  ProEString path("Z:\\a\\rather\\long\\folder\\name\\that\\is\\not\\inline\\model.prt");
  const wchar_t* first = path.getWideString();
  const wchar_t* second = path.getWideString();
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, L"Z:\\a\\rather\\long\\folder\\name\\that\\is\\not\\inline\\model.prt");
}

// Single-argument constructors take '%' literally, so "%s", "%d" and "%n" read no arguments.
TEST(ProEString, PlainTextIsNeverAFormat) {
  ProEString data("100%s %d %n");
  EXPECT_EQ(data, "100%s %d %n");
  ProEString fromCString(CString("50%"));
  EXPECT_EQ(fromCString, "50%");
}

// ProEString and CString arguments are accepted for %s.
TEST(ProEString, PrintfConstructorFormatsAndTakesProgramStrings) {
  ProEString name("bracket");
  ProEString text("%s.%s v%d (%.3f)", name, CString("prt"), 28, 0.5);
  EXPECT_EQ(text, "bracket.prt v28 (0.500)");
  EXPECT_STREQ(text.getWideString(), L"bracket.prt v28 (0.500)");
}

TEST(ProEString, PrintfConstructorUsesAPointUnderTheLocaleGuard) {
  ProELocaleGuard guard;
  EXPECT_EQ(ProEString("%g", 1.5), "1.5");
}

// In "Z:\Models\Bracket.PRT.3" the last backslash is at 9 and "Bracket" spans 10 to 16. Find is
// case-sensitive, so ".prt" is found at 17 only after MakeLower.
TEST(ProEString, TextOperationsWorkOnTheNarrowText) {
  ProEString path("Z:\\Models\\Bracket.PRT.3");
  EXPECT_EQ(path.ReverseFind('\\'), 9);
  EXPECT_EQ(path.Mid(10, 7), "Bracket");
  EXPECT_EQ(path.Find(".prt"), -1);
  ProEString lower(path);
  lower.MakeLower();
  EXPECT_EQ(lower.Find(".prt"), 17);
  EXPECT_EQ(path.CompareNoCase("z:\\models\\bracket.prt.3"), 0);
  ProEString left = path.Left(2);
  EXPECT_STREQ(left.getWideString(), L"Z:");
}

// wipe clears the narrow text and also leaves the wide copy empty.
TEST(ProEStringWipe, LeavesNeitherTextNorWideCopy) {
  ProEString secret("secret-word");
  EXPECT_STREQ(secret.getWideString(), L"secret-word");
  secret.wipe();
  EXPECT_TRUE(secret.IsEmpty());
  EXPECT_STREQ(secret.getWideString(), L"");
}

}  // namespace
