// Export settings and the registry: defaults without a key, what the first save writes, values
// read back (clamped into range), the path values, and the password that is never stored.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Paths.h"
#include "ProEExportSettings.h"
#include "vex_settings_names.h"
#include "vex_test_support.h"

namespace {

// The single registry key that every test below reads and writes under HKEY_CURRENT_USER.
constexpr const char* kKey = "Software\\Vextra\\PROEOptions";

class SettingsRegistry : public testing::Test {
 protected:
  // Deleting the key before and after each test keeps values left by an earlier or failed test
  // from changing the defaults; a failure to delete a missing key is ignored.
  void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }

  // Creates the key when it is missing. EXPECT rather than ASSERT is used because ASSERT cannot
  // return a value; on failure the result is nullptr and later queries fail.
  static HKEY openKey() {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    return key;
  }
  // The ASSERT here returns only from this helper, so a failed write is reported but the calling
  // test keeps running.
  static void putRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = openKey();
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void putNumber(const char* name, DWORD value) {
    putRaw(name, REG_DWORD, &value, sizeof(value));
  }
  static void putText(const char* name, const std::string& text) {
    // The size counts the terminating zero, as REG_SZ data normally includes it.
    putRaw(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }
  // The stored number, or -1000 when the value is missing or not a 4-byte DWORD.
  static long storedNumber(const char* name) {
    HKEY key = openKey();
    DWORD value = 0, size = sizeof(value), type = 0;
    LONG status =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The size check rejects values of another length even when the type is REG_DWORD.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != 4) return -1000;
    // Casting to LONG reads the stored bits as signed, so 0xFFFFFFFF compares as -1.
    return static_cast<LONG>(value);
  }
  // The buffer is zero-filled and the query may fill at most 4095 bytes, so the last byte always
  // stays zero; any failed query, including data longer than the buffer, gives "(missing)".
  static std::string storedText(const char* name) {
    HKEY key = openKey();
    char buffer[4096] = {};
    DWORD size = sizeof(buffer) - 1, type = 0;
    LONG status =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(buffer) : std::string("(missing)");
  }
};

// With the key deleted, the constructor finds nothing to read, so each value is the built-in
// default; both kinds 1 and 2 are checked for the per-kind options, and both paths stay empty.
TEST_F(SettingsRegistry, WithoutKeyEveryOptionHasItsDefaultAndPathsAreEmpty) {
  auto settings = std::make_unique<ProEExportSettings>();
  EXPECT_TRUE(settings->isMeasure());
  EXPECT_EQ(settings->getSaveAsType(), 0);
  EXPECT_TRUE(settings->isExportSTL());
  EXPECT_TRUE(settings->isExportShaded());
  EXPECT_FALSE(settings->isExportHidden());
  EXPECT_TRUE(settings->isExportConfigs());
  EXPECT_FALSE(settings->isUsePassword());
  EXPECT_TRUE(settings->isStamp());
  EXPECT_TRUE(settings->isExportMassProperty(1));
  EXPECT_TRUE(settings->isExportMassProperty(2));
  EXPECT_TRUE(settings->isExportDatums(1));
  EXPECT_TRUE(settings->isExportDatums(2));
  EXPECT_FALSE(settings->isExportWithNode());
  EXPECT_FALSE(settings->isPrevExportCrashed());
  EXPECT_TRUE(settings->isExportBOMTable());
  EXPECT_FALSE(settings->isAllowCorrectMeasurement());
  EXPECT_FALSE(settings->isExportAsPart());
  EXPECT_TRUE(settings->isMaintainAspectRatio());
  EXPECT_TRUE(settings->isDoNotResize());
  EXPECT_EQ(settings->getLastAlignment(), 0);
  EXPECT_EQ(settings->getQuality(), 25);
  EXPECT_EQ(settings->getConfigDialogOption(1), 3);
  EXPECT_EQ(settings->getConfigDialogOption(2), 3);
  EXPECT_EQ(settings->getSheetDialogOption(), 3);
  EXPECT_EQ(settings->getDatumTransparency(), 95);
  EXPECT_EQ(settings->getFamilyTableOption(1), 3);
  EXPECT_EQ(settings->getFamilyTableOption(2), 3);
  EXPECT_EQ(settings->getBOMTableOption(), 1);
  EXPECT_EQ(settings->getUnitType(), 0);
  EXPECT_EQ(settings->getExportMode(), -1);
  EXPECT_TRUE(settings->getLastSavePath().IsEmpty());
  EXPECT_TRUE(settings->getLastBmpPath().IsEmpty());
}

