// Paths and files: the path predicates on Windows-form texts, existence and creation probes,
// temporary names in the user's temporary folder and in a given folder.
#include "Paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "host/Session.h"
#include "string_printing.h"
#include "vex_control.h"
#include "vex_test_support.h"

namespace fs = std::filesystem;

namespace {

// The Windows form of a POSIX path (drive Z: is the POSIX root).
ProEString winPath(const fs::path& path) {
  // Every path handed to the code under test goes through this conversion.
  return ProEString(vextest::windowsForm(path).c_str());
}

// ---- Predicates -------------------------------------------------------------------------

struct PredicateRow {
  // Label used only in messages and test names.
  const char* function;
  // Adapter with the flag argument already fixed, so every predicate fits one pointer type.
  bool (*check)(const ProEString&);
  const char* path;
  bool expected;
};

void PrintTo(const PredicateRow& row, std::ostream* os) {
  *os << row.function << " \"" << row.path << '"';
}

class PathPredicates : public testing::TestWithParam<PredicateRow> {};

TEST_P(PathPredicates, AnswerAsDescribed) {
  const auto& row = GetParam();
  // row.path converts to a ProEString on the call.
  EXPECT_EQ(row.check(row.path), row.expected) << row.function << "(\"" << row.path << "\")";
}

// Without the prefix flag a UNC path needs a server, a share and a trailing backslash; with it,
// "\\\\" alone is enough.
bool unc(const ProEString& p) {
  return isUNCPath(p, false);
}
bool uncPrefix(const ProEString& p) {
  return isUNCPath(p, true);
}
// Without the flag a drive path needs "C:\\"; with it "C:" or "C:x" are enough, but "CC:" is not.
bool drive(const ProEString& p) {
  return isDrivePath(p, false);
}
bool driveColon(const ProEString& p) {
  return isDrivePath(p, true);
}
// checkDriveLetter returns 0 on success, so true means the letter was accepted; an empty text or a
// UNC start is refused.
bool driveLetter(const ProEString& p) {
  return checkDriveLetter(p) == 0;
}

// Per the rows, isFullPath wants a letter drive with a backslash or a UNC path with a name after
// the share, and isFileNameOnly accepts forward slashes but not a backslash or a drive colon.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPredicates,
    testing::Values(PredicateRow{"isFullPath", isFullPath, "C:\\models\\a.prt", true},
                    PredicateRow{"isFullPath", isFullPath, "z:\\", true},
                    PredicateRow{"isFullPath", isFullPath, "C:a.prt", false},
                    PredicateRow{"isFullPath", isFullPath, "C:/models/a.prt", false},
                    PredicateRow{"isFullPath", isFullPath, "1:\\a", false},
                    PredicateRow{"isFullPath", isFullPath, "\\\\server\\share\\a.prt", true},
                    PredicateRow{"isFullPath", isFullPath, "\\\\server\\share", false},
                    PredicateRow{"isFullPath", isFullPath, "models\\a.prt", false},
                    PredicateRow{"isUNCPath", unc, "\\\\server\\share\\", true},
                    PredicateRow{"isUNCPath", unc, "\\\\server\\share", false},
                    PredicateRow{"isUNCPath", unc, "\\\\\\share\\", false},
                    PredicateRow{"isUNCPath", unc, "\\\\server\\\\", false},
                    PredicateRow{"isUNCPath", unc, "\\\\", false},
                    PredicateRow{"isUNCPath+prefix", uncPrefix, "\\\\", true},
                    PredicateRow{"isUNCPath+prefix", uncPrefix, "\\a", false},
                    PredicateRow{"isDrivePath", drive, "C:\\x", true},
                    PredicateRow{"isDrivePath", drive, "C:x", false},
                    PredicateRow{"isDrivePath", drive, "\\C:\\", false},
                    PredicateRow{"isDrivePath+colon", driveColon, "C:x", true},
                    PredicateRow{"isDrivePath+colon", driveColon, "C:", true},
                    PredicateRow{"isDrivePath+colon", driveColon, "CC:", false},
                    PredicateRow{"isFileNameOnly", isFileNameOnly, "a.prt", true},
                    PredicateRow{"isFileNameOnly", isFileNameOnly, "sub/a.prt", true},
                    PredicateRow{"isFileNameOnly", isFileNameOnly, "sub\\a.prt", false},
                    PredicateRow{"isFileNameOnly", isFileNameOnly, "C:a.prt", false},
                    PredicateRow{"checkDriveLetter", driveLetter, "x", true},
                    PredicateRow{"checkDriveLetter", driveLetter, "", false},
                    PredicateRow{"checkDriveLetter", driveLetter, "\\\\s", false}),
    [](const testing::TestParamInfo<PredicateRow>& info) {
      // Function labels repeat and contain '+', so names are "r<index>_" plus the label's letters
      // and digits; row 13 "isUNCPath+prefix" becomes "r13_isUNCPathprefix".
      std::string name = "r" + std::to_string(info.index) + "_";
      for (const char* p = info.param.function; *p; ++p) {
        // The cast to unsigned char keeps isalnum defined for bytes above 127.
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

// Only backslashes count as separators: a trailing one is dropped ("C:\\models\\" gives
// "C:\\models"), and "dir/a.prt" has no folder.
TEST(Paths, FolderPathIsTheTextBeforeTheLastBackslash) {
  EXPECT_EQ(getFolderPath("C:\\models\\a.prt"), "C:\\models");
  EXPECT_EQ(getFolderPath("C:\\models\\"), "C:\\models");
  EXPECT_EQ(getFolderPath("C:\\a.prt"), "C:");
  EXPECT_EQ(getFolderPath("a.prt"), "");
  EXPECT_EQ(getFolderPath("dir/a.prt"), "");
  EXPECT_EQ(getFolderPath(""), "");
}

struct SplitRow {
  const char* label;
  const char* path;
  const char* folder;
  const char* name;
  bool hasSeparator;
};

void PrintTo(const SplitRow& row, std::ostream* os) {
  *os << '"' << row.path << '"';
}

class PathSplitting : public testing::TestWithParam<SplitRow> {};

// Either slash splits, and the folder is rebuilt with backslashes: "m/sub\\a.prt" gives folder
// "m\\sub" and name "a.prt".
TEST_P(PathSplitting, CutsAtTheLastSeparatorOfEitherKind) {
  const SplitRow& row = GetParam();
  PathParts parts = splitPath(row.path);
  EXPECT_EQ(parts.folder, row.folder);
  EXPECT_EQ(parts.name, row.name);
  EXPECT_EQ(parts.hasSeparator, row.hasSeparator);
}

// "\\a.prt" gives an empty folder with a separator, while "C:a.prt" is not split at the colon and
// has none.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathSplitting,
    testing::Values(SplitRow{"Backslashes", "C:\\models\\a.prt", "C:\\models", "a.prt", true},
                    SplitRow{"Slashes", "C:/models/a.prt", "C:\\models", "a.prt", true},
                    SplitRow{"Mixed", "m/sub\\a.prt", "m\\sub", "a.prt", true},
                    SplitRow{"TrailingSeparator", "C:\\models\\", "C:\\models", "", true},
                    SplitRow{"RootOnly", "\\a.prt", "", "a.prt", true},
                    SplitRow{"NameOnly", "a.prt", "", "a.prt", false},
                    SplitRow{"DriveRelative", "C:a.prt", "", "C:a.prt", false},
                    SplitRow{"Empty", "", "", "", false}),
    [](const testing::TestParamInfo<SplitRow>& info) { return std::string(info.param.label); });

// ---- Host working directory -----------------------------------------------------------------

TEST(Paths, CurrentDirIsTheHostsWorkingDirectoryOrEmpty) {
  auto& session = vexhost::Session::instance();
  // The folder name holds a space and a UTF-8 é, so the check also covers how the name is encoded.
  session.reset();
  fs::path dir = vextest::makeDir("work \xc3\xa9");
  ASSERT_TRUE(session.changeWorkingDirectory(winPath(dir).GetString()));
  // The working directory comes back in Windows form with a trailing backslash.
  EXPECT_EQ(getCurrentDir(), winPath(dir) + "\\");

  // When the host query fails, the answer is empty instead of an earlier directory.
  vexctl::injectFailure("ProDirectoryCurrentGet", 0, PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(getCurrentDir(), "");
  vexctl::clearInjections();
}

// ---- Files ----------------------------------------------------------------------------------

TEST(Paths, FileExistsForFilesAndFolders) {
  fs::path dir = vextest::makeDir("exists");
  vextest::writeFile(dir / "a.prt", "x");
  EXPECT_TRUE(fileExists(winPath(dir / "a.prt")));
  // A folder counts as existing as well as a file.
  EXPECT_TRUE(fileExists(winPath(dir)));
  EXPECT_FALSE(fileExists(winPath(dir / "missing.prt")));
}

TEST(Paths, CanCreateFileProbesWithoutTouchingWhatIsThere) {
  fs::path dir = vextest::makeDir("create");
  vextest::writeFile(dir / "kept.bmp", "contents");
  // An existing file counts as creatable, and its contents are left as they were.
  EXPECT_TRUE(canCreateFile(winPath(dir / "kept.bmp")));
  EXPECT_EQ(vextest::readFile(dir / "kept.bmp"), "contents");

  EXPECT_TRUE(canCreateFile(winPath(dir / "new.bmp")));
  EXPECT_FALSE(fs::exists(dir / "new.bmp"));  // the probe removed what it made

  // A missing parent folder makes the probe fail.
  EXPECT_FALSE(canCreateFile(winPath(dir / "missing" / "new.bmp")));
}

TEST(Paths, FolderWritableOnlyWhenAFileCanBeMadeThere) {
  fs::path dir = vextest::makeDir("writable");
  // The folder is passed with its trailing backslash, and the check leaves no file behind.
  EXPECT_TRUE(isFolderWritable(winPath(dir) + "\\"));
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_FALSE(isFolderWritable(winPath(dir / "missing") + "\\"));
  // In a folder that does not exist, no temporary name is made.
  EXPECT_EQ(getTempFileNameIn("cvf", winPath(dir / "missing") + "\\"), "");
}

TEST(Paths, TempFileNameInAFolderIsUniqueAndNotLeftBehind) {
  fs::path dir = vextest::makeDir("names");
  ProEString folder = winPath(dir) + "\\";
  ProEString first = getTempFileNameIn("cvfXYZ", folder);
  ProEString second = getTempFileNameIn("cvfXYZ", folder);
  // The name starts with the folder and then only "cvf", the first three characters of the prefix.
  EXPECT_EQ(first.Left(folder.GetLength() + 3), folder + "cvf");
  EXPECT_EQ(first.Find("XYZ"), -1);  // only the first three characters of the prefix
  EXPECT_NE(first, second);
  // Two calls give different names, yet no files remain in the folder.
  EXPECT_TRUE(fs::is_empty(dir));
}

struct TempFileRow {
  const char* extension;
  const char* expectedEnd;
};

void PrintTo(const TempFileRow& row, std::ostream* os) {
  *os << '"' << row.extension << '"';
}

class TempFile : public testing::TestWithParam<TempFileRow> {};

TEST_P(TempFile, IsANameInTheTempFolderWithTheExtension) {
  ProEString folder;
  // The folder is filled in through the second argument, ending with a backslash.
  ProEString name = getTempFile(GetParam().extension, folder);
  ASSERT_FALSE(folder.IsEmpty());
  EXPECT_EQ(folder.Right(1), "\\");
  EXPECT_EQ(name.Left(folder.GetLength()), folder);
  EXPECT_EQ(getFolderPath(name) + "\\", folder);
  // A leading dot in the extension makes no difference: "dxf" and ".bmp" both give a single dot
  // before the extension, and an empty one ends in ".tmp".
  EXPECT_EQ(name.Right(static_cast<int>(strlen(GetParam().expectedEnd))), GetParam().expectedEnd);
  EXPECT_EQ(name.Find(".."), -1);
  // The name is not yet taken, yet a file could be made under it.
  EXPECT_FALSE(fileExists(name));
  EXPECT_TRUE(canCreateFile(name));
}

INSTANTIATE_TEST_SUITE_P(Paths, TempFile,
                         testing::Values(TempFileRow{"dxf", ".tmp.dxf"},
                                         TempFileRow{".bmp", ".tmp.bmp"}, TempFileRow{"", ".tmp"}));

TEST(Paths, MissingTempFolderGivesNoNameAndIsNotWritable) {
  // TMPDIR names a folder that does not exist.
  vextest::ScopedEnv tmp("TMPDIR", (vextest::processDir() / "no-such-folder").c_str());
  ProEString folder;
  EXPECT_EQ(getTempFile("dxf", folder), "");
  // The folder is still reported, backslash included; "no-such-folder\\" is exactly those 15
  // characters.
  EXPECT_EQ(folder.Right(15), "no-such-folder\\");
  EXPECT_FALSE(isFolderWritable(folder));
}

TEST(Paths, TempFileWithAnEmptyExtensionIsTheBareWindowsName) {
  ProEString folder;
  ProEString name = getTempFile("", folder);
  ProEString base = name.Mid(folder.GetLength());
  // Find returns the first dot, and at length minus 4 it is the dot of ".tmp", so no earlier dot
  // exists.
  EXPECT_EQ(base.Find('.'), base.GetLength() - 4);  // one dot: "XXXX.tmp"
}

// The stand-in network answers no shares: the enumeration ends at once with none.
TEST(NetworkShares, OfAServerWithoutSharesAreNone) {
  // A server that answers no shares gives an empty list.
  EXPECT_TRUE(getNetworkShares("fileserver").empty());
}

}  // namespace
