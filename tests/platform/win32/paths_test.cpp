// Windows paths on the POSIX file system: drive mapping, separators, case-insensitive lookup,
// refused names, the process's current directory, attributes, temporary names, path splitting.
#include "vexwin/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "vex_control.h"
#include "vex_test_support.h"

namespace fs = std::filesystem;

namespace {

// Restores the process's current directory after a test that changes it.
class CurrentDirectoryGuard {
 public:
  // Saves the current directory in its Windows form when constructed, so the destructor can put it
  // back.
  CurrentDirectoryGuard() {
    char buffer[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, buffer);
    saved_ = buffer;
  }
  // Without this, later tests would resolve relative names against a drive folder that one test
  // had set up.
  ~CurrentDirectoryGuard() { SetCurrentDirectoryA(saved_.c_str()); }

 private:
  std::string saved_;
};

// One row of the mapping table. error 0 means the mapping must succeed; otherwise it holds the
// Windows error expected.
struct MappingCase {
  const char* name;
  const char* windows;  // "@" stands for the drive C folder's Windows text after "C:"
  const char* posix;    // relative to the drive C folder; empty when refused
  DWORD error;
};

class PathMapping : public testing::TestWithParam<MappingCase> {};

// Builds a drive C folder with real names (Part.PRT, Sub Folder, an accented file) so that lookups
// in another case have something to match. VEXTRA_DRIVE_C points drive C at it for this test only.
TEST_P(PathMapping, MapsOrRefusesWithTheWindowsError) {
  fs::path driveC = vextest::makeDir("driveC");
  fs::create_directories(driveC / "Models" / "Sub Folder");
  vextest::writeFile(driveC / "Models" / "Part.PRT", "x");
  vextest::writeFile(driveC / "Models" / "\u00c9t\u00e9.txt", "x");
  vextest::ScopedEnv drive("VEXTRA_DRIVE_C", driveC.c_str());
  const MappingCase& c = GetParam();
  std::string posix;
  DWORD error = 0;
  bool ok = vexwin::toPosixPath(c.windows, &posix, &error);
  if (c.error) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, c.error);
  } else {
    ASSERT_TRUE(ok) << "error " << error;
    // An empty posix field means the drive folder itself, as with "C:\\". Names that exist come
    // back in their on-disk case, so "C:\\MODELS\\part.prt" gives Models/Part.PRT.
    fs::path expected = *c.posix ? (driveC / c.posix).lexically_normal() : driveC;
    EXPECT_EQ(posix, expected.string());
  }
}

