// Language texts: LANG picks the library (any case), a missing library falls back to English,
// none at all gives empty texts; every library holds every text the plug-in asks for.
#include <gtest/gtest.h>
#include <host/Session.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>

#include "ProEResources.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// Text ids every language library must hold. 16 is left out, and the unknown-id test relies on it
// being absent.
const unsigned kIds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                         15, 17, 18, 19, 20, 21, 22, 23, 39, 40, 41, 42, 43};

// A plug-in folder holding the named language libraries of the stage.
fs::path pluginFolder(const std::string& name, std::initializer_list<const char*> libraries) {
  // Each name gets its own folder holding copies of only the listed staged libraries, so a test
  // controls which languages exist.
  fs::path folder = vextest::makeDir(name);
  fs::create_directories(folder / "lang");
  for (const char* library : libraries) {
    fs::copy_file(vextest::stageDir() / "lang" / library, folder / "lang" / library);
  }
  return folder;
}

// ProEResources looks for "lang" under the plug-in's folder, so pointing the session's plug-in
// path at a folder chooses the available libraries.
void usePluginFolder(const fs::path& folder) {
  vexhost::Session::instance().setPlugin((folder / "vexcad.dll").string(),
                                         (folder / "text").string());
}

std::string text(unsigned id) {
  char buffer[256];
  // The buffer is filled with 'x' first, so an empty result proves getString wrote a terminator
  // instead of leaving the buffer untouched.
  std::memset(buffer, 'x', sizeof(buffer));
  ProEResources::getResource().getString(id, buffer, sizeof(buffer));
  return buffer;
}

class LanguageTexts : public testing::Test {
 protected:
  // Without the staged libraries every test here would fail for that reason alone, so it is
  // asserted up front.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(vextest::stageDir() / "lang" / "vexcadResEng.dll"))
        << "the language libraries are not staged";
    usePluginFolder(vextest::stageDir());
  }
};

struct LangCase {
  const char* lang;
  const char* updateCaption;  // text 22
};

void PrintTo(const LangCase& c, std::ostream* os) {
  *os << (c.lang ? c.lang : "(unset)");
}

class LanguageChoice : public LanguageTexts, public testing::WithParamInterface<LangCase> {};

TEST_P(LanguageChoice, LangPicksTheLibrary) {
  vextest::ScopedEnv lang("LANG", GetParam().lang);
  EXPECT_EQ(text(22), GetParam().updateCaption);
}

// "german" and "GERMAN" pick the same library. "Italian", "de_DE.UTF-8" and an unset LANG match no
// library and fall back to English. Cases are named by index because LANG values hold characters
// gtest names cannot.
INSTANTIATE_TEST_SUITE_P(
    Lang, LanguageChoice,
    testing::Values(LangCase{"german", "Vextra-Aktualisierung"},
                    LangCase{"GERMAN", "Vextra-Aktualisierung"},
                    LangCase{"French", "Mise à jour de Vextra"},
                    LangCase{"japanese", "Vextra の更新"}, LangCase{"Italian", "Vextra Update"},
                    LangCase{"de_DE.UTF-8", "Vextra Update"}, LangCase{nullptr, "Vextra Update"}),
    [](const testing::TestParamInfo<LangCase>& info) { return std::to_string(info.index); });

// Each library is loaded directly and checked: every id is non-empty and shorter than the buffer,
// so it is not cut. Text 2 holds exactly one '%', as "%s", and all others hold none.
TEST_F(LanguageTexts, EveryLibraryHoldsEveryTextAndOneFileNamePlaceholder) {
  for (const char* library :
       {"vexcadResEng.dll", "vexcadResFre.dll", "vexcadResGer.dll", "vexcadResJap.dll"}) {
    std::string path = "Z:" + (vextest::stageDir() / "lang" / library).string();
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr) << library;
    for (unsigned id : kIds) {
      char buffer[256] = {};
      EXPECT_GT(LoadStringA(module, id, buffer, sizeof(buffer)), 0) << library << " " << id;
      EXPECT_LT(std::strlen(buffer), 255u) << library << " " << id << " is cut";
      std::string value(buffer);
      size_t percents = std::count(value.begin(), value.end(), '%');
      if (id == 2) {
        EXPECT_EQ(percents, 1u) << library;
        EXPECT_NE(value.find("%s"), std::string::npos) << library;
      } else {
        EXPECT_EQ(percents, 0u) << library << " " << id;
      }
    }
    FreeLibrary(module);
  }
}

// German is asked for but only English is present, so English texts come back.
TEST_F(LanguageTexts, MissingLanguageFallsBackToEnglish) {
  usePluginFolder(pluginFolder("english-only", {"vexcadResEng.dll"}));
  vextest::ScopedEnv lang("LANG", "german");
  EXPECT_EQ(text(22), "Vextra Update");
  EXPECT_EQ(text(2), "The file %s already exists. Do you want to replace it?");
}

// With no library at all, texts are empty and loadLangResource reports failure.
TEST_F(LanguageTexts, NoLibraryGivesEmptyTexts) {
  usePluginFolder(pluginFolder("no-languages", {}));
  vextest::ScopedEnv lang("LANG", "german");
  EXPECT_EQ(text(22), "");
  EXPECT_FALSE(ProEResources::getResource().loadLangResource());
}

// Unknown text 16 gives "". An 8-byte buffer takes text 21 as seven characters plus the
// terminator: "Your ve".
TEST_F(LanguageTexts, UnknownIdGivesEmptyTextAndLongTextsAreCut) {
  EXPECT_EQ(text(16), "");
  char small[8];
  std::memset(small, 'x', sizeof(small));
  ProEResources::getResource().getString(21, small, sizeof(small));
  EXPECT_EQ(std::string(small), "Your ve");
}

}  // namespace
