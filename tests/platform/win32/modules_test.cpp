// Modules: our loaded shared objects found by file name, their paths in Windows form, and
// language libraries loaded by Windows path with their string tables.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "vex_test_support.h"
#include "vexwin/paths.h"

namespace {

TEST(Modules, LoadedLibraryIsFoundByFileNameInAnyCaseAndNamedInWindowsForm) {
  HMODULE module = GetModuleHandleA("libvexwin32.so");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleA("LIBVEXWIN32.SO"), module);
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(path).substr(0, 3), "Z:\\");
  EXPECT_EQ(std::string(path).substr(length - std::strlen("\\libvexwin32.so")), "\\libvexwin32.so");
  EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetModuleHandleA(path), module);

  EXPECT_EQ(GetModuleHandleA("vexcad.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Modules, ProgramFileNameIsTruncatedAndTerminatedWhenTheBufferIsShort) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 5u);
  EXPECT_NE(std::string(path).find("win32_test"), std::string::npos);
  char small[5];
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(small), std::string(path).substr(0, 4));
}

TEST(Modules, LanguageLibraryStringsLoadByIdAndUnloadAfterFree) {
  std::string windows = vexwin::toWindowsPath(WIN32_TEST_STRINGS);
  HMODULE strings = LoadLibraryA(windows.c_str());
  ASSERT_NE(strings, nullptr) << GetLastError();
  EXPECT_EQ(GetModuleHandleA("vextestres.dll"), strings);

  char buffer[256];
  EXPECT_EQ(LoadStringA(strings, 1, buffer, 256), int(std::strlen("Publish finished")));
  EXPECT_STREQ(buffer, "Publish finished");
  EXPECT_EQ(LoadStringA(strings, 3, buffer, 256), 0);  // an id the table lacks: empty text
  EXPECT_STREQ(buffer, "");
  // "Fichier écrit" into 10 bytes: "é" would not fit with the terminator, so it is left out.
  EXPECT_EQ(LoadStringA(strings, 2, buffer, 10), 8);
  EXPECT_STREQ(buffer, "Fichier ");
  wchar_t wide[32];
  EXPECT_EQ(LoadStringW(strings, 2, wide, 32), 13);
  EXPECT_EQ(std::wstring(wide), L"Fichier \u00e9crit");

  // A module without a table has no strings.
  EXPECT_EQ(LoadStringA(GetModuleHandleA("libvexwin32.so"), 1, buffer, 256), 0);

  EXPECT_TRUE(FreeLibrary(strings));
  EXPECT_EQ(GetModuleHandleA("vexTestRes.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA((windows + ".missing").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

}  // namespace
