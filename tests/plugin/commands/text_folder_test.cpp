// The plug-in's text folder as the host reads it: a message for every key the plug-in shows
// (with a placeholder where the caller passes a text), the ribbon, and an icon for every button.
#include <gtest/gtest.h>
#include <host/MessageArea.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// The staged plug-in's text folder, the same one SmallCommands hands to the host session.
fs::path textFolder() {
  return vextest::stageDir() / "text";
}

// Pairs a message key with whether its text must hold the %0s placeholder.
struct MessageCase {
  const char* key;
  bool takesText;  // callers pass a text worth showing (a name, a path, "Vextra")
};

// gtest calls this when printing a parameter, so a failure names the key.
void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << c.key;
}

class MessageFile : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageFile, HoldsTheMessage) {
  vexhost::MessageArea area;
  std::wstring text;
  // The ASSERT ends this case when the key is missing, so the checks below never run on text that
  // was not read.
  ASSERT_TRUE(area.lookup((textFolder() / "pm_messages.txt").string(), GetParam().key, &text))
      << GetParam().key;
  EXPECT_FALSE(text.empty());
  // The check works both ways: a message that takes a text must contain %0s, and one that takes
  // none must not; e.g. IDS_PM_PATH_DOES_NOT_EXIST needs it, IDS_PM_OPTION_CHANGED must lack it.
  EXPECT_EQ(text.find(L"%0s") != std::wstring::npos, GetParam().takesText) << GetParam().key;
}

// Each test is named by its key, which works because every key is already a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageFile,
    testing::Values(
        MessageCase{"IDS_PM_VEXTRA", false}, MessageCase{"IDS_PM_VEXTRA_HELP_SUB_MENU", false},
        MessageCase{"IDS_PM_VEXTRA_PUBLISH", false},
        MessageCase{"IDS_PM_VEXTRA_PUBLISH_HELP", false}, MessageCase{"IDS_PM_VEXTRA_SAVE", false},
        MessageCase{"IDS_PM_VEXTRA_SAVE_HELP", false}, MessageCase{"IDS_PM_VEXTRA_OPTIONS", false},
        MessageCase{"IDS_PM_VEXTRA_OPTIONS_HELP", false}, MessageCase{"IDS_PM_VEXTRA_BATCH", false},
        MessageCase{"IDS_PM_VEXTRA_BATCH_HELP", false}, MessageCase{"IDS_PM_VEXTRA_3DTO2D", false},
        MessageCase{"IDS_PM_VEXTRA_3DTO2D_HELP", false}, MessageCase{"IDS_PM_VEXTRA_HELP", false},
        MessageCase{"IDS_PM_VEXTRA_HELP_HELP", false},
        MessageCase{"IDS_PM_VEXTRA_VIEWER_HELP", false},
        MessageCase{"IDS_PM_VEXTRA_VIEWER_HELP_HELP", false},
        MessageCase{"IDS_PM_VEXTRA_ABOUT", false}, MessageCase{"IDS_PM_VEXTRA_ABOUT_HELP", false},
        MessageCase{"IDS_PM_VEXTRA_CHECKUPDATE", false},
        MessageCase{"IDS_PM_VEXTRA_CHECKUPDATE_HELP", false},
        MessageCase{"IDS_PM_FILE_EXPORT_STARTED", false},
        MessageCase{"IDS_PM_FILE_EXPORT_FAILED", true},
        MessageCase{"IDS_PM_FILE_EXPORT_SUCCEEDED", true},
        MessageCase{"IDS_PM_PROF_FILE_EXPORT_SUCCEEDED", true},
        MessageCase{"IDS_PM_FILE_EXPORT_EXCEPTION", false},
        MessageCase{"IDS_PM_OPTION_CHANGED", false},
        MessageCase{"IDS_PM_OPERATION_CANCELLED", false},
        MessageCase{"IDS_PM_PATH_WO_WRITE_PERMISSION", true},
        MessageCase{"IDS_PM_PATH_DOES_NOT_EXIST", true},
        MessageCase{"IDS_PM_INVALID_FILE_NAME", false},
        MessageCase{"IDS_PM_FILE_DOES_NOT_SPECIFIED", false},
        MessageCase{"IDS_PM_FULLPATH_DOES_NOT_SPECIFIED", false},
        MessageCase{"IDS_PM_BATCH_EXPORT_FAILED", false},
        MessageCase{"IDS_PM_CONFIGURATION_FAILED", true},
        MessageCase{"IDS_PM_CONFIGURATION_LEFT_OUT", true},
        MessageCase{"IDS_PM_PREVIEW_LEFT_OUT", true},
        MessageCase{"IDS_PM_TEXTURE_LEFT_OUT", true},
        MessageCase{"IDS_PM_REPRESENTATION_LEFT_OUT", true},
        MessageCase{"IDS_PM_REPRESENTATIONS_NOT_LISTED", true},
        MessageCase{"IDS_PM_INSTANCES_NOT_LISTED", true},
        MessageCase{"IDS_PM_CONTENT_LEFT_OUT", true},
        MessageCase{"IDS_PM_DEFAULT_DENSITY", true},
        MessageCase{"IDS_PM_FILE_EXPORT_INCOMPLETE", false},
        MessageCase{"IDS_PM_ENTER_DRAWING_FILE", false},
        MessageCase{"IDS_PM_DRAWING_FILE_ALREADY_EXIST", true},
        MessageCase{"IDS_PM_DRAWING_ERROR_MSG", true}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.key); });

// Besides the ribbon file, each button's icon under "resource" must begin with the eight-byte PNG
// file signature.
TEST(TextFolder, HoldsTheRibbonAndAnIconForEveryButton) {
  EXPECT_TRUE(fs::exists(textFolder() / "VextraMenu.rbn"));
  for (const char* icon : {"vxpublish", "vxsave", "vxoptions", "vxbatchpublish", "vx_publishDrw",
                           "vxhelp", "vxabout_large", "vxchkupdate"}) {
    std::string png = vextest::readFile(textFolder() / "resource" / (std::string(icon) + ".png"));
    // substr(0, 8) never throws for a short text, so a file too short to be an icon fails the
    // comparison.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << icon;
  }
}

}  // namespace
