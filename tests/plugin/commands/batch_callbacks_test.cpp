// The batch dialog's small callbacks: display names by type mask, the language from the thread's
// locale and LANG, the filter's exact bytes, and the defaults and key written into the dialog's
// record.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BatchCallBacks.h"

namespace {

// result is the callback's return value. display is checked only when result is 0.
struct DisplayCase {
  std::string file;
  unsigned mask;
  int result;
  const char* display;  // when the result is 0
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
  *os << c.file.substr(0, 40) << " mask 0x" << std::hex << c.mask;
}

class DisplayNames : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayNames, FollowTheMaskAndTheVersionSuffix) {
  const DisplayCase& c = GetParam();
  // Exactly the room the dialog gives, so that a write past it is caught.
  std::vector<char> buffer(kBatchDisplayNameRoom, '#');
  // From the table: mask 0x1 admits .prt and 0x4 admits .drw, with the extension matched in any
  // case, and they drop a trailing version or dot. 0x100 keeps the name as given. A versioned name
  // of a type not admitted returns 0 with an empty name, while an unversioned one returns 3.
  EXPECT_EQ(getDisplayName_CallBack(c.file.c_str(), c.mask, buffer.data()), c.result);
  if (c.result == 0) {
    EXPECT_STREQ(buffer.data(), c.display);
  }
}

// It is room - 1 characters, so with its terminator it fills the room exactly. With one more 'n'
// there is no space for the terminator and the result is 3.
const std::string kLongest = std::string(kBatchDisplayNameRoom - 5, 'n') + ".prt";

INSTANTIATE_TEST_SUITE_P(
    Callback, DisplayNames,
    testing::Values(DisplayCase{"box.prt.7", 0x1, 0, "box.prt"},
                    DisplayCase{"box.prt.7", 0x101, 0, "box.prt.7"},
                    DisplayCase{"box.prt.7", 0x100, 0, "box.prt.7"},
                    DisplayCase{"box.asm.3", 0x1, 0, ""}, DisplayCase{"box.asm", 0x1, 3, ""},
                    DisplayCase{"box", 0x7, 3, ""}, DisplayCase{"box.txt", 0x7, 3, ""},
                    DisplayCase{"box.PRT", 0x1, 0, "box.PRT"},
                    DisplayCase{"box.prt.", 0x1, 0, "box.prt"},
                    DisplayCase{"box.Drw.12", 0x4, 0, "box.Drw"},
                    DisplayCase{"box.7", 0x7, 3, ""}, DisplayCase{"box.asm", 0x100, 0, "box.asm"},
                    DisplayCase{"box.prt", 0x0, 3, ""},
                    // The longest name that fits the dialog's room, and one character more.
                    DisplayCase{kLongest, 0x1, 0, kLongest.c_str()},
                    DisplayCase{"n" + kLongest, 0x1, 3, ""},
                    DisplayCase{"n" + kLongest + ".4", 0x101, 3, ""}));

struct LanguageCase {
  LCID locale;
  std::optional<std::string> lang;
  const char* language;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << "locale " << c.locale << " LANG " << c.lang.value_or("(unset)");
}

// LANG and the thread locale are process and thread state, so SetUp saves them and TearDown
// restores them, or unsets LANG if it was unset. This keeps a case from leaking into later tests.
class Languages : public testing::TestWithParam<LanguageCase> {
 protected:
  void SetUp() override {
    const char* lang = std::getenv("LANG");
    if (lang) kept_ = lang;
    lcid_ = GetThreadLocale();
  }
  void TearDown() override {
    if (kept_)
      setenv("LANG", kept_->c_str(), 1);
    else
      unsetenv("LANG");
    SetThreadLocale(lcid_);
  }
  std::optional<std::string> kept_;
  LCID lcid_ = 0;
};

TEST_P(Languages, NeedTheLocaleAndLangToAgree) {
  const LanguageCase& c = GetParam();
  SetThreadLocale(c.locale);
  if (c.lang)
    setenv("LANG", c.lang->c_str(), 1);
  else
    unsetenv("LANG");
  std::vector<char> buffer(kBatchLanguageRoom, '#');
  EXPECT_EQ(getAppLang_CallBack(buffer.data()), 0);
  EXPECT_STREQ(buffer.data(), c.language);
}

// LANG is matched without regard to case. If LANG is unset, a POSIX-style value, or a language
// that differs from the locale, the answer is english. 0x0807 has the same low byte, 0x07, as
// 0x0407, and gives german.
INSTANTIATE_TEST_SUITE_P(
    Callback, Languages,
    testing::Values(LanguageCase{0x0407, "GERMAN", "german"},
                    LanguageCase{0x0407, std::nullopt, "english"},
                    LanguageCase{0x0409, "german", "english"},
                    LanguageCase{0x0411, "Japanese", "japanese"},
                    LanguageCase{0x040C, "french", "french"},
                    LanguageCase{0x040C, "fr_FR.UTF-8", "english"},
                    LanguageCase{0x0807, "german", "german"}));

TEST(BatchFilter, IsTheWholeTextWithItsNulAndNotAByteMore) {
  std::vector<char> buffer(kBatchFilterRoom, '#');
  EXPECT_EQ(getFilter_CallBack(buffer.data()), 0);
  // The text is compared byte for byte, so every space and separator in it is part of what the
  // callback must write.
  const char* expected =
      "All Versions (*.prt;*.asm;*.drw)|*.prt.*;*.prt;*.asm.*;*.asm;*.drw.*;*.drw|Part - All "
      "Versions (*.prt;)|*.prt.*;*.prt|Assembly - All Versions (*.asm)|*.asm.*;*.asm|Drawing  - "
      "All Versions (*.drw)|*.drw.*;*.drw|";
  EXPECT_EQ(std::strlen(expected), 210u);
  // The NUL comes right after the 210 characters.
  EXPECT_EQ(buffer[210], '\0');
  EXPECT_EQ(std::string(buffer.data()), expected);
}

TEST(BatchAppData, WritesTheDefaultBytesAndTheKeyAndLeavesTheRest) {
  ApplicationData data;
  auto* bytes = reinterpret_cast<unsigned char*>(&data);
  // Every byte before regKey is set to 0xA5, so bytes the callback leaves alone can be told apart
  // from bytes it writes.
  std::memset(bytes, 0xA5, offsetof(ApplicationData, regKey));
  EXPECT_EQ(getAppData_CallBack(&data), 0);
  for (size_t i = 0; i < offsetof(ApplicationData, stampAlignment); ++i) {
    // Among these bytes only offsets 0, 8, 9, 11, 12 and 13 become 1; every other one must still
    // hold 0xA5.
    bool one = i == 0 || i == 8 || i == 9 || i == 11 || i == 12 || i == 13;
    EXPECT_EQ(bytes[i], one ? 1 : 0xA5) << "byte " << i;
  }
  int32_t at24 = 0, at28 = 0;
  // memcpy reads the two 32-bit fields without an unaligned or type-punned access. They must hold
  // 25 and 0.
  std::memcpy(&at24, bytes + 24, 4);
  std::memcpy(&at28, bytes + 28, 4);
  EXPECT_EQ(at24, 25);
  EXPECT_EQ(at28, 0);
  // Bytes 16 to 23 are never written by the callback.
  for (size_t i = 16; i < 24; ++i) EXPECT_EQ(bytes[i], 0xA5) << "byte " << i;
  EXPECT_STREQ(data.appRegKey(), "Software\\Vextra\\PROEOptions\\VXBatch");
}

}  // namespace
