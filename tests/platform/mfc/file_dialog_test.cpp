// The common file dialog: what a showing reads from its record (values set after construction
// count), the UI script's answers (ok with filter and path, cancel, nothing queued, unusable), and
// a path longer than the buffer.
#include <afxdlgs.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vex_control.h"

namespace {

// Filters in OPENFILENAME form: description and pattern pairs, each ending in '\0', with the
// literal's own terminator as the final '\0'. The record shows the pairs joined by '|'.
constexpr char kFilters[] = "Exe files\0*.exe\0Zip files\0*.zip\0Part files\0*.vPRT\0";

class FileDialogTest : public testing::Test {
 protected:
  // Both the script and the record are emptied, so record entries start at index 0 in each test.
  void SetUp() override {
    vexctl::uiScriptClear();
    vexctl::uiRecordClear();
  }
  void TearDown() override { vexctl::uiScriptClear(); }
  // Queues one Answer for the next CFileDialog showing, written as "ok <filter index> <path>" or
  // "cancel".
  static void answer(const std::string& line) {
    vexctl::uiScriptAdd("CFileDialog", {{vexctl::UiEventKind::Answer, "", line}});
  }
  // A Save As dialog set up after construction, as callers with long paths do.
  void prepare(CFileDialog& dialog, const char* initial, DWORD index) {
    // The dialog reads the start name from this buffer and writes the chosen path back into it,
    // where the tests read it.
    std::snprintf(buffer, sizeof buffer, "%s", initial);
    dialog.m_ofn.lpstrFilter = kFilters;
    dialog.m_ofn.nFilterIndex = index;
    dialog.m_ofn.lpstrFile = buffer;
    dialog.m_ofn.nMaxFile = sizeof buffer;
  }
  // 1040 bytes, the size the record shows as buffer=1040 and the limit the long-path test works
  // against.
  char buffer[1040] = {};
};

TEST_F(FileDialogTest, ShowingRecordsTheRecordAsSetAfterConstruction) {
  // The "ignored" name is replaced by prepare's buffer, and the record shows the buffer's text, so
  // the record is read at DoModal and not at construction.
  CFileDialog dialog(FALSE, ".zip", "ignored", OFN_HIDEREADONLY | OFN_CREATEPROMPT);
  prepare(dialog, "C:\\out\\model", 2);
  answer("ok 3 Z:\\tmp\\my folder\\x.vPRT");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  std::vector<std::string> record = vexctl::uiRecorded();
  ASSERT_EQ(record.size(), 2u);
  // The flags value is the two constructor flags combined: OFN_HIDEREADONLY (0x4) and
  // OFN_CREATEPROMPT (0x2000).
  EXPECT_EQ(record[0],
            "CFileDialog save file=[C:\\out\\model] filters=[Exe files|*.exe|Zip files|*.zip|"
            "Part files|*.vPRT] index=2 defext=[.zip] flags=0x2004 buffer=1040");
  EXPECT_EQ(record[1], "CFileDialog ok 3 Z:\\tmp\\my folder\\x.vPRT");
  EXPECT_STREQ(buffer, "Z:\\tmp\\my folder\\x.vPRT");
  // The filter index from the answer is written back into the record.
  EXPECT_EQ(dialog.m_ofn.nFilterIndex, 3u);
  EXPECT_EQ(std::string(dialog.GetPathName()), "Z:\\tmp\\my folder\\x.vPRT");
  EXPECT_EQ(std::string(dialog.GetFileName()), "x.vPRT");
  EXPECT_EQ(std::string(dialog.GetFileExt()), "vPRT");
  EXPECT_EQ(std::string(dialog.GetFileTitle()), "x");
}

TEST_F(FileDialogTest, ConstructorFilterAndNameFillTheRecord) {
  // A '|'-separated filter ending in "||" is given to the constructor; the record shows it without
  // the closing empty pair, with index 1 and the record's own 260-byte buffer.
  CFileDialog dialog(TRUE, nullptr, "C:\\in\\a.prt", OFN_HIDEREADONLY, "Parts|*.prt|All|*.*||");
  answer("ok 2 C:\\in\\b.prt");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(vexctl::uiRecorded().front(),
            "CFileDialog open file=[C:\\in\\a.prt] filters=[Parts|*.prt|All|*.*] index=1 "
            "defext=[] flags=0x4 buffer=260");
  EXPECT_EQ(std::string(dialog.GetPathName()), "C:\\in\\b.prt");
}

TEST_F(FileDialogTest, NameWithoutExtensionGetsTheDefaultExtension) {
  // The default extension is given without a dot, and the chosen name still gains ".zip".
  CFileDialog dialog(FALSE, "zip");
  prepare(dialog, "", 1);
  answer("ok 1 C:\\out\\plain");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_STREQ(buffer, "C:\\out\\plain.zip");
}

struct CancelCase {
  const char* name;
  const char* answer;  // null: nothing queued
};

class FileDialogCancel : public FileDialogTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(FileDialogCancel, ChangesNothing) {
  CFileDialog dialog(FALSE);
  prepare(dialog, "C:\\out\\model", 2);
  if (GetParam().answer) answer(GetParam().answer);
  // Every cancel row must leave the buffer text and the filter index exactly as prepare set them.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_STREQ(buffer, "C:\\out\\model");
  EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
}

// kFilters has three pairs, so index 4 names no filter and index 0 is rejected too; "ok 1" has no
// path, and "yes please" is neither ok nor cancel.
INSTANTIATE_TEST_SUITE_P(Answers, FileDialogCancel,
                         testing::Values(CancelCase{"Cancel", "cancel"},
                                         CancelCase{"NothingQueued", nullptr},
                                         CancelCase{"NoSuchFilter", "ok 4 C:\\out\\x"},
                                         CancelCase{"FilterZero", "ok 0 C:\\out\\x"},
                                         CancelCase{"NoPath", "ok 1"},
                                         CancelCase{"Unreadable", "yes please"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDialogTest, PathLongerThanTheBufferIsACancel) {
  CFileDialog dialog(FALSE);
  prepare(dialog, "C:\\out\\model", 3);
  std::string path = "C:\\" + std::string(1040 - 3, 'a');  // 1040 characters: no room for '\0'
  answer("ok 1 " + path);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_STREQ(buffer, "C:\\out\\model");
  // One character shorter, the path is 1039 characters and fits with its '\0' in the 1040 bytes.
  path.pop_back();
  answer("ok 1 " + path);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::string(buffer), path);
}

}  // namespace
