// The viewer control on its own: the packages it saves by the target's extension (their bytes
// the viewer file's own), the targets it refuses with a dispatch error (the old file kept),
// and the self-viewing package run to extract or to hand its file to a viewer, or refusing
// when damaged.
#include <gtest/gtest.h>
#include <vexmfc/control_site.h>
#include <vexwin/paths.h>
#include <windows.h>
#include <zip.h>

#include <filesystem>
#include <memory>

#include "vex_control.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// The control takes and reports paths in the form toWindowsPath gives, so paths passed to it and
// texts compared with its output both go through here.
std::string windowsForm(const fs::path& path) {
  return vexwin::toWindowsPath(path.string());
}

// Records the DISPID of each fired event in firing order; the event arguments are not kept.
struct RecordingSite : vexmfc::ControlSite {
  void fireEvent(DISPID id, const std::vector<vexmfc::Variant>&) override { events.push_back(id); }
  std::vector<DISPID> events;
};

vexmfc::Variant text(const std::string& value) {
  return vexmfc::Variant{VT_BSTR, value, 0, nullptr};
}
// The boolean goes into the integer slot as 1 or 0, with an empty text.
vexmfc::Variant flag(bool value) {
  return vexmfc::Variant{VT_BOOL, "", value ? 1 : 0, nullptr};
}