// Every name in the shared list must exist as a 4-byte DWORD after one save, since storedNumber
// gives -1000 for a missing value or one of another type or size.
TEST_F(SettingsRegistry, FirstSaveWritesAllNumbersAsDwords) {
  ProEExportSettings settings;
  ASSERT_TRUE(settings.save());
  for (const char* name : vextest::kSettingsNumberNames) {
    EXPECT_NE(storedNumber(name), -1000) << name;
  }
  EXPECT_EQ(storedNumber("quality"), 25);
  EXPECT_EQ(storedNumber("datum_transparency"), 95);
  EXPECT_EQ(storedNumber("export_hidden"), 0);
  EXPECT_EQ(storedNumber("measure"), 1);
}

// The inner scope makes the destructor run before the registry is read. The save path given with
// slashes is stored with backslashes, while the bitmap path is stored as given.
TEST_F(SettingsRegistry, DestructionWritesOptionsAndPathsButNeverThePassword) {
  {
    ProEExportSettings settings;
    settings.setQuality(60);
    settings.setExportHidden(true);
    settings.setLastSavePath("C:/models/out");
    settings.setLastBmpPath("C:/stamps/logo.bmp");
    settings.setPassword("Secret-Pa55word");
    settings.setUsePassword(true);
    settings.setOutputFileName("C:\\models\\out\\box.vPRT");
  }
  EXPECT_EQ(storedNumber("quality"), 60);
  EXPECT_EQ(storedNumber("export_hidden"), 1);
  EXPECT_EQ(storedText("last_save_path"), "C:\\models\\out");
  EXPECT_EQ(storedText("last_bmp_path"), "C:/stamps/logo.bmp");
  // The raw bytes of the registry file are searched, so the password and output file name are
  // caught under any value name, not only the expected ones.
  const char* registryFile = std::getenv("VEXTRA_REGISTRY");
  ASSERT_NE(registryFile, nullptr);
  std::string bytes = vextest::readFile(registryFile);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("Secret-Pa55word"), std::string::npos);
  EXPECT_EQ(bytes.find("box.vPRT"), std::string::npos);
}

TEST_F(SettingsRegistry, ValuesInTheRegistryAreReadAtConstruction) {
  putNumber("measure", 0);
  // Any nonzero number reads as true, so 7 turns export_hidden on.
  putNumber("export_hidden", 7);
  putNumber("save_as_type", 1);
  putNumber("quality", 80);
  putNumber("part_config_dialog_option", 2);
  putNumber("family_table_option", 1);
  putNumber("last_alignment", 5);
  putText("last_save_path", "C:\\out");
  putText("last_bmp_path", "C:\\logo.bmp");
  ProEExportSettings settings;
  EXPECT_FALSE(settings.isMeasure());
  EXPECT_TRUE(settings.isExportHidden());
  EXPECT_EQ(settings.getSaveAsType(), 1);
  EXPECT_EQ(settings.getQuality(), 80);
  EXPECT_EQ(settings.getConfigDialogOption(2), 2);
  // Only the kind-2 value was written, so the kind-1 value keeps its default 3.
  EXPECT_EQ(settings.getConfigDialogOption(1), 3);
  EXPECT_EQ(settings.getFamilyTableOption(1), 1);
  EXPECT_EQ(settings.getLastAlignment(), 5);
  EXPECT_STREQ(settings.getLastSavePath(), "C:\\out");
  EXPECT_STREQ(settings.getLastBmpPath(), "C:\\logo.bmp");
}

