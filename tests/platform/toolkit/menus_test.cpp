// Tests of the host's commands and menu bar: placement next to neighbours, the fallback when a
// neighbour is missing, access filters deciding whether a command runs, icons and the ribbon.
#include <ProCmd.h>
#include <ProMenuBar.h>
#include <ProRibbon.h>

#include "host_fixture.h"

namespace {

int runs = 0;
int countRun(uiCmdCmdId, uiCmdValue*, void*) {
  return ++runs;
}
uiCmdAccessState available(uiCmdAccessMode) {
  return ACCESS_AVAILABLE;
}
uiCmdAccessState unavailable(uiCmdAccessMode) {
  return ACCESS_UNAVAILABLE;
}

class MenusTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    runs = 0;
  }
  // Names of the top-level menus, in menu-bar order.
  static std::vector<std::string> menuBarNames() {
    std::vector<std::string> names;
    for (const auto& m : session().commands().menuBar()) names.push_back(m.name);
    return names;
  }
};

// Adding after Utilities puts pm_menu right after it. Adding the same name again fails with
// PRO_TK_E_FOUND, whatever the neighbour.
TEST_F(MenusTest, MenuGoesAfterUtilitiesAndFailsWithoutIt) {
  ASSERT_EQ(
      ProMenubarMenuAdd("pm_menu", "IDS_PM_VEXTRA", "Utilities", PRO_B_TRUE, L"pm_messages.txt"),
      PRO_TK_NO_ERROR);
  auto names = menuBarNames();
  auto at = std::find(names.begin(), names.end(), "Utilities");
  ASSERT_NE(at, names.end());
  EXPECT_EQ(*(at + 1), "pm_menu");
  EXPECT_EQ(ProMenubarMenuAdd("pm_menu", "IDS_PM_VEXTRA", "Help", PRO_B_TRUE, L"x"),
            PRO_TK_E_FOUND);

  // With Utilities removed, naming it as the neighbour fails with a general error. Naming Help
  // instead succeeds, and pm_menu ends up last on the bar.
  session().reset();
  session().commands().removeMenu("Utilities");
  EXPECT_EQ(ProMenubarMenuAdd("pm_menu", "IDS_PM_VEXTRA", "Utilities", PRO_B_TRUE, L"x"),
            PRO_TK_GENERAL_ERROR);
  ASSERT_EQ(ProMenubarMenuAdd("pm_menu", "IDS_PM_VEXTRA", "Help", PRO_B_TRUE, L"x"),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(menuBarNames().back(), "pm_menu");
}

TEST_F(MenusTest, ButtonsAndCascadeKeepTheirPlaces) {
  ASSERT_EQ(ProMenubarMenuAdd("pm_menu", "IDS_PM_VEXTRA", "Utilities", PRO_B_TRUE, L"m"), 0);
  uiCmdCmdId a = nullptr, b = nullptr, c = nullptr;
  ASSERT_EQ(ProCmdActionAdd("A", countRun, 2, available, PRO_B_FALSE, PRO_B_FALSE, &a), 0);
  ASSERT_EQ(ProCmdActionAdd("B", countRun, 2, available, PRO_B_FALSE, PRO_B_FALSE, &b), 0);
  ASSERT_EQ(ProCmdActionAdd("C", countRun, 0, available, PRO_B_FALSE, PRO_B_FALSE, &c), 0);
  EXPECT_NE(a, b);
  ASSERT_EQ(
      ProMenubarmenuPushbuttonAdd("pm_menu", "A", "A", "A_HELP", nullptr, PRO_B_TRUE, a, L"m"), 0);
  ASSERT_EQ(
      ProMenubarmenuPushbuttonAdd("pm_menu", "B", "B", "B_HELP", nullptr, PRO_B_TRUE, b, L"m"), 0);
  // The cascade is placed next to button A, so the menu reads A, sub, B (checked below), and C
  // sits inside sub.
  ASSERT_EQ(ProMenubarmenuMenuAdd("pm_menu", "sub", "SUB", "A", PRO_B_TRUE, L"m"), 0);
  ASSERT_EQ(ProMenubarmenuPushbuttonAdd("sub", "C", "C", "C_HELP", nullptr, PRO_B_TRUE, c, L"m"),
            0);
  // A missing neighbour and a missing parent menu both give PRO_TK_E_NOT_FOUND.
  EXPECT_EQ(ProMenubarmenuMenuAdd("pm_menu", "sub2", "SUB", "nothing", PRO_B_TRUE, L"m"),
            PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProMenubarmenuPushbuttonAdd("nomenu", "D", "D", "", nullptr, PRO_B_TRUE, a, L"m"),
            PRO_TK_E_NOT_FOUND);
  // Until the file exists, the icon lookup fails and leaves the command's icon empty.
  EXPECT_EQ(ProCmdIconSet(a, "vxpublish"), PRO_TK_E_NOT_FOUND) << "no image in the text folder";
  EXPECT_EQ(a->icon, "");
  // A vxpublish.png in the text folder's resource directory is enough; the icon is then recorded
  // by the name given, without the extension.
  std::filesystem::create_directories(textDir() / "resource");
  writeText("resource/vxpublish.png", "\x89PNG");
  ASSERT_EQ(ProCmdIconSet(a, "vxpublish"), 0);

  const vexhost::MenuItem* menu = session().commands().findItem("pm_menu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 3u);
  EXPECT_EQ(menu->items[0].name, "A");
  EXPECT_EQ(menu->items[0].helpKey, "A_HELP");
  EXPECT_EQ(menu->items[0].command->icon, "vxpublish");
  EXPECT_EQ(menu->items[1].name, "sub");
  EXPECT_EQ(menu->items[1].items.at(0).command, c);
  EXPECT_EQ(menu->items[2].name, "B");
}

TEST_F(MenusTest, AccessFilterDecidesWhetherACommandRuns) {
  uiCmdCmdId open = nullptr, locked = nullptr;
  ASSERT_EQ(ProCmdActionAdd("OPEN", countRun, 2, available, PRO_B_FALSE, PRO_B_FALSE, &open), 0);
  ASSERT_EQ(ProCmdActionAdd("LOCKED", countRun, 2, unavailable, PRO_B_FALSE, PRO_B_FALSE, &locked),
            0);
  // Command names are unique: a second OPEN is refused with PRO_TK_E_FOUND.
  EXPECT_EQ(ProCmdActionAdd("OPEN", countRun, 2, available, PRO_B_FALSE, PRO_B_FALSE, &open),
            PRO_TK_E_FOUND);
  int result = 0;
  // The unavailable filter blocks the action itself, so countRun never runs and runs stays 0.
  EXPECT_EQ(session().commands().run("LOCKED", &result), PRO_TK_BAD_CONTEXT);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(session().commands().run("OPEN", &result), PRO_TK_NO_ERROR);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(session().commands().run("NONE", &result), PRO_TK_E_NOT_FOUND);
  uiCmdCmdId found = nullptr;
  // Lookup by name returns the same id the add handed out.
  ASSERT_EQ(ProCmdCmdIdFind("LOCKED", &found), 0);
  EXPECT_EQ(found, locked);
}

TEST_F(MenusTest, RibbonFileMustLieInTheTextFolder) {
  EXPECT_EQ(ProRibbonDefinitionfileLoad(L"VextraMenu.rbn"), PRO_TK_E_NOT_FOUND);
  writeText("VextraMenu.rbn", "<ribbon/>");
  // The file is found with its name in different case, and it is listed once in ribbonFiles.
  EXPECT_EQ(ProRibbonDefinitionfileLoad(L"vextramenu.RBN"), PRO_TK_NO_ERROR);
  EXPECT_EQ(session().commands().ribbonFiles.size(), 1u);
}

}  // namespace