// A viewer file the control opens: a glTF binary of its own declared length with some body.
std::string viewerFile() {
  // A 1000-byte body filled with the pattern i*7+3, so any reordered or changed byte shows in a
  // comparison.
  std::string body(1000, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = char(i * 7 + 3);
  std::string bytes = "glTF";
  // Total 12 + 1000 = 1012, which is also the size of the returned string: 4 magic bytes, 8 header
  // bytes and the body.
  uint32_t total = uint32_t(12 + body.size());
  for (uint32_t v : {2u, total})
    for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
  return bytes + body;
}

// Runs a package (or any program) with its output in the test folder; its exit code.
int runProgram(const std::vector<std::string>& arguments, const fs::path& folder) {
  // Standard output goes to out.txt and standard error to err.txt in the folder; the help test
  // reads out.txt from there.
  return vextest::runProgram(arguments, folder / "out.txt", folder / "err.txt");
}

class ViewerControlTest : public testing::Test {
 protected:
  void SetUp() override {
    vexctl::clearInjections();
    work = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    // The control is created from the staged library; TearDown resets the control before
    // FreeLibrary, since the control's code lives in that library.
    library = LoadLibraryA(windowsForm(vextest::stageDir() / "vexview.ocx").c_str());
    ASSERT_NE(library, nullptr);
    auto create = reinterpret_cast<vexmfc::CreateHostedControl>(
        reinterpret_cast<void*>(GetProcAddress(library, vexmfc::kCreateControlSymbol)));
    ASSERT_NE(create, nullptr);
    // The control is created with this fixture's class id and the recording site, so events fired
    // during a test land in site.events.
    control.reset(create(&kClassId, &site));
    ASSERT_NE(control, nullptr);
    // The space in "a b.vPRT" checks that the name survives whole, both in a package entry and in
    // extracted files.
    input = work / "a b.vPRT";
    vextest::writeFile(input, viewerFile());
  }
  void TearDown() override {
    control.reset();
    if (library) FreeLibrary(library);
    vexctl::clearInjections();
  }
  HRESULT call(DISPID id, std::vector<vexmfc::Variant> arguments, std::string* error = nullptr) {
    vexmfc::Variant result;
    std::string ignored;
    // Every call is a method invoke; when the caller passes no error string, the error text goes
    // into a local and is dropped.
    return control->invoke(id, DISPATCH_METHOD, arguments, &result, error ? error : &ignored);
  }
  // Open is DISPID 16, called with the input path, three false flags and an empty string.
  HRESULT open() { return call(16, {text(windowsForm(input)), flag(false), flag(false), flag(false), text("")}); }
  HRESULT saveAs(const fs::path& target, std::string* error = nullptr) {
    // Save as is DISPID 18, called with the target path, a false flag and an empty string.
    return call(18, {text(windowsForm(target)), flag(false), text("")}, error);
  }

  static constexpr CLSID kClassId = {0x5A1B7C3E, 0x2D4F, 0x4E8A,
                                     {0x9B, 0x6C, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A}};
  fs::path work;
  fs::path input;
  HMODULE library = nullptr;
  RecordingSite site;
  std::unique_ptr<vexmfc::HostedControl> control;
};

TEST_F(ViewerControlTest, ServesOnlyItsClassId) {
  auto create = reinterpret_cast<vexmfc::CreateHostedControl>(
      reinterpret_cast<void*>(GetProcAddress(library, vexmfc::kCreateControlSymbol)));
  CLSID other = kClassId;
  // Flipping one bit of Data1 gives a class id that differs only slightly, and the library must
  // refuse to create a control for it.
  other.Data1 ^= 1;
  EXPECT_EQ(create(&other, &site), nullptr);
}

TEST_F(ViewerControlTest, OpenRaisesEvent3AndNamesTheFile) {
  ASSERT_EQ(open(), S_OK);
  // A successful open fires event 3 exactly once, and property 1 then reads back the opened path.
  EXPECT_EQ(site.events, std::vector<DISPID>{3});
  vexmfc::Variant name;
  std::string error;
  ASSERT_EQ(control->invoke(1, DISPATCH_PROPERTYGET, {}, &name, &error), S_OK);
  EXPECT_EQ(name.text, windowsForm(input));
}

struct OpenCase {
  const char* name;
  std::string bytes;  // the file's content; "-" for no file
  bool opens;
};

class OpenedFile : public ViewerControlTest, public testing::WithParamInterface<OpenCase> {};

// A glTF binary of its own declared length or a sealed file opens (a sealed one without its
// password); anything else is refused with a dispatch error and raises no event.
TEST_P(OpenedFile, OpensOnlyViewerFiles) {
  fs::path file = work / "f.vPRT";
  // Removes any earlier file so the Missing case really has none.
  fs::remove(file);
  if (GetParam().bytes != "-") vextest::writeFile(file, GetParam().bytes);
  std::string error;
  HRESULT status =
      call(16, {text(windowsForm(file)), flag(false), flag(false), flag(false), text("")}, &error);
  EXPECT_EQ(status, GetParam().opens ? S_OK : DISP_E_EXCEPTION) << error;
  EXPECT_EQ(site.events.size(), GetParam().opens ? 1u : 0u);
}

// CutGlb keeps 500 bytes while its header declares 1012. NotAViewerFile is plain text. Sealed is
// "VXSEALED" followed by 40 filler bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenedFile,
    testing::Values(OpenCase{"GlbBinary", viewerFile(), true},
                    OpenCase{"Sealed", std::string("VXSEALED") + std::string(40, '\x5a'), true},
                    OpenCase{"CutGlb", viewerFile().substr(0, 500), false},
                    OpenCase{"NotAViewerFile", "solid x\nendsolid x\n", false},
                    OpenCase{"Empty", "", false}, OpenCase{"Missing", "-", false}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(ViewerControlTest, ZipHoldsTheViewerFileUnderItsNameBytesUnchanged) {
  ASSERT_EQ(open(), S_OK);
  fs::path target = work / "out.Zip";
  ASSERT_EQ(saveAs(target), S_OK);
  int error = 0;
  // ZIP_CHECKCONS makes libzip check the archive's consistency as it opens it.
  zip_t* archive = zip_open(target.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(archive, nullptr);
  // Exactly one entry, named like the opened file without its folder.
  ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
  EXPECT_STREQ(zip_get_name(archive, 0, 0), "a b.vPRT");
  std::string entry(viewerFile().size(), '\0');
  zip_file_t* file = zip_fopen_index(archive, 0, 0);
  EXPECT_EQ(zip_fread(file, entry.data(), entry.size()), zip_int64_t(entry.size()));
  zip_fclose(file);
  zip_close(archive);
  EXPECT_EQ(entry, viewerFile());
  // One viewer file, one package: saved again, the same bytes.
  std::string first = vextest::readFile(target);
  ASSERT_EQ(saveAs(work / "again.zip"), S_OK);
  EXPECT_EQ(vextest::readFile(work / "again.zip"), first);
}

TEST_F(ViewerControlTest, SelfViewingPackageExtractsItsFileNeverOverAnother) {
  ASSERT_EQ(open(), S_OK);
  // The upper-case ".EXE" checks that the extension is matched without regard to case.
  fs::path target = work / "pack.EXE";
  ASSERT_EQ(saveAs(target), S_OK);
  // The saved package must carry the owner execute permission so it can be run directly.
  EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_exec, fs::perms::none);
  fs::path into = vextest::makeDir("into");
  EXPECT_EQ(runProgram({target.string(), "--extract", into.string()}, work), 0);
  EXPECT_EQ(vextest::readFile(into / "a b.vPRT"), viewerFile());
  vextest::writeFile(into / "a b.vPRT", "mine");
  // A second extract into the same folder must fail and leave the user's "mine" file untouched.
  EXPECT_NE(runProgram({target.string(), "--extract", into.string()}, work), 0);
  EXPECT_EQ(vextest::readFile(into / "a b.vPRT"), "mine");
}

TEST_F(ViewerControlTest, SelfViewingPackageAnswersHelpWithItsUsage) {
  ASSERT_EQ(open(), S_OK);
  fs::path target = work / "pack.EXE";
  ASSERT_EQ(saveAs(target), S_OK);
  EXPECT_EQ(runProgram({target.string(), "--help"}, work), 0);
  EXPECT_NE(vextest::readFile(work / "out.txt").find("[--extract [DIR]]"), std::string::npos);
}

TEST_F(ViewerControlTest, SelfViewingPackageHandsItsFileToTheViewerAndCleansUp) {
  ASSERT_EQ(open(), S_OK);
  fs::path target = work / "pack.exe";
  ASSERT_EQ(saveAs(target), S_OK);
  fs::path temp = vextest::makeDir("viewer-tmp");
  // Points the package at a test viewer and a copy target, and gives it a fresh temporary folder.
  vextest::ScopedEnv viewer("VEXTRA_VIEWER", VEX_TEST_VIEWER);
  vextest::ScopedEnv copy("VEXTRA_TEST_VIEWER_COPY", (work / "seen.vPRT").c_str());
  vextest::ScopedEnv tmp("TMPDIR", temp.c_str());
  EXPECT_EQ(runProgram({target.string()}, work), 0);
  EXPECT_EQ(vextest::readFile(work / "seen.vPRT"), viewerFile());
  // After the run the viewer has seen the exact bytes, and nothing is left in the temporary
  // folder.
  EXPECT_TRUE(fs::is_empty(temp));
}

struct DamageCase {
  const char* name;
  long offsetFromEnd;  // the byte changed, counted from the end; 0: the package is cut instead
  long cutBytes;
};

class DamagedPackage : public ViewerControlTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPackage, ExitsNonZeroAndWritesNothing) {
  ASSERT_EQ(open(), S_OK);
  fs::path target = work / "pack.exe";
  ASSERT_EQ(saveAs(target), S_OK);
  std::string bytes = vextest::readFile(target);
  // A nonzero cutBytes shortens the package; otherwise XOR with 0x40 flips one bit, so the byte
  // always changes. PayloadByte flips the byte 532 from the end and LengthField the one 18 from
  // the end.
  if (GetParam().cutBytes) {
    bytes.resize(bytes.size() - size_t(GetParam().cutBytes));
  } else {
    bytes[bytes.size() - size_t(GetParam().offsetFromEnd)] ^= 0x40;
  }
  vextest::writeFile(target, bytes);
  // Restores the owner's permissions, execute included, after the rewrite so the package can still
  // run.
  fs::permissions(target, fs::perms::owner_all);
  fs::path into = vextest::makeDir("into");
  // The exit code must be exactly 2, and the target folder must stay empty.
  EXPECT_EQ(runProgram({target.string(), "--extract", into.string()}, work), 2);
  EXPECT_TRUE(fs::is_empty(into));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedPackage,
    testing::Values(DamageCase{"PayloadByte", 24 + 8 + 500, 0}, DamageCase{"Magic", 3, 0},
                    DamageCase{"LengthField", 24 - 6, 0}, DamageCase{"CutTrailer", 0, 10},
                    DamageCase{"CutIntoThePayload", 0, 24 + 8 + 100}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  const char* target;  // under the test folder
  // Whether a file is opened before the save.
  bool open;
  bool existingFolder;
  bool readOnlyTarget;
  bool readOnlyFolder;
};

class RefusedSave : public ViewerControlTest, public testing::WithParamInterface<RefusalCase> {};

// A refusal is a dispatch error, and the old file at the target stays as it was.
TEST_P(RefusedSave, IsADispatchErrorAndKeepsTheOldFile) {
  const RefusalCase& c = GetParam();
  if (c.open) {
    ASSERT_EQ(open(), S_OK);
  }
  fs::path target = work / c.target;
  // The parent folder of a read-only case is made first, since its permissions are narrowed only
  // after "old" is written.
  if (c.readOnlyFolder) fs::create_directories(target.parent_path());
  if (c.existingFolder) {
    fs::create_directories(target);
  } else if (fs::exists(target.parent_path())) {
    vextest::writeFile(target, "old");
    if (c.readOnlyTarget) fs::permissions(target, fs::perms::owner_read);
  }
  // Read and execute only, so the folder can be listed but not written to.
  if (c.readOnlyFolder) fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  EXPECT_EQ(saveAs(target, &error), DISP_E_EXCEPTION);
  // The error text must name the refused target in its Windows form.
  EXPECT_NE(error.find(windowsForm(target)), std::string::npos) << error;
  // Write permission is restored before reading back and listing, and so that the test folder can
  // later be removed.
  if (c.readOnlyFolder) fs::permissions(target.parent_path(), fs::perms::owner_all);
  // MissingFolder never gets a parent, so it has no old file to compare.
  if (!c.existingFolder && fs::exists(target.parent_path())) {
    EXPECT_EQ(vextest::readFile(target), "old");
  }
  if (fs::exists(target.parent_path())) {
    // No file whose name contains ".vxpkg." may be left next to the target after a refused save.
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
      EXPECT_EQ(entry.path().filename().string().find(".vxpkg."), std::string::npos);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedSave,
    testing::Values(RefusalCase{"OtherExtension", "out.vPRT", true, false, false, false},
                    RefusalCase{"NothingOpen", "out.zip", false, false, false, false},
                    RefusalCase{"TargetIsAFolder", "folder.zip", true, true, false, false},
                    RefusalCase{"ReadOnlyTarget", "locked.exe", true, false, true, false},
                    RefusalCase{"MissingFolder", "gone/out.zip", true, false, false, false},
                    RefusalCase{"UnwritableFolder", "shut/out.zip", true, false, false, true}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(ViewerControlTest, InjectedSaveFailureIsADispatchErrorAndStatusZeroWritesNothing) {
  ASSERT_EQ(open(), S_OK);
  // By the expectations that follow, the first save fails with a dispatch error, the second
  // returns S_OK yet writes no file, and the third writes a.zip.
  vexctl::injectFailure("ViewerControl.saveAs", 1, 5);
  vexctl::injectFailure("ViewerControl.saveAs", 2, 0);
  EXPECT_EQ(saveAs(work / "a.zip"), DISP_E_EXCEPTION);
  EXPECT_EQ(saveAs(work / "a.zip"), S_OK);
  EXPECT_FALSE(fs::exists(work / "a.zip"));
  EXPECT_EQ(saveAs(work / "a.zip"), S_OK);
  EXPECT_TRUE(fs::exists(work / "a.zip"));
}

}  // namespace
