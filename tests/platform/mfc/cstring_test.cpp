// CString: the class library's results for parts, searching, editing, trimming, formatting,
// buffer access and conversion from wide text, edge positions included.
#include <afx.h>
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>

#include "vex_test_support.h"

namespace {

// Copies exactly GetLength bytes, so the comparison sees the stored length and not only the text
// up to a '\0'.
std::string str(const CString& s) {
  return std::string(s.GetString(), s.GetLength());
}

// A test name for a table row: its index and the letters and digits of its description.
std::string rowName(size_t index, const char* what) {
  // Test names may only hold letters, digits and underscores; for example rowName(3, "Mid(2,3)")
  // gives "r3_Mid23".
  std::string name = "r" + std::to_string(index) + "_";
  for (const char* p = what; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  }
  return name;
}

// Names a row after its what field; used for rows whose description is text that can be shown.
template <typename Row>
std::string nameOf(const testing::TestParamInfo<Row>& info) {
  return rowName(info.index, info.param.what);
}

// Names a row by its index alone; used for tables whose rows print their start text, which has no
// readable name in it.
template <typename Row>
std::string indexOf(const testing::TestParamInfo<Row>& info) {
  return "r" + std::to_string(info.index);
}

// ---- Parts ------------------------------------------------------------------------------

struct PartCase {
  const char* what;
  // The operation under test; these lambdas capture nothing, so each one converts to a plain
  // function pointer.
  CString (*take)(const CString&);
  const char* expected;
};

// gtest prints the row with this in failure messages instead of dumping the struct's bytes.
void PrintTo(const PartCase& row, std::ostream* os) {
  *os << row.what;
}

class Parts : public testing::TestWithParam<PartCase> {};

TEST_P(Parts, ClampLikeTheClassLibrary) {
  CString text("abcdef");
  EXPECT_EQ(str(GetParam().take(text)), GetParam().expected) << GetParam().what;
  // Taking a part returns a new string: the source is still "abcdef" afterwards.
  EXPECT_EQ(str(text), "abcdef");
}

// Negative counts give an empty result, starts below zero are moved to 0 (Mid(-2,3) gives "abc"),
// and counts past the end stop at the end (Mid(4,99) gives "ef"). For Mid(2,INT_MAX), start plus
// count goes beyond INT_MAX, yet the result must still be the rest of the text.
INSTANTIATE_TEST_SUITE_P(
    CString, Parts,
    testing::Values(PartCase{"Left(2)", [](const CString& s) { return s.Left(2); }, "ab"},
                    PartCase{"Left(0)", [](const CString& s) { return s.Left(0); }, ""},
                    PartCase{"Left(-3)", [](const CString& s) { return s.Left(-3); }, ""},
                    PartCase{"Left(99)", [](const CString& s) { return s.Left(99); }, "abcdef"},
                    PartCase{"Right(2)", [](const CString& s) { return s.Right(2); }, "ef"},
                    PartCase{"Right(-1)", [](const CString& s) { return s.Right(-1); }, ""},
                    PartCase{"Right(99)", [](const CString& s) { return s.Right(99); }, "abcdef"},
                    PartCase{"Mid(2)", [](const CString& s) { return s.Mid(2); }, "cdef"},
                    PartCase{"Mid(2,3)", [](const CString& s) { return s.Mid(2, 3); }, "cde"},
                    PartCase{"Mid(-2,3)", [](const CString& s) { return s.Mid(-2, 3); }, "abc"},
                    PartCase{"Mid(4,99)", [](const CString& s) { return s.Mid(4, 99); }, "ef"},
                    PartCase{"Mid(6)", [](const CString& s) { return s.Mid(6); }, ""},
                    PartCase{"Mid(50)", [](const CString& s) { return s.Mid(50); }, ""},
                    PartCase{"Mid(50,2)", [](const CString& s) { return s.Mid(50, 2); }, ""},
                    PartCase{"Mid(1,-1)", [](const CString& s) { return s.Mid(1, -1); }, ""},
                    PartCase{"Mid(2,INT_MAX)",
                             [](const CString& s) { return s.Mid(2, 0x7fffffff); }, "cdef"}),
    nameOf<PartCase>);

// ---- Searching --------------------------------------------------------------------------

struct FindCase {
  int (*find)(const CString&);
  int expected;
  const char* what;
};

void PrintTo(const FindCase& row, std::ostream* os) {
  *os << row.what;
}

class Searching : public testing::TestWithParam<FindCase> {};

TEST_P(Searching, FindsOrAnswersMinusOne) {
  // The text is ten characters long, with dots at 1, 3 and 8 and 'b' at 2 and 9.
  CString text("a.b.vdrw.b");
  EXPECT_EQ(GetParam().find(text), GetParam().expected) << GetParam().what;
}

// A character search that starts at the length or beyond gives -1, but an empty search text
// matches at the length (10). Negative starts give -1 rather than being moved to 0. FindOneOf
// returns the first position holding any listed character, which is 'v' at 4.
INSTANTIATE_TEST_SUITE_P(
    CString, Searching,
    testing::Values(
        FindCase{[](const CString& s) { return s.Find('.'); }, 1, "Find('.')"},
        FindCase{[](const CString& s) { return s.Find('.', 2); }, 3, "Find('.', 2)"},
        FindCase{[](const CString& s) { return s.Find('x'); }, -1, "Find('x')"},
        FindCase{[](const CString& s) { return s.Find('b', 10); }, -1, "Find(ch, length)"},
        FindCase{[](const CString& s) { return s.Find('b', 99); }, -1, "Find(ch, past end)"},
        FindCase{[](const CString& s) { return s.Find('a', -1); }, -1, "Find(ch, -1)"},
        FindCase{[](const CString& s) { return s.Find(".vdrw"); }, 3, "Find(text)"},
        FindCase{[](const CString& s) { return s.Find(".vdrw", 4); }, -1, "Find(text, after)"},
        FindCase{[](const CString& s) { return s.Find(".vdrw", -5); }, -1, "Find(text, -5)"},
        FindCase{[](const CString& s) { return s.Find(".b", 11); }, -1, "Find(text, past end)"},
        FindCase{[](const CString& s) { return s.Find("", 10); }, 10, "Find(empty, length)"},
        FindCase{[](const CString& s) { return s.Find(static_cast<const char*>(nullptr)); }, -1,
                 "Find(null)"},
        FindCase{[](const CString& s) { return s.ReverseFind('b'); }, 9, "ReverseFind('b')"},
        FindCase{[](const CString& s) { return s.ReverseFind('x'); }, -1, "ReverseFind('x')"},
        FindCase{[](const CString& s) { return s.FindOneOf("wv"); }, 4, "FindOneOf"}),
    nameOf<FindCase>);

// ---- Editing ----------------------------------------------------------------------------

struct EditCase {
  const char* start;
  int (*edit)(CString&);
  int result;
  const char* expected;
};

// Rows print as their start text, with anything but printable ASCII shown as '.'.
void printStart(const char* start, std::ostream* os) {
  *os << '"';
  // Control and non-ASCII bytes print as '.', so whitespace or UTF-8 starts don't garble the test
  // output.
  for (const char* p = start; *p; ++p) *os << (*p >= 0x20 && *p < 0x7f ? *p : '.');
  *os << '"';
}

void PrintTo(const EditCase& row, std::ostream* os) {
  printStart(row.start, os);
}

class Editing : public testing::TestWithParam<EditCase> {};

// For Delete and Insert, result is the new length; for Replace and Remove it is the number of
// replacements or removals.
TEST_P(Editing, ChangesTheTextAndAnswersAsTheClassLibrary) {
  CString text(GetParam().start);
  EXPECT_EQ(GetParam().edit(text), GetParam().result);
  EXPECT_EQ(str(text), GetParam().expected);
}

// Delete past the end changes nothing and returns the length (6). Delete(-3,1) starts at 0.
// Replace("aa","b") on "aaaa" matches left to right without overlap, giving 2. An empty search
// text replaces nothing, and a null replacement deletes the match.
INSTANTIATE_TEST_SUITE_P(
    CString, Editing,
    testing::Values(
        EditCase{"abcdef", [](CString& s) { return s.Delete(1, 2); }, 4, "adef"},
        EditCase{"abcdef", [](CString& s) { return s.Delete(4, 99); }, 4, "abcd"},
        EditCase{"abcdef", [](CString& s) { return s.Delete(9, 1); }, 6, "abcdef"},
        EditCase{"abcdef", [](CString& s) { return s.Delete(-3, 1); }, 5, "bcdef"},
        EditCase{"abcdef", [](CString& s) { return s.Delete(2, -1); }, 6, "abcdef"},
        EditCase{"abcdef", [](CString& s) { return s.Delete(0); }, 5, "bcdef"},
        EditCase{"abc", [](CString& s) { return s.Insert(1, 'X'); }, 4, "aXbc"},
        EditCase{"abc", [](CString& s) { return s.Insert(99, "YZ"); }, 5, "abcYZ"},
        EditCase{"abc", [](CString& s) { return s.Insert(-1, "YZ"); }, 5, "YZabc"},
        EditCase{"a/b/c", [](CString& s) { return s.Replace('/', '\\'); }, 2, "a\\b\\c"},
        EditCase{"a/b", [](CString& s) { return s.Replace('x', 'y'); }, 0, "a/b"},
        EditCase{"aaaa", [](CString& s) { return s.Replace("aa", "b"); }, 2, "bb"},
        EditCase{"x.prt.prt", [](CString& s) { return s.Replace(".prt", ""); }, 2, "x"},
        EditCase{"abc", [](CString& s) { return s.Replace("", "z"); }, 0, "abc"},
        EditCase{"abc", [](CString& s) { return s.Replace("b", nullptr); }, 1, "ac"},
        EditCase{"a b c", [](CString& s) { return s.Remove(' '); }, 2, "abc"},
        // The new text may come from the string itself.
        EditCase{"ab", [](CString& s) { return s.Replace("a", s.GetString()); }, 1, "abb"},
        EditCase{"ab", [](CString& s) { return s.Insert(1, s.GetString()); }, 4, "aabb"}),
    indexOf<EditCase>);

struct TrimCase {
  const char* start;
  // The operation returns a reference to the same string, so it can be chained; the lambdas state
  // the reference return type so they match this pointer.
  CString& (*trim)(CString&);
  const char* expected;
};

void PrintTo(const TrimCase& row, std::ostream* os) {
  printStart(row.start, os);
}

class Trimming : public testing::TestWithParam<TrimCase> {};

TEST_P(Trimming, RemovesOnlyTheEnds) {
  CString text(GetParam().start);
  // The test reads the returned reference, so it must refer to the trimmed string itself.
  EXPECT_EQ(str(GetParam().trim(text)), GetParam().expected);
}

// Trim() with no argument removes space, tab, CR, LF, vertical tab and form feed. Trim with a
// character or a set removes any of those characters from both ends but none from the middle.
INSTANTIATE_TEST_SUITE_P(
    CString, Trimming,
    testing::Values(
        TrimCase{" \t\r\n\v\fa b\t ", [](CString& s) -> CString& { return s.Trim(); }, "a b"},
        TrimCase{"  a  ", [](CString& s) -> CString& { return s.TrimLeft(); }, "a  "},
        TrimCase{"  a  ", [](CString& s) -> CString& { return s.TrimRight(); }, "  a"},
        TrimCase{"xxaxx", [](CString& s) -> CString& { return s.Trim('x'); }, "a"},
        TrimCase{"\"'a'\"", [](CString& s) -> CString& { return s.Trim("\"'"); }, "a"},
        TrimCase{"   ", [](CString& s) -> CString& { return s.Trim(); }, ""},
        TrimCase{"", [](CString& s) -> CString& { return s.Trim(); }, ""},
        // Bytes of multi-byte characters are not white space.
        TrimCase{"\xc3\xa9 ", [](CString& s) -> CString& { return s.Trim(); }, "\xc3\xa9"}),
    indexOf<TrimCase>);

// ---- Comparison and case --------------------------------------------------------------------

TEST(CString, CompareIsCaseSensitiveAndCompareNoCaseFoldsAscii) {
  CString text("Model.PRT");
  EXPECT_EQ(text.Compare("Model.PRT"), 0);
  // The comparison is by byte, so 'M' (0x4D) sorts before 'm' (0x6D).
  EXPECT_LT(text.Compare("model.prt"), 0);
  EXPECT_EQ(text.CompareNoCase("mODEL.prt"), 0);
  // When one text is a prefix of the other, the shorter one sorts first.
  EXPECT_LT(text.CompareNoCase("model.prtx"), 0);
  EXPECT_GT(text.CompareNoCase("model.pr"), 0);
  // Folding goes to lower case, as _stricmp's does: 'A' is 'a' (0x61), after '_' (0x5F).
  EXPECT_LT(CString("A").Compare("_"), 0);
  EXPECT_GT(CString("A").CompareNoCase("_"), 0);
  // An empty string compares equal to a null pointer.
  EXPECT_EQ(CString().Compare(nullptr), 0);
  EXPECT_TRUE(text == "Model.PRT");
  EXPECT_TRUE("Model.PRT" == text);
  EXPECT_TRUE(text != CString("model.prt"));
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_TRUE(CString("b") >= "a");
}

TEST(CString, CaseChangesLeaveMultiByteCharactersIntact) {
  // Only ASCII letters change case: the UTF-8 bytes of 'Ä' stay the same, so it is still upper
  // case after MakeLower.
  CString text("Ärger.PRT");
  EXPECT_EQ(str(text.MakeLower()), "Ärger.prt");
  EXPECT_EQ(str(text.MakeUpper()), "ÄRGER.PRT");
}

TEST(CString, OrdersAsAMapKey) {
  // std::map orders its keys with operator<; the second "b" finds the existing entry and adds no
  // new one.
  std::map<CString, int> counts;
  ++counts[CString("b")];
  ++counts[CString("a")];
  ++counts[CString("b")];
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(str(counts.begin()->first), "a");
  EXPECT_EQ(counts[CString("b")], 2);
}

// ---- Characters, appending -----------------------------------------------------------------

TEST(CString, CharacterAccessOutsideTheTextChangesNothing) {
  CString text("abc");
  text.SetAt(1, 'X');
  // SetAt with an index at or past the length, or below zero, is ignored.
  text.SetAt(3, 'Y');
  text.SetAt(-1, 'Y');
  EXPECT_EQ(str(text), "aXc");
  EXPECT_EQ(text[2], 'c');
  // GetAt at exactly the length returns '\0'.
  EXPECT_EQ(text.GetAt(3), '\0');
}

TEST(CString, AppendingAndConcatenation) {
  CString text("a");
  text += "b";
  text += 'c';
  text += CString("d");
  // Appending a null pointer adds nothing.
  text.Append(nullptr);
  text.AppendChar('!');
  EXPECT_EQ(str(text), "abcd!");
  EXPECT_EQ(str("<" + text + '>'), "<abcd!>");
  EXPECT_EQ(str('[' + CString("x") + "]"), "[x]");
  CString self("ab");
  // Appending a string to itself must read the source before the buffer grows; the result "abab"
  // shows that it does.
  self += self;
  EXPECT_EQ(str(self), "abab");
  EXPECT_EQ(str(CString('-', 3)), "---");
  EXPECT_EQ(str(CString("abcdef", 2)), "ab");
  self.Empty();
  EXPECT_TRUE(self.IsEmpty());
  EXPECT_EQ(str(CString(static_cast<const char*>(nullptr))), "");
}

// ---- Formatting -------------------------------------------------------------------------------

TEST(CString, FormatFollowsPrintfAndTakesCStringArguments) {
  CString name("part");
  CString text;
  // A CString is passed straight to %s and formats as its text.
  text.Format("%s_%03d_%.2f_%x_%c%%", name, 7, 1.5, 255, 'z');
  EXPECT_EQ(str(text), "part_007_1.50_ff_z%");
  text.AppendFormat(" [%-4s]", "ab");
  EXPECT_EQ(str(text), "part_007_1.50_ff_z% [ab  ]");
  text.Format("%04d %04d %04d %04d", 1, -2, 30, 400);
  EXPECT_EQ(str(text), "0001 -002 0030 0400");
  // Formatting a string into itself must read the argument before the result replaces it.
  text.Format("%s", text);  // the argument is the string being formatted
  EXPECT_EQ(str(text), "0001 -002 0030 0400");
}

TEST(CString, FormatMakesLongTexts) {
  std::string big(100000, 'q');
  CString text;
  text.Format("<%s>", big.c_str());
  // 100000 characters plus the two angle brackets give 100002.
  EXPECT_EQ(text.GetLength(), 100002);
}

// ---- Buffer access ------------------------------------------------------------------------------

TEST(CString, BufferKeepsTheTextAndReleaseTakesTheLengthGiven) {
  CString text("abc");
  // GetBuffer(10) keeps the current text and leaves room for 10 characters plus the '\0', which is
  // why snprintf is given 11.
  char* buffer = text.GetBuffer(10);
  EXPECT_STREQ(buffer, "abc");
  std::snprintf(buffer, 11, "%s", "0123456789");
  // With no length given, ReleaseBuffer takes the length up to the first '\0'.
  text.ReleaseBuffer();
  EXPECT_EQ(str(text), "0123456789");

  buffer = text.GetBuffer(4);  // shorter than the text: the text stays
  // Ending the text at index 2 leaves "01" after the release.
  buffer[2] = '\0';
  text.ReleaseBuffer();
  EXPECT_EQ(str(text), "01");

  // GetBufferSetLength(5) makes room for five characters, and ReleaseBuffer(3) then keeps only
  // three of them, whatever the buffer holds.
  buffer = text.GetBufferSetLength(5);
  std::memcpy(buffer, "vwxyz", 5);
  text.ReleaseBuffer(3);
  EXPECT_EQ(str(text), "vwx");
  text.GetBuffer();
  text.ReleaseBuffer(99);  // no more than the buffer holds
  EXPECT_EQ(str(text), "vwx");
}

}  // namespace