// Rows to note: "part.prtx" matches nothing, so it keeps the caller's case. In
// "models\\New\\A.txt" only Models is found on disk, and the missing tail New/A.txt stays as
// given. A trailing blank and dot are dropped. Unmapped drives, driveless or UNC paths and the
// empty string give ERROR_PATH_NOT_FOUND. Characters such as < | ? * " or a tab, and a colon after
// the drive, give ERROR_INVALID_NAME.
INSTANTIATE_TEST_SUITE_P(
    Rules, PathMapping,
    testing::Values(
        MappingCase{"backslashes", "C:\\Models\\Part.PRT", "Models/Part.PRT", 0},
        MappingCase{"forward_slashes", "C:/Models/Part.PRT", "Models/Part.PRT", 0},
        MappingCase{"mixed_and_doubled", "c:\\Models//Sub Folder\\..\\.\\Part.PRT",
                    "Models/Part.PRT", 0},
        MappingCase{"other_case_found", "C:\\MODELS\\part.prt", "Models/Part.PRT", 0},
        MappingCase{"accented_other_case_found", "C:\\MODELS\\\u00e9T\u00c9.TXT",
                    "Models/\u00c9t\u00e9.txt", 0},
        MappingCase{"longer_name_is_another", "C:\\MODELS\\part.prtx", "Models/part.prtx", 0},
        MappingCase{"missing_tail_keeps_case", "C:\\models\\New\\A.txt", "Models/New/A.txt", 0},
        MappingCase{"trailing_blank_and_dot", "C:\\Models\\Part.PRT. ", "Models/Part.PRT", 0},
        MappingCase{"drive_root", "C:\\", "", 0},
        MappingCase{"unmapped_drive", "Q:\\x", "", ERROR_PATH_NOT_FOUND},
        MappingCase{"driveless_absolute", "\\Models\\Part.PRT", "", ERROR_PATH_NOT_FOUND},
        MappingCase{"unc", "\\\\server\\share\\a.txt", "", ERROR_PATH_NOT_FOUND},
        MappingCase{"unc_forward", "//server/share/a.txt", "", ERROR_PATH_NOT_FOUND},
        MappingCase{"empty", "", "", ERROR_PATH_NOT_FOUND},
        MappingCase{"quote", "C:\\out\\x\" & y.zip", "", ERROR_INVALID_NAME},
        MappingCase{"less_than", "C:\\a<b", "", ERROR_INVALID_NAME},
        MappingCase{"pipe", "C:\\a|b", "", ERROR_INVALID_NAME},
        MappingCase{"question", "C:\\a?b", "", ERROR_INVALID_NAME},
        MappingCase{"star", "C:\\a*b", "", ERROR_INVALID_NAME},
        MappingCase{"control_character", "C:\\a\tb", "", ERROR_INVALID_NAME},
        MappingCase{"colon_after_drive", "C:\\out\\a:b.vPRT", "", ERROR_INVALID_NAME}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, DriveZIsThePosixRootAndWindowsFormRoundTrips) {
  fs::path dir = vextest::makeDir("round trip");
  std::string windows = vexwin::toWindowsPath(dir.string());
  EXPECT_EQ(windows.substr(0, 3), "Z:\\");
  EXPECT_EQ(windows.find('/'), std::string::npos);
  std::string back;
  ASSERT_TRUE(vexwin::toPosixPath(windows, &back, nullptr));
  EXPECT_EQ(back, dir.string());
}

// A path under the folder mapped to D gets D: instead of Z:. The folder itself becomes "D:\\",
// with the trailing backslash of a drive root.
TEST(Paths, PosixPathInsideAMappedDriveGetsThatDrive) {
  fs::path driveD = vextest::makeDir("driveD");
  vextest::ScopedEnv drive("VEXTRA_DRIVE_D", driveD.c_str());
  EXPECT_EQ(vexwin::toWindowsPath((driveD / "a" / "b.txt").string()), "D:\\a\\b.txt");
  EXPECT_EQ(vexwin::toWindowsPath(driveD.string()), "D:\\");
}

// The current directory is kept in the form it was set ("C:\\Work"), not as a POSIX path. Plain
// relative names, the drive-relative "C:MODEL.PRT" and "..\\Work\\model.prt" all resolve against
// it, in any case.
TEST(Paths, ProcessCurrentDirectoryIsKeptInTheCallersFormAndResolvesRelativeNames) {
  CurrentDirectoryGuard guard;
  fs::path driveC = vextest::makeDir("cwdDrive");
  fs::create_directories(driveC / "Work");
  vextest::writeFile(driveC / "Work" / "model.prt", "m");
  vextest::ScopedEnv drive("VEXTRA_DRIVE_C", driveC.c_str());

  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Work"));
  char buffer[MAX_PATH];
  // When the text fits, the length returned leaves out the terminator: 7 for "C:\\Work".
  ASSERT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), std::string("C:\\Work").size());
  EXPECT_STREQ(buffer, "C:\\Work");
  EXPECT_NE(GetFileAttributesA("model.prt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA("C:MODEL.PRT"), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA("..\\Work\\model.prt"), INVALID_FILE_ATTRIBUTES);

  // A failed change leaves the directory as it was.
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\Missing"));
  // A missing folder gives ERROR_FILE_NOT_FOUND and a file gives ERROR_DIRECTORY. In both cases
  // the directory stays "C:\\Work".
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\Work\\model.prt"));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  GetCurrentDirectoryA(MAX_PATH, buffer);
  EXPECT_STREQ(buffer, "C:\\Work");

  // A buffer too small gets nothing and the size needed, terminator included.
  char small[4] = "old";
  // A 4-byte buffer cannot hold 7 characters plus the terminator, so the call returns 8 and leaves
  // "old" in place.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), std::string("C:\\Work").size() + 1);
  EXPECT_STREQ(small, "old");
}

TEST(Files, AttributesTellFoldersAndReadOnlyFiles) {
  fs::path dir = vextest::makeDir("attributes");
  vextest::writeFile(dir / "plain.txt", "p");
  vextest::writeFile(dir / "locked.txt", "l");
  // Taking away every write bit is what makes the file report FILE_ATTRIBUTE_READONLY.
  fs::permissions(dir / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
  std::string windows = vexwin::toWindowsPath(dir.string());

  // A folder reports exactly FILE_ATTRIBUTE_DIRECTORY, with no other bit set.
  EXPECT_EQ(GetFileAttributesA(windows.c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
  DWORD plain = GetFileAttributesA((windows + "\\plain.txt").c_str());
  EXPECT_EQ(plain & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY), 0u);
  EXPECT_NE(plain, INVALID_FILE_ATTRIBUTES);
  DWORD locked = GetFileAttributesA((windows + "\\LOCKED.TXT").c_str());
  ASSERT_NE(locked, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(locked & FILE_ATTRIBUTE_READONLY);

  // A missing file in an existing folder gives ERROR_FILE_NOT_FOUND, a missing parent gives
  // ERROR_PATH_NOT_FOUND, and a wildcard gives ERROR_INVALID_NAME.
  EXPECT_EQ(GetFileAttributesA((windows + "\\none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesA((windows + "\\no\\none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesA((windows + "\\a?.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST(Files, DeleteFileRemovesFilesOnlyAndKeepsReadOnlyOnes) {
  fs::path dir = vextest::makeDir("delete");
  fs::create_directories(dir / "folder");
  vextest::writeFile(dir / "gone.txt", "g");
  vextest::writeFile(dir / "stays.txt", "s");
  // Only the owner-read bit is left, so DeleteFileA must refuse this file although its folder can
  // be written.
  fs::permissions(dir / "stays.txt", fs::perms::owner_read);
  std::string windows = vexwin::toWindowsPath(dir.string());

  // The file is found by an upper-case name. Deleting it again gives ERROR_FILE_NOT_FOUND, and a
  // folder is refused with ERROR_ACCESS_DENIED and kept.
  EXPECT_TRUE(DeleteFileA((windows + "\\GONE.txt").c_str()));
  EXPECT_FALSE(fs::exists(dir / "gone.txt"));
  EXPECT_FALSE(DeleteFileA((windows + "\\gone.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileA((windows + "\\folder").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_FALSE(DeleteFileA((windows + "\\stays.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::exists(dir / "stays.txt"));
  EXPECT_FALSE(DeleteFileA(""));
}

TEST(Files, CreateDirectoryReportsAnExistingFolderAndAMissingParent) {
  fs::path dir = vextest::makeDir("mkdir");
  std::string windows = vexwin::toWindowsPath(dir.string());
  EXPECT_TRUE(CreateDirectoryA((windows + "\\VxTemp").c_str(), nullptr));
  EXPECT_TRUE(fs::is_directory(dir / "VxTemp"));
  // "vxtemp" differs from VxTemp only in case, so it names the existing folder and gives
  // ERROR_ALREADY_EXISTS. A missing parent is not created, so the call gives ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(CreateDirectoryA((windows + "\\vxtemp").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryA((windows + "\\a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Files, CreateFileWritesAndReadsBackThroughHandles) {
  fs::path dir = vextest::makeDir("handles");
  std::string name = vexwin::toWindowsPath(dir.string()) + "\\data.bin";
  HANDLE out = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(out, "hello", 5, &written, nullptr));
  EXPECT_EQ(written, 5u);
  EXPECT_TRUE(CloseHandle(out));
  // After the first close the handle value is no longer valid, so closing it again fails with
  // ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(out));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // CREATE_NEW on a name that exists fails with ERROR_FILE_EXISTS and leaves the file as it is.
  EXPECT_EQ(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

  HANDLE in =
      CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  char buffer[16] = {};
  DWORD read = 0;
  // The buffer has room for 16 bytes, but read reports only the 5 bytes the file holds.
  EXPECT_TRUE(ReadFile(in, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "hello");
  EXPECT_TRUE(CloseHandle(in));

  vexctl::clearInjections();
  // The file exists, so the failure can only come from the injection. Clearing injections before
  // and after keeps other tests free of it.
  vexctl::injectFailure("CreateFileA", 1, ERROR_DISK_FULL);
  EXPECT_EQ(CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  vexctl::clearInjections();
}

TEST(TempFiles, TempPathIsWindowsFormWithTrailingBackslash) {
  // TMPDIR decides the temporary path. The blank in the folder name must survive the conversion.
  fs::path tmp = vextest::makeDir("tmp with blank");
  vextest::ScopedEnv env("TMPDIR", tmp.c_str());
  char buffer[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, buffer);
  std::string expected = vexwin::toWindowsPath(tmp.string()) + "\\";
  EXPECT_EQ(std::string(buffer), expected);
  EXPECT_EQ(length, expected.size());
  // A 3-byte buffer is too short, so the call returns the size needed with the terminator: the
  // length plus 1.
  EXPECT_EQ(GetTempPathA(3, buffer), expected.size() + 1);
}

TEST(TempFiles, TempFileNameCreatesADistinctFileEachTime) {
  fs::path dir = vextest::makeDir("tempnames");
  std::string folder = vexwin::toWindowsPath(dir.string());
  char first[MAX_PATH], second[MAX_PATH];
  // With 0 as the unique number, the call picks a number and creates the file. Only three
  // characters of the prefix are used, so "cvfXYZ" gives "cvf".
  UINT a = GetTempFileNameA(folder.c_str(), "cvfXYZ", 0, first);
  UINT b = GetTempFileNameA(folder.c_str(), "cvfXYZ", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_STRNE(first, second);
  char expected[32];
  // The name is the folder, then cvf, then the returned number in upper-case hex, then .tmp. For
  // example, 0x1A gives "\\cvf1A.tmp".
  std::snprintf(expected, sizeof expected, "\\cvf%X.tmp", a);
  EXPECT_EQ(std::string(first), folder + expected);
  EXPECT_NE(GetFileAttributesA(first), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA(second), INVALID_FILE_ATTRIBUTES);
}

TEST(TempFiles, TempFileNameFailsOnAMissingOrUnwritableFolder) {
  fs::path dir = vextest::makeDir("tempfail");
  std::string folder = vexwin::toWindowsPath(dir.string());
  char name[MAX_PATH] = "untouched";
  // A missing folder gives ERROR_DIRECTORY, not ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(GetTempFileNameA((folder + "\\missing").c_str(), "cvf", 0, name), 0u);
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);

  fs::create_directories(dir / "locked");
  // The folder can be read and entered but not written, so creation is refused with
  // ERROR_ACCESS_DENIED and nothing is left in it. Write access is given back afterwards so the
  // folder does not stay unwritable.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(GetTempFileNameA((folder + "\\locked").c_str(), "cvf", 0, name), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_empty(dir / "locked"));
  fs::permissions(dir / "locked", fs::perms::owner_all);

  vexctl::clearInjections();
  vexctl::injectFailure("GetTempFileNameA", 1, ERROR_DISK_FULL);
  EXPECT_EQ(GetTempFileNameA(folder.c_str(), "cvf", 0, name), 0u);
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  vexctl::clearInjections();
}

struct SplitCase {
  const char* name;
  const char* path;
  const char* drive;
  const char* dir;
  const char* fname;
  const char* ext;
};

class SplitPath : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitPath, SplitsIntoDriveFolderNameAndExtension) {
  const SplitCase& c = GetParam();
  // The buffers have the full _MAX_ sizes, so no row can fail for lack of room.
  char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
  ASSERT_EQ(_splitpath_s(c.path, drive, dir, fname, ext), 0);
  EXPECT_STREQ(drive, c.drive);
  EXPECT_STREQ(dir, c.dir);
  EXPECT_STREQ(fname, c.fname);
  EXPECT_STREQ(ext, c.ext);

  // The wide form splits the same way.
  std::wstring wide(c.path, c.path + std::strlen(c.path));
  wchar_t wdrive[_MAX_DRIVE], wdir[_MAX_DIR], wfname[_MAX_FNAME], wext[_MAX_EXT];
  _wsplitpath(wide.c_str(), wdrive, wdir, wfname, wext);
  EXPECT_EQ(std::wstring(wdir), std::wstring(c.dir, c.dir + std::strlen(c.dir)));
  EXPECT_EQ(std::wstring(wext), std::wstring(c.ext, c.ext + std::strlen(c.ext)));

  // Joining the parts gives the path back (for paths with a folder).
  if (*c.dir) {
    char joined[_MAX_PATH];
    ASSERT_EQ(_makepath_s(joined, drive, dir, fname, ext), 0);
    EXPECT_STREQ(joined, c.path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitPath,
    testing::Values(SplitCase{"full", "C:\\stage\\vexcad.dll", "C:", "\\stage\\", "vexcad", ".dll"},
                    SplitCase{"forward", "Z:/home/a/b.vprt", "Z:", "/home/a/", "b", ".vprt"},
                    SplitCase{"two_dots", "C:\\T\\m.zip.vPRT", "C:", "\\T\\", "m.zip", ".vPRT"},
                    SplitCase{"dotted_folder", "C:\\a.b\\file", "C:", "\\a.b\\", "file", ""},
                    SplitCase{"name_only", "model.prt", "", "", "model", ".prt"},
                    SplitCase{"empty", "", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// dir holds 4 bytes, far too few for "\\long folder\\". The call then gives ERANGE and empties all
// four buffers, not only dir. A null path gives EINVAL.
TEST(SplitPath, ChecksEveryBufferAndClearsAllWhenOneIsTooSmall) {
  char drive[_MAX_DRIVE] = "x", dir[4] = "x", fname[_MAX_FNAME] = "x", ext[_MAX_EXT] = "x";
  EXPECT_EQ(_splitpath_s("C:\\long folder\\a.txt", drive, dir, fname, ext), ERANGE);
  EXPECT_STREQ(drive, "");
  EXPECT_STREQ(dir, "");
  EXPECT_STREQ(fname, "");
  EXPECT_STREQ(ext, "");
  EXPECT_EQ(_splitpath_s(nullptr, drive, dir, fname, ext), EINVAL);

  char joined[8] = "x";
  // _makepath_s adds ':' after the drive, '\\' after dir and '.' before the extension. That makes
  // "C:dir\\name.txt", 14 characters plus the terminator, which is more than 8 bytes, so the call
  // gives ERANGE and an emptied buffer.
  EXPECT_EQ(_makepath_s(joined, "C", "dir", "name", "txt"), ERANGE);
  EXPECT_STREQ(joined, "");
  char ok[32];
  ASSERT_EQ(_makepath_s(ok, "C", "dir", "name", "txt"), 0);
  EXPECT_STREQ(ok, "C:dir\\name.txt");
}

}  // namespace
