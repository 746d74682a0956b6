// The registry store: missing keys and values, Windows size semantics, typed values, atomic
// rewrites, refusal to overwrite an unreadable store, a second process reading it, and a store
// written elsewhere after this process read it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "vex_control.h"
#include "vex_test_support.h"
#include "vexwin/paths.h"
#include "vexwin/processes.h"

namespace fs = std::filesystem;

namespace {

const char* kKey = "Software\\Vextra\\PROEOptions";

// Each test gets its own store file.
class Registry : public testing::Test {
 protected:
  // Each test gets a directory named after it, and VEXTRA_REGISTRY points the store at
  // registry.json inside it. The ScopedEnv lives in env_, so the override lasts as long as the
  // fixture.
  void SetUp() override {
    dir_ = vextest::makeDir(std::string("registry-") +
                            testing::UnitTest::GetInstance()->current_test_info()->name());
    path_ = dir_ / "registry.json";
    env_ = std::make_unique<vextest::ScopedEnv>("VEXTRA_REGISTRY", path_.c_str());
  }
  // Clears any injected failure so that it cannot reach a later test.
  void TearDown() override { vexctl::clearInjections(); }

  // The default access allows both setting and querying, so most tests work through one handle.
  // EXPECT rather than ASSERT is used because gtest's ASSERT needs a void function. On failure the
  // caller gets nullptr.
  HKEY create(REGSAM access = KEY_WRITE | KEY_QUERY_VALUE) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    return key;
  }
  // The size counts the terminator, so "first" is stored as 6 bytes. The ASSERT in this void
  // helper returns only from the helper, not from the calling test.
  void setText(HKEY key, const char* name, const std::string& text) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
  }

  fs::path dir_, path_;
  std::unique_ptr<vextest::ScopedEnv> env_;
};

