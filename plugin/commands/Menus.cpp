// The menu table and its registration: commands under their label keys, push buttons with the
// label's "_HELP" key, icons by label, and the access filters that gate each command by the
// current model and host mode.
#include "Menus.h"

#include <ProMdl.h>
#include <ProMenuBar.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "BatchPublish.h"
#include "CaughtFailure.h"
#include "DrawingConversion.h"
#include "EntryLog.h"
#include "ProEApp.h"
#include "PublishPipeline.h"
#include "SmallCommands.h"

namespace {

constexpr const char* kMenu = "pm_menu";
constexpr const char* kSubMenu = "pm_SubMenu";
constexpr const wchar_t* kMessageFile = L"pm_messages.txt";

struct MenuRow {
  const char* labelKey;
  uiCmdCmdActFn command;
  uiCmdAccessFn access;
  const char* icon;
};

const MenuRow kMenuRows[] = {
    {"IDS_PM_VEXTRA_PUBLISH", Publish_vModel, Access_PRT_ASM_DRW, "vxpublish"},
    {"IDS_PM_VEXTRA_SAVE", Save_vModel, Access_PRT_ASM_DRW, "vxsave"},
    {"IDS_PM_VEXTRA_OPTIONS", Export_Options, Access_ALL, "vxoptions"},
    {"IDS_PM_VEXTRA_BATCH", Batch_Publish, Access_ALL, "vxbatchpublish"},
    {"IDS_PM_VEXTRA_3DTO2D", Drawing_conversion, Access_PRT_ASM, "vx_publishDrw"},
};

const MenuRow kSubMenuRows[] = {
    {"IDS_PM_VEXTRA_HELP", Help_vModels, Access_ALL, "vxhelp"},
    {"IDS_PM_VEXTRA_VIEWER_HELP", Help_VXviewer, Access_ALL, "vxhelp"},
    {"IDS_PM_VEXTRA_ABOUT", About_vModels, Access_ALL, "vxabout_large"},
    {"IDS_PM_VEXTRA_CHECKUPDATE", Check_Update, Access_ALL, "vxchkupdate"},
};

template <size_t N>
bool addToMenu(const char* menu, int priority, const MenuRow (&rows)[N], uiCmdAccessFn access,
               uiCmdCmdActFn command, const char* labelKey) {
  uiCmdCmdId id = nullptr;
  ProError added =
      ProCmdActionAdd(labelKey, command, priority, access, PRO_B_FALSE, PRO_B_FALSE, &id);
  std::string helpKey = std::string(labelKey) + "_HELP";
  ProError placed = ProMenubarmenuPushbuttonAdd(menu, labelKey, labelKey, helpKey.c_str(), nullptr,
                                                PRO_B_TRUE, id, kMessageFile);
  // Icons go by label, and only rows of the button's own menu count.
  auto row = std::find_if(std::begin(rows), std::end(rows),
                          [&](const MenuRow& r) { return std::string(r.labelKey) == labelKey; });
  if (row != std::end(rows)) ProCmdIconSet(id, row->icon);
  return added == PRO_TK_NO_ERROR && placed == PRO_TK_NO_ERROR;
}

// The host modes in which publishing is offered; drawing mode (6) only where drawings count.
bool isPublishMode(int mode, bool withDrawing) {
  static const int kModes[] = {1, 2, 3, 5, 8, 16, 19, 20, 21};
  if (mode == 6) return withDrawing;
  return std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes);
}

// The host asks from its own loop, where an exception would end it: a question the host
// cannot answer leaves the command unavailable.
uiCmdAccessState accessForModes(bool withDrawing, const char* filter) {
  try {
    ProMdl model = nullptr;
    if (ProMdlCurrentGet(&model) != PRO_TK_NO_ERROR || !model) return ACCESS_UNAVAILABLE;
    return isPublishMode(ProEApp::getInstance().getCurrentMode(), withDrawing)
               ? ACCESS_AVAILABLE
               : ACCESS_UNAVAILABLE;
  } catch (...) {
    logCaughtFailure(filter);
    return ACCESS_UNAVAILABLE;
  }
}

}  // namespace

uiCmdAccessState Access_ALL(uiCmdAccessMode) {
  return ACCESS_AVAILABLE;
}

uiCmdAccessState Access_PRT_ASM_DRW(uiCmdAccessMode) {
  return accessForModes(true, "Access_PRT_ASM_DRW");
}

uiCmdAccessState Access_PRT_ASM(uiCmdAccessMode) {
  return accessForModes(false, "Access_PRT_ASM");
}

bool add_button(uiCmdAccessFn access, uiCmdCmdActFn command, const char* labelKey) {
  logEntry("add_button");
  return addToMenu(kMenu, 2, kMenuRows, access, command, labelKey);
}

bool add_sub_button(uiCmdAccessFn access, uiCmdCmdActFn command, const char* labelKey) {
  logEntry("add_sub_button");
  return addToMenu(kSubMenu, 0, kSubMenuRows, access, command, labelKey);
}

void addVextraMenu() {
  if (ProMenubarMenuAdd(kMenu, "IDS_PM_VEXTRA", "Utilities", PRO_B_TRUE, kMessageFile) ==
      PRO_TK_GENERAL_ERROR) {
    ProMenubarMenuAdd(kMenu, "IDS_PM_VEXTRA", "Help", PRO_B_TRUE, kMessageFile);
  }
  for (const MenuRow& row : kMenuRows) add_button(row.access, row.command, row.labelKey);
  ProMenubarmenuMenuAdd(kMenu, kSubMenu, "IDS_PM_VEXTRA_HELP_SUB_MENU", "IDS_PM_VEXTRA_3DTO2D",
                        PRO_B_TRUE, kMessageFile);
  for (const MenuRow& row : kSubMenuRows) add_sub_button(row.access, row.command, row.labelKey);
}