// The getter is a function pointer because each case reads a different option from the same
// settings type.
struct ClampCase {
  const char* name;
  DWORD stored;
  int (*read)(const ProEExportSettings&);
  int expected;
};

void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << c.name << " " << c.stored;
}

// Deriving from SettingsRegistry gives each case the key deletion before and after.
class SettingsClamp : public SettingsRegistry, public testing::WithParamInterface<ClampCase> {};

TEST_P(SettingsClamp, OutOfRangeValueIsClampedWhenRead) {
  const ClampCase& c = GetParam();
  putNumber(c.name, c.stored);
  ProEExportSettings settings;
  EXPECT_EQ(c.read(settings), c.expected);
}

int quality(const ProEExportSettings& s) {
  return s.getQuality();
}
int transparency(const ProEExportSettings& s) {
  return s.getDatumTransparency();
}
int saveAsType(const ProEExportSettings& s) {
  return s.getSaveAsType();
}
int assemblyConfig(const ProEExportSettings& s) {
  return s.getConfigDialogOption(1);
}
int partConfig(const ProEExportSettings& s) {
  return s.getConfigDialogOption(2);
}
int sheet(const ProEExportSettings& s) {
  return s.getSheetDialogOption();
}
int assemblyFamily(const ProEExportSettings& s) {
  return s.getFamilyTableOption(1);
}
int partFamily(const ProEExportSettings& s) {
  return s.getFamilyTableOption(2);
}
int bom(const ProEExportSettings& s) {
  return s.getBOMTableOption();
}
int alignment(const ProEExportSettings& s) {
  return s.getLastAlignment();
}

