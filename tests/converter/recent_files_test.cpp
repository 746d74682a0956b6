// The recent-file list: a missing file given alone removes its exact entry only; dropped files
// are listed when they exist and never opened; paths too long for the list are refused whole.
#include <afxadv.h>
#include <afxwin.h>
#include <gtest/gtest.h>
#include <vexwin/window_table.h>

#include "CFlintorApp.h"
#include "converter_support.h"

namespace {

using convertertest::ConverterTest;
using convertertest::windowsForm;
namespace fs = std::filesystem;

class RecentFiles : public ConverterTest {
 protected:
  // Reads File1 to File4 in order, the four entries the application keeps, and skips the empty
  // ones.
  std::vector<std::string> listed(CFlintorApp& app) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 4; ++i) {
      CString entry = app.GetProfileString("Recent File List", ("File" + std::to_string(i)).c_str());
      if (!entry.IsEmpty()) entries.push_back(entry.GetString());
    }
    return entries;
  }
};

// The two entries differ only in the case of "gone". The first application is destroyed before the
// run, so the run reads the profile as written. The run's exit code does not matter here, only the
// list it leaves.
TEST_F(RecentFiles, MissingFileAloneRemovesOnlyItsExactEntry) {
  std::string lower = windowsForm(work / "gone.vprt");
  std::string upper = windowsForm(work / "GONE.vprt");
  {
    CFlintorApp app;
    start(app, false);
    app.WriteProfileString("Recent File List", "File1", upper.c_str());
    app.WriteProfileString("Recent File List", "File2", lower.c_str());
  }
  run({lower + "\""});
  CFlintorApp app;
  start(app, false);
  EXPECT_EQ(listed(app), std::vector<std::string>{upper});
}

// The drop names one existing file and one missing file. Only the existing file may be listed, and
// no "open" may reach the control log. After WM_CLOSE the main window must be gone.
TEST_F(RecentFiles, DropAddsExistingFilesAndOpensNone) {
  fs::path there = work / "there.vPRT";
  vextest::writeFile(there, convertertest::viewerFileBytes());
  CFlintorApp app;
  start(app, true);
  HDROP drop = vexwin::makeDrop({windowsForm(there), windowsForm(work / "gone.vPRT")});
  SendMessageA(app.GetMainWnd()->m_hWnd, WM_DROPFILES, WPARAM(drop), 0);
  EXPECT_EQ(listed(app), std::vector<std::string>{windowsForm(there)});
  for (const auto& line : controlLog()) {
    EXPECT_EQ(line.rfind("open", 0), std::string::npos);
  }
  SendMessageA(app.GetMainWnd()->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.GetMainWnd(), nullptr);
  app.ExitInstance();
}

// A path of 1024 characters or more is refused, not cut to another file's name.
TEST_F(RecentFiles, PathsTooLongForTheListAreRefusedWhole) {
  // Adds 120-character folders until the Windows form reaches 850 characters. For a 900-character
  // base with its backslash, the names get 123 'f' and 124 'g', giving paths of 1023 and 1024
  // characters.
  fs::path deep = work;
  while (windowsForm(deep).size() < 850) deep /= std::string(120, 'd');
  fs::create_directories(deep);
  std::string base = windowsForm(deep) + "\\";
  fs::path fits = deep / std::string(1023 - base.size(), 'f');
  fs::path tooLong = deep / std::string(1024 - base.size(), 'g');
  // Both files exist, so the only reason left to refuse the longer one is its length.
  vextest::writeFile(fits, "x");
  vextest::writeFile(tooLong, "x");
  ASSERT_EQ(windowsForm(fits).size(), 1023u);
  ASSERT_EQ(windowsForm(tooLong).size(), 1024u);
  CFlintorApp app;
  start(app, false);
  // The longer path is added first, so an empty list shows it was refused whole rather than listed
  // in a shortened form.
  app.AddToRecentFileList(windowsForm(tooLong).c_str());
  EXPECT_TRUE(listed(app).empty());
  app.AddToRecentFileList(windowsForm(fits).c_str());
  EXPECT_EQ(listed(app), std::vector<std::string>{windowsForm(fits)});
}

TEST(BusyCursor, ComesFromTheProgramsFolder) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string folder(program);
  // Keeps the program's folder up to and including the last backslash, so the cursor is expected
  // at that folder followed by "aero_busy.ani".
  folder = folder.substr(0, folder.find_last_of('\\') + 1);
  EXPECT_EQ(std::string(busyCursorPath().GetString()), folder + "aero_busy.ani");
}

}  // namespace
