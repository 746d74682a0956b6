// Toolkit calls on commands, the menu bar and the ribbon.
#include <ProCmd.h>
#include <ProMenuBar.h>
#include <ProRibbon.h>

#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using vexhost::Session;

namespace {

// A null message file becomes an empty name, so every menu call below can take an optional file
// without checking it first.
std::string fileName(const wchar_t* file) {
  return file ? vexhost::narrow(file) : std::string();
}

}  // namespace

extern "C" {

ProError ProCmdActionAdd(const char* action_name, uiCmdCmdActFn action_cb, uiCmdPriority priority,
                         uiCmdAccessFn access_func, ProBoolean allow_in_non_active_window,
                         ProBoolean allow_in_accessory_window, uiCmdCmdId* action_id) {
  VEX_HOST_CALL();
  if (!action_name) return PRO_TK_BAD_INPUTS;
  // ProBoolean values are turned into bool by comparing with zero. action_id is passed on
  // unchecked, and the command table decides how it is filled.
  return Session::instance().commands().addCommand(action_name, action_cb, priority, access_func,
                                                   allow_in_non_active_window != 0,
                                                   allow_in_accessory_window != 0, action_id);
}

ProError ProCmdIconSet(uiCmdCmdId action_id, const char* icon_name) {
  VEX_HOST_CALL();
  Session& s = Session::instance();
  // An empty icon name and an id unknown to the command table are both rejected, before any file
  // lookup runs.
  if (!icon_name || !*icon_name || !s.commands().isCommand(action_id)) return PRO_TK_BAD_INPUTS;
  // Icons are images of the plug-in's text folder, named without extension.
  for (const char* ext : {".png", ".gif", ".bmp", ".jpg"}) {
    // Extensions are tried in the order png, gif, bmp, jpg, and the first file whose text lookup
    // is non-empty wins. For "save" with only save.gif present, the icon becomes "save". The bare
    // name is stored without the extension.
    if (s.textFile(std::string(icon_name) + ext).empty()) continue;
    action_id->icon = icon_name;
    return PRO_TK_NO_ERROR;
  }
  // This is reached only when none of the four files was found.
  return PRO_TK_E_NOT_FOUND;
}

ProError ProCmdCmdIdFind(const char* action_name, uiCmdCmdId* action_id) {
  VEX_HOST_CALL();
  if (!action_name || !action_id) return PRO_TK_BAD_INPUTS;
  // The command id handed back is the command item pointer itself, so it stays usable only as long
  // as the command table keeps that item.
  uiCmdCmdItem* cmd = Session::instance().commands().findCommand(action_name);
  if (!cmd) return PRO_TK_E_NOT_FOUND;
  *action_id = cmd;
  return PRO_TK_NO_ERROR;
}

ProError ProMenubarMenuAdd(const char* menu_name, const char* title_key, const char* neighbor,
                           ProBoolean add_after_neighbor, const wchar_t* message_file) {
  VEX_HOST_CALL();
  // A top-level menu needs a neighbor, while a submenu below may pass a null neighbor through to
  // addSubMenu.
  if (!menu_name || !title_key || !neighbor) return PRO_TK_BAD_INPUTS;
  return Session::instance().commands().addMenu(menu_name, title_key, neighbor,
                                                add_after_neighbor != 0, fileName(message_file));
}

ProError ProMenubarmenuMenuAdd(const char* parent_menu, const char* menu_name,
                               const char* title_key, const char* neighbor,
                               ProBoolean add_after_neighbor, const wchar_t* message_file) {
  VEX_HOST_CALL();
  if (!parent_menu || !menu_name || !title_key) return PRO_TK_BAD_INPUTS;
  return Session::instance().commands().addSubMenu(parent_menu, menu_name, title_key, neighbor,
                                                   add_after_neighbor != 0, fileName(message_file));
}

ProError ProMenubarmenuPushbuttonAdd(const char* parent_menu, const char* button_name,
                                     const char* label_key, const char* help_key,
                                     const char* neighbor, ProBoolean add_after_neighbor,
                                     uiCmdCmdId action_id, const wchar_t* message_file) {
  VEX_HOST_CALL();
  if (!parent_menu || !button_name || !label_key) return PRO_TK_BAD_INPUTS;
  // A null help key is passed as an empty string. The neighbor and action_id are not checked here
  // and go to addButton as given.
  return Session::instance().commands().addButton(
      parent_menu, button_name, label_key, help_key ? help_key : "", neighbor,
      add_after_neighbor != 0, action_id, fileName(message_file));
}

ProError ProRibbonDefinitionfileLoad(const wchar_t* file_name) {
  VEX_HOST_CALL();
  if (!file_name || !*file_name) return PRO_TK_BAD_INPUTS;
  Session& s = Session::instance();
  const std::string name = vexhost::narrow(file_name);
  // A ribbon file counts as present only when its text lookup returns content, so an empty file is
  // also reported as not found.
  if (s.textFile(name).empty()) return PRO_TK_E_NOT_FOUND;
  // Names are appended in load order and duplicates are not filtered, so loading a file twice
  // lists it twice.
  s.commands().ribbonFiles.push_back(name);
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