// Opening an absent key fails before any file exists; once the key is created, an absent value
// under it is still ERROR_FILE_NOT_FOUND, even for a size-only query with no type or data buffer.
TEST_F(Registry, MissingKeyAndMissingValueAreFileNotFound) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(path_));  // reading never creates the store
  key = create();
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "measure", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// The same key is created twice with different case: the first call reports a new key, the second
// an existing one.
TEST_F(Registry, CreateReportsNewThenExistingAndKeysIgnoreCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\VEXTRA\\proeoptions", 0, nullptr, 0,
                            KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
  // The parent key is there without ever being created on its own.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vextra", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // Closing a handle that is already closed is reported as ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, DwordAndStringValuesKeepTheirTypesAndSizes) {
  HKEY key = create();
  DWORD quality = 75;
  ASSERT_EQ(RegSetValueExA(key, "quality", 0, REG_DWORD, reinterpret_cast<BYTE*>(&quality), 4),
            ERROR_SUCCESS);
  setText(key, "last_save_path", "C:\\out\\model.vPRT");
  DWORD type = 0, value = 0, size = sizeof value;
  // The value was written as "quality" and is found as "QUALITY", so value names ignore case too.
  ASSERT_EQ(
      RegQueryValueExA(key, "QUALITY", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(value, 75u);
  EXPECT_EQ(size, 4u);
  size = 0;
  // With a null data buffer only the size comes back: 17 characters plus the terminator gives 18.
  ASSERT_EQ(RegQueryValueExA(key, "last_save_path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(size, std::strlen("C:\\out\\model.vPRT") + 1);  // the terminator counts
  RegCloseKey(key);
}

TEST_F(Registry, TooSmallBufferGivesMoreDataAndTheSizeNeeded) {
  HKEY key = create();
  setText(key, "last_bmp_path", "0123456789");
  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  DWORD size = 10;  // exactly the text, no room for the terminator
  EXPECT_EQ(RegQueryValueExA(key, "last_bmp_path", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_MORE_DATA);
  // On ERROR_MORE_DATA, size is set to the bytes needed: 10 characters plus the terminator is 11.
  EXPECT_EQ(size, 11u);
  size = 11;  // exactly the text and its terminator
  ASSERT_EQ(RegQueryValueExA(key, "last_bmp_path", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 11u);
  EXPECT_STREQ(buffer, "0123456789");
  RegCloseKey(key);
}

TEST_F(Registry, ValuesComeBackAsTheBytesWritten) {
  HKEY key = create();
  // A text without its terminator that fills the buffer exactly comes back as Windows gives
  // it: the full size and no terminator (callers terminate it themselves).
  std::string full(16, 'a');
  ASSERT_EQ(RegSetValueExA(key, "last_save_path", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(full.data()), 16),
            ERROR_SUCCESS);
  // One byte more than the data, filled with '#', so any write past the 16 bytes shows at index
  // 16.
  char buffer[17];
  std::memset(buffer, '#', sizeof buffer);
  DWORD size = 16;
  ASSERT_EQ(RegQueryValueExA(key, "last_save_path", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(std::string(buffer, 16), full);
  EXPECT_EQ(buffer[16], '#');
  // A number of the wrong size stays as it was written, under its type.
  ASSERT_EQ(RegSetValueExA(key, "quality", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\x01"), 1),
            ERROR_SUCCESS);
  DWORD type = 0;
  size = sizeof buffer;
  ASSERT_EQ(
      RegQueryValueExA(key, "quality", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(size, 1u);
  RegCloseKey(key);
}

TEST_F(Registry, AccessRightsOfTheHandleAreEnforced) {
  HKEY key = create();
  RegCloseKey(key);
  // This handle has query rights only, so setting a value through it is refused.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  DWORD one = 1;
  EXPECT_EQ(RegSetValueExA(key, "measure", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
            ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

TEST_F(Registry, EveryWriteReplacesTheFileWhole) {
  HKEY key = create();
  setText(key, "a", "first");
  struct stat before, after;
  ASSERT_EQ(stat(path_.c_str(), &before), 0);
  setText(key, "b", "second");
  ASSERT_EQ(stat(path_.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
  // Once the rename is done, no temporary file is left beside the store and its lock file.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "registry.json" || name == "registry.json.lock") << name;
  }
  RegCloseKey(key);
}

TEST_F(Registry, WritingTheValueItHoldsLeavesTheFileAsItIs) {
  HKEY key = create();
  setText(key, "a", "first");
  struct stat before, again, changed;
  ASSERT_EQ(stat(path_.c_str(), &before), 0);
  // "A" is the same value as "a" under case-insensitive names, and the text is unchanged, so the
  // file is not rewritten and its inode stays the same.
  setText(key, "A", "first");
  ASSERT_EQ(stat(path_.c_str(), &again), 0);
  EXPECT_EQ(before.st_ino, again.st_ino);
  // Different content does cause a rewrite.
  setText(key, "a", "other");
  ASSERT_EQ(stat(path_.c_str(), &changed), 0);
  EXPECT_NE(before.st_ino, changed.st_ino);
  char buffer[16];
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "a", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "other");
  RegCloseKey(key);
}

TEST_F(Registry, UnreadableStoreIsRefusedAndLeftAlone) {
  // The file is not valid JSON.
  vextest::writeFile(path_, "{ not json");
  HKEY key = nullptr;
  // Creating a key needs the store to be parsed, so it fails with ERROR_BADDB and the file's bytes
  // stay exactly as written.
  EXPECT_EQ(
      RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
      ERROR_BADDB);
  EXPECT_EQ(vextest::readFile(path_), "{ not json");
}

TEST_F(Registry, InjectedWriteFailureIsReturnedAndChangesNothing) {
  HKEY key = create();
  setText(key, "last_save_path", "old");
  vexctl::clearInjections();
  // The store is set up first; then ERROR_ACCESS_DENIED is injected for RegSetValueExA.
  vexctl::injectFailure("RegSetValueExA", 1, ERROR_ACCESS_DENIED);
  // The 4 bytes are "new" and its terminator. The injected error is returned, and the value stored
  // before it still reads back.
  EXPECT_EQ(
      RegSetValueExA(key, "last_save_path", 0, REG_SZ, reinterpret_cast<const BYTE*>("new"), 4),
      ERROR_ACCESS_DENIED);
  char buffer[16];
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "last_save_path", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "old");
  RegCloseKey(key);
}

TEST_F(Registry, AnotherProcessReadsWhatThisOneWrote) {
  HKEY key = create();
  setText(key, "last_save_path", "C:\\out dir\\m.zip");
  // The key is closed before the child starts, so the value is already written to the file.
  RegCloseKey(key);
  fs::path out = dir_ / "read.txt";
  // The helper writes what it read to the file named by VEXWIN_HELPER_OUT, and the child inherits
  // that variable.
  vextest::ScopedEnv helperOut("VEXWIN_HELPER_OUT", out.c_str());
  // The key is quoted so it reaches the helper as one argument. The value read back contains a
  // space, so the text must survive exactly.
  std::string params = std::string("--reg-read \"") + kKey + "\" last_save_path";
  std::string program = vexwin::toWindowsPath(WIN32_TEST_HELPER);
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = program.c_str();
  info.lpParameters = params.c_str();
  ASSERT_TRUE(ShellExecuteExA(&info));
  // Waits at most 30 seconds for the helper to exit.
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0);
  // Starts at 99 so that a value left unset is never taken for a zero exit code.
  DWORD code = 99;
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  CloseHandle(info.hProcess);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(vextest::readFile(out), "C:\\out dir\\m.zip");
}

// How a store written by someone else, after this process read it, comes to the file.
enum class OtherWrite { kNewFileRenamedOver, kSameFileRewritten };

// The parameter chooses how the other writer replaces the file: a rename gives a new inode, a
// rewrite in place keeps the old one.
class StoreWrittenElsewhere : public Registry, public testing::WithParamInterface<OtherWrite> {};

// What this process read is never taken for the store once the file has changed: the other
// writer's value is read, and this process's next write keeps it.
TEST_P(StoreWrittenElsewhere, IsReadAgainAndKept) {
  // This process writes the value and reads it back first, so it holds its own view of the store
  // before the file changes.
  HKEY key = create();
  setText(key, "last_save_path", "C:\\mine");
  char buffer[32];
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "last_save_path", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  // ordered_json keeps the keys in file order when the store is dumped again.
  auto store = nlohmann::ordered_json::parse(vextest::readFile(path_));
  // The store's layout is "keys", then the full key path, then the value name, then an object
  // holding "type" and "data".
  store["keys"]["HKEY_CURRENT_USER\\Software\\Vextra\\PROEOptions"]["last_save_path"] = {
      {"type", "REG_SZ"}, {"data", "C:\\theirs"}};
  if (GetParam() == OtherWrite::kNewFileRenamedOver) {
    vextest::writeFile(dir_ / "other.json", store.dump(2));
    fs::rename(dir_ / "other.json", path_);
  } else {
    vextest::writeFile(path_, store.dump(2));
  }
  size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "last_save_path", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "C:\\theirs");
  // A write to a different value must merge with the file as it now is, so the other writer's
  // last_save_path survives.
  setText(key, "measure_unit", "mm");
  const auto after = nlohmann::json::parse(vextest::readFile(path_));
  EXPECT_EQ(after["keys"]["HKEY_CURRENT_USER\\Software\\Vextra\\PROEOptions"]
                 ["last_save_path"]["data"],
            "C:\\theirs");
  RegCloseKey(key);
}

// The name generator gives each instance a readable suffix instead of an index.
INSTANTIATE_TEST_SUITE_P(Writers, StoreWrittenElsewhere,
                         testing::Values(OtherWrite::kNewFileRenamedOver,
                                         OtherWrite::kSameFileRewritten),
                         [](const testing::TestParamInfo<OtherWrite>& info) {
                           return info.param == OtherWrite::kNewFileRenamedOver
                                      ? "NewFileRenamedOver"
                                      : "SameFileRewritten";
                         });

struct StoredValueCase {
  const char* name;
  const char* stored;  // the value's JSON as a hand-edited store holds it
};

// Lets gtest print a case by its name in test names and failure messages.
void PrintTo(const StoredValueCase& c, std::ostream* os) {
  *os << c.name;
}

class MalformedStoredValue : public Registry,
                             public testing::WithParamInterface<StoredValueCase> {};

// A value that is none of the forms the store writes is not there: the reader's default
// stands, and nothing rewrites the store from a misread; a write of another value keeps it.
TEST_P(MalformedStoredValue, IsNotThereAndSurvivesOtherWrites) {
  // Inside the raw string, "\\" is two backslash characters, which JSON decodes to a single
  // backslash in the key path.
  const std::string store = std::string(R"({"keys": {"HKEY_CURRENT_USER\\)") +
                            R"(Software\\Vextra\\PROEOptions": {"quality": )" +
                            GetParam().stored + "}}}\n";
  vextest::writeFile(path_, store);
  HKEY key = nullptr;
  // The key is opened, not created, so it has to come from the hand-written file.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  BYTE buffer[16] = {};
  DWORD type = 0, size = sizeof buffer;
  // The malformed value is reported as absent both with a buffer and for a size-only query; it is
  // never misread.
  EXPECT_EQ(RegQueryValueExA(key, "quality", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND);
  size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "quality", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  // Reading leaves the file byte for byte as written.
  EXPECT_EQ(vextest::readFile(path_), store);
  setText(key, "last_save_path", "C:\\out");
  const auto after = nlohmann::json::parse(vextest::readFile(path_));
  // Compared as parsed JSON, not as text, because the rewrite may format the file differently.
  EXPECT_EQ(after["keys"]["HKEY_CURRENT_USER\\Software\\Vextra\\PROEOptions"]["quality"],
            nlohmann::json::parse(GetParam().stored))
      << after;
  RegCloseKey(key);
}

// The cases cover numbers that are not integers or do not fit the type, data of the wrong JSON
// kind, missing "data" or "type", unknown or oversized type values, and "hex" strings that do not
// decode to bytes.
INSTANTIATE_TEST_SUITE_P(
    Store, MalformedStoredValue,
    testing::Values(
        StoredValueCase{"FloatDword", R"({"data": 1.5, "type": "REG_DWORD"})"},
        StoredValueCase{"HugeFloatDword", R"({"data": 1e+300, "type": "REG_DWORD"})"},
        StoredValueCase{"NegativeDword", R"({"data": -1, "type": "REG_DWORD"})"},
        StoredValueCase{"DwordBeyond32Bits", R"({"data": 4294967296, "type": "REG_DWORD"})"},
        StoredValueCase{"FloatQword", R"({"data": 2.5, "type": "REG_QWORD"})"},
        StoredValueCase{"NegativeQword", R"({"data": -7, "type": "REG_QWORD"})"},
        StoredValueCase{"TextWhereADwordBelongs", R"({"data": "50", "type": "REG_DWORD"})"},
        StoredValueCase{"NumberWhereATextBelongs", R"({"data": 50, "type": "REG_SZ"})"},
        StoredValueCase{"NoData", R"({"type": "REG_DWORD"})"},
        StoredValueCase{"UnknownTypeName", R"({"data": 50, "type": "REG_DWORD_BIG"})"},
        StoredValueCase{"TypeBeyond32Bits", R"({"hex": "32000000", "type": 4294967300})"},
        StoredValueCase{"NoType", R"({"data": 50})"},
        StoredValueCase{"HexOfOddLength", R"({"hex": "320", "type": "REG_BINARY"})"},
        StoredValueCase{"HexWithOtherLetters", R"({"hex": "zz000000", "type": "REG_DWORD"})"},
        StoredValueCase{"HexThatIsNoText", R"({"hex": 32, "type": "REG_DWORD"})"}),
    [](const testing::TestParamInfo<StoredValueCase>& info) { return info.param.name; });

}  // namespace