// Traces: quality 500 becomes 100, while -5, stored as a DWORD near 4 billion, becomes 0, so
// stored numbers are read as signed. The BOM option accepts 0 to 2, config options 1 to 3, and
// last_alignment only loses negative values, so 7 stays.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsClamp,
    testing::Values(ClampCase{"quality", 500, quality, 100},
                    ClampCase{"quality", static_cast<DWORD>(-5), quality, 0},
                    ClampCase{"quality", 100, quality, 100},
                    ClampCase{"datum_transparency", 101, transparency, 100},
                    ClampCase{"datum_transparency", static_cast<DWORD>(-1), transparency, 0},
                    ClampCase{"save_as_type", 9, saveAsType, 2},
                    ClampCase{"config_dialog_option", 0, assemblyConfig, 1},
                    ClampCase{"part_config_dialog_option", 17, partConfig, 3},
                    ClampCase{"sheet_dialog_option", 4, sheet, 3},
                    ClampCase{"family_table_option", static_cast<DWORD>(-2), assemblyFamily, 1},
                    ClampCase{"part_family_table_option", 8, partFamily, 3},
                    ClampCase{"bom_table_option", 3, bom, 2},
                    // 0 is what an "all parts" headless run stores.
                    ClampCase{"bom_table_option", 0, bom, 0},
                    ClampCase{"bom_table_option", static_cast<DWORD>(-1), bom, 0},
                    ClampCase{"last_alignment", static_cast<DWORD>(-4), alignment, 0},
                    ClampCase{"last_alignment", 7, alignment, 7}),
    [](const testing::TestParamInfo<ClampCase>& info) {
      // The index is added because the same value name appears in several cases.
      return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

// Both values are shorter than the 4 bytes of a number, so quality keeps 25 and export_hidden
// stays false.
TEST_F(SettingsRegistry, ValueShorterThanANumberKeepsTheDefault) {
  putRaw("quality", REG_SZ, "1", 2);
  putRaw("export_hidden", REG_BINARY, "\x01", 1);
  ProEExportSettings settings;
  EXPECT_EQ(settings.getQuality(), 25);
  EXPECT_FALSE(settings.isExportHidden());
}

// Unlike the keyless case, a key with no path values makes the save path fall back to
// getCurrentDir, while the bitmap path stays empty.
TEST_F(SettingsRegistry, KeyWithoutPathsGivesWorkingDirectoryAndNoStampImage) {
  putNumber("quality", 30);
  ProEExportSettings settings;
  EXPECT_STREQ(settings.getLastSavePath(), getCurrentDir());
  EXPECT_FALSE(settings.getLastSavePath().IsEmpty());
  EXPECT_TRUE(settings.getLastBmpPath().IsEmpty());
}

TEST_F(SettingsRegistry, PathThatFillsTheBufferIsTerminated) {
  // Data that fills the buffer to the last byte, with no terminating zero (the reader takes
  // any type).
  std::string full(1024, 'a');
  putRaw("last_save_path", REG_BINARY, full.data(), 1024);
  ProEExportSettings settings;
  // A length of exactly 1024 shows the reader terminates the data after its last byte rather than
  // dropping or cutting it.
  EXPECT_EQ(settings.getLastSavePath().GetLength(), 1024);
}

TEST_F(SettingsRegistry, PathLongerThanTheBufferIsNotUsed) {
  // 2000 characters exceed the reader's buffer, so each value is treated as missing and gets the
  // same fallbacks as a key without paths.
  putText("last_save_path", std::string(2000, 'p'));
  putText("last_bmp_path", std::string(2000, 'b'));
  ProEExportSettings settings;
  EXPECT_STREQ(settings.getLastSavePath(), getCurrentDir());
  EXPECT_TRUE(settings.getLastBmpPath().IsEmpty());
}

// Values outside 0 to 100 are saved as 0, not clamped: 101 is saved as 0, although reading a
// stored 101 gives 100. The same object is saved again for each case, overwriting the previous
// values.
TEST_F(SettingsRegistry, PercentValuesOutsideTheRangeAreSavedAsZero) {
  ProEExportSettings settings;
  struct {
    int set;
    long stored;
  } cases[] = {{-5, 0}, {101, 0}, {0, 0}, {100, 100}, {42, 42}};
  for (const auto& c : cases) {
    settings.setQuality(c.set);
    settings.setDatumTransparency(c.set);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(storedNumber("quality"), c.stored) << c.set;
    EXPECT_EQ(storedNumber("datum_transparency"), c.stored) << c.set;
  }
}

TEST_F(SettingsRegistry, LoadLastSavePathReadsTheRegistryAgain) {
  ProEExportSettings settings;
  // The value is written after construction, so the new path shows up only because
  // loadLastSavePath reads the key again.
  putText("last_save_path", "D:\\later");
  settings.loadLastSavePath();
  EXPECT_STREQ(settings.getLastSavePath(), "D:\\later");
}

// ---- Options kept for parts and assemblies

TEST(SettingsKinds, KindSelectsThePartOrAssemblyValue) {
  // The setters take the value first and the kind second; kind -1 follows the document type.
  ProEExportSettings settings;
  settings.setConfigDialogOption(1, 2);  // part
  settings.setConfigDialogOption(2, 1);  // assembly
  // With document type 2, kind -1 answers with the value set for kind 2, which is 1.
  settings.setDocumentType(2);
  EXPECT_EQ(settings.getConfigDialogOption(-1), 1);
  settings.setDocumentType(4);  // a drawing answers with the assembly value
  EXPECT_EQ(settings.getConfigDialogOption(-1), 2);
  EXPECT_EQ(settings.getConfigDialogOption(7), 2);

  settings.setDocumentType(2);
  // Kind 7 here writes the kind-2 value because the document type is 2, leaving kind 1 at its
  // default 3.
  settings.setFamilyTableOption(2, 7);  // another kind acts as -1: the part value
  EXPECT_EQ(settings.getFamilyTableOption(2), 2);
  EXPECT_EQ(settings.getFamilyTableOption(1), 3);

  // Kind 2 is set to false; with document type 2, kind -1 reads that value, while kind 7 reads
  // kind 1, which is still true.
  settings.setExportDatums(false, 2);
  EXPECT_FALSE(settings.isExportDatums(-1));
  EXPECT_TRUE(settings.isExportDatums(7));  // another kind reads the assembly value

  settings.setExportMassProperty(false, 4);  // another kind changes nothing
  EXPECT_TRUE(settings.isExportMassProperty(1));
  EXPECT_TRUE(settings.isExportMassProperty(2));
  settings.setExportMassProperty(false, -1);
  EXPECT_FALSE(settings.isExportMassProperty(2));
  // Kind 9 reads true although the document type is 2 and the kind-2 value is false, so for this
  // getter an unknown kind does not follow the document type.
  EXPECT_TRUE(settings.isExportMassProperty(9));
}

// The last pushed value is popped first; clearExportState empties the stack, and popping an empty
// stack returns false.
TEST(SettingsLists, VisibilityIsAStackAndPoppingEmptyIsFalse) {
  ProEExportSettings settings;
  settings.pushVisibility(true);
  settings.pushVisibility(false);
  EXPECT_FALSE(settings.popVisibility());
  EXPECT_TRUE(settings.popVisibility());
  settings.pushVisibility(true);
  settings.clearExportState();
  EXPECT_FALSE(settings.popVisibility());
}

// Kind-specific lists are kept apart: clearHarnessOwners empties the owners and harness assemblies
// but keeps the sub-assembly list in insertion order, while clearExportState empties that list
// too.
TEST(SettingsLists, ClearHarnessOwnersKeepsTheSubAssemblyList) {
  ProEExportSettings settings;
  settings.addHarnessOwner(4);
  settings.addHarnessAssembly(5);
  settings.addSubAssemblyHarnessOwner(6);
  settings.addSubAssemblyHarnessOwner(7);
  EXPECT_TRUE(settings.isHarnessOwner(4));
  EXPECT_TRUE(settings.isHarnessAssembly(5));
  EXPECT_EQ(settings.getHarnessAssemblyCount(), 1);

  settings.clearHarnessOwners();
  EXPECT_FALSE(settings.isHarnessOwner(4));
  EXPECT_EQ(settings.getHarnessAssemblyCount(), 0);
  EXPECT_EQ(settings.getSubAssemblyHarnessOwners(), (std::list<std::uintptr_t>{6, 7}));

  // The sub-assembly owners are copied back into the owners list, making 7 an owner again until
  // clearExportState.
  settings.setHarnessOwners(settings.getSubAssemblyHarnessOwners());
  EXPECT_TRUE(settings.isHarnessOwner(7));
  settings.clearExportState();
  EXPECT_TRUE(settings.getSubAssemblyHarnessOwners().empty());
  EXPECT_FALSE(settings.isHarnessOwner(7));
}

// Owners are host handles: two that differ only above the low 32 bits are two owners.
TEST(SettingsLists, HarnessOwnersKeepWholeHandles) {
  ProEExportSettings settings;
  const std::uintptr_t low = 0x1000;
  // high is 2^40 plus 0x1000, so its low 32 bits equal those of low.
  const std::uintptr_t high = (static_cast<std::uintptr_t>(1) << 40) | low;
  settings.addHarnessOwner(low);
  EXPECT_FALSE(settings.isHarnessOwner(high));
  settings.addSubAssemblyHarnessOwner(high);
  // The stored value must come back whole, not cut to 32 bits.
  EXPECT_EQ(settings.getSubAssemblyHarnessOwners().front(), high);
}

}  // namespace
