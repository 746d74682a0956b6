// Export settings across host sessions: a first run writes every option at unload, values edited
// in the registry are read by the next run (out-of-range ones clamped), and nothing but the
// options and the two paths is stored.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_settings_names.h"
#include "vex_test_support.h"
#include "vex_user_options.h"

namespace {

using e2e::HostFolder;
using e2e::HostRun;

constexpr const char* kKey = vextest::kUserOptionsKey;

// Registry access to a host folder's registry file from this process.
class Registry {
 public:
  explicit Registry(const HostFolder& folder)
      : env_("VEXTRA_REGISTRY", folder.registryFile().c_str()) {}

  long number(const char* name) const { return vextest::userOptionNumber(name); }
  std::string text(const char* name) const { return vextest::userOptionText(name); }
  void setNumber(const char* name, DWORD value) const {
    HKEY key = create();
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof(value)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void setText(const char* name, const std::string& value) const {
    HKEY key = create();
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

 private:
  static HKEY create() {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    return key;
  }
  vextest::ScopedEnv env_;
};

// The Options command brings the settings into being, as the options dialog does.
HostRun runOptions(const HostFolder& folder) {
  return folder.run({"--command", "IDS_PM_VEXTRA_OPTIONS"});
}

TEST(EntrySettings, FirstRunWritesEveryOptionAtUnload) {
  HostFolder folder("settings-first-run");
  ASSERT_FALSE(std::filesystem::exists(folder.registryFile()));
  HostRun run = runOptions(folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.log.find("ProEExportSettings::~ProEExportSettings"), std::string::npos);

  Registry registry(folder);
  for (const char* name : vextest::kSettingsNumberNames)
    EXPECT_NE(registry.number(name), -1000) << name;
  EXPECT_EQ(registry.number("quality"), 25);
  EXPECT_EQ(registry.number("datum_transparency"), 95);
  EXPECT_EQ(registry.number("config_dialog_option"), 3);
  EXPECT_EQ(registry.number("export_hidden"), 0);
  // Without a key at the start both paths stayed empty.
  EXPECT_EQ(registry.text("last_bmp_path"), "");
  EXPECT_EQ(registry.text("last_save_path"), "");
}

TEST(EntrySettings, EditedValuesAreReadAtTheNextStartAndClamped) {
  HostFolder folder("settings-edited");
  ASSERT_EQ(runOptions(folder).exitCode, 0);
  {
    Registry registry(folder);
    registry.setNumber("measure", 0);
    registry.setNumber("export_hidden", 1);
    registry.setNumber("quality", 500);
    registry.setNumber("datum_transparency", static_cast<DWORD>(-20));
    registry.setNumber("bom_table_option", 7);
    registry.setNumber("sheet_dialog_option", 1);
    registry.setText("last_bmp_path", "C:\\stamps\\logo.bmp");
    registry.setText("last_save_path", "C:\\published");
  }
  HostRun run = runOptions(folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Registry registry(folder);
  // Kept as edited: the next start read them, or the defaults would have been written back.
  EXPECT_EQ(registry.number("measure"), 0);
  EXPECT_EQ(registry.number("export_hidden"), 1);
  EXPECT_EQ(registry.number("sheet_dialog_option"), 1);
  EXPECT_EQ(registry.text("last_bmp_path"), "C:\\stamps\\logo.bmp");
  EXPECT_EQ(registry.text("last_save_path"), "C:\\published");
  // Clamped into range when read.
  EXPECT_EQ(registry.number("quality"), 100);
  EXPECT_EQ(registry.number("datum_transparency"), 0);
  EXPECT_EQ(registry.number("bom_table_option"), 2);
}

}  // namespace
