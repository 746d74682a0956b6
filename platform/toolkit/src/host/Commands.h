// The host's commands and menu bar: commands registered by name with a callback, priority,
// access filter and icon; menus, cascade menus and push buttons placed next to neighbours.
#pragma once

#include <ProCmd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct uiCmdCmdItem {
  std::string name;
  uiCmdCmdActFn callback = nullptr;
  uiCmdPriority priority = 0;
  uiCmdAccessFn access = nullptr;
  bool allowNonActiveWindow = false;
  bool allowAccessoryWindow = false;
  std::string icon;
};

namespace vexhost {

struct MenuItem {
  enum class Kind { Menu, Button };
  Kind kind = Kind::Button;
  std::string name;
  std::string labelKey;  // title of a menu, label of a button
  std::string helpKey;
  std::string messageFile;
  uiCmdCmdItem* command = nullptr;
  std::vector<MenuItem> items;  // of a menu
};

class Commands {
 public:
  Commands();
  void reset();

  // Menu bar -----------------------------------------------------------------------------
  int addMenu(const std::string& name, const std::string& titleKey, const std::string& neighbor,
              bool after, const std::string& messageFile);
  int addSubMenu(const std::string& parent, const std::string& name, const std::string& titleKey,
                 const char* neighbor, bool after, const std::string& messageFile);
  int addButton(const std::string& parent, const std::string& name, const std::string& labelKey,
                const std::string& helpKey, const char* neighbor, bool after, uiCmdCmdItem* command,
                const std::string& messageFile);
  // Takes a menu off the menu bar (tests: a host without "Utilities").
  void removeMenu(const std::string& name);
  const std::vector<MenuItem>& menuBar() const { return menuBar_; }
  // Menu or item by name anywhere in the menu bar, or null.
  const MenuItem* findItem(const std::string& name) const;
  // The menu bar as indented lines: "menu pm_menu [IDS_PM_VEXTRA]",
  // "  button B [LABEL] help [HELP] -> COMMAND (icon vxpublish)". With `resolve` (message file
  // name, key -> text), keys show their texts: [IDS_PM_VEXTRA "Vextra"].
  using Resolver = std::function<std::string(const std::string&, const std::string&)>;
  std::vector<std::string> printable(const Resolver& resolve = {}) const;

  // Commands -----------------------------------------------------------------------------
  int addCommand(const std::string& name, uiCmdCmdActFn callback, uiCmdPriority priority,
                 uiCmdAccessFn access, bool nonActive, bool accessory, uiCmdCmdItem** id);
  uiCmdCmdItem* findCommand(const std::string& name) const;
  bool isCommand(const uiCmdCmdItem* id) const;
  // The access state the command's filter answers now (ACCESS_AVAILABLE without a filter).
  uiCmdAccessState accessState(const uiCmdCmdItem* id) const;
  const std::vector<std::unique_ptr<uiCmdCmdItem>>& commands() const { return commands_; }
  // Runs a command as the user picking it would: PRO_TK_E_NOT_FOUND for an unknown name,
  // PRO_TK_BAD_CONTEXT when its access filter does not answer ACCESS_AVAILABLE; otherwise 0
  // with the callback's result in *result.
  int run(const std::string& name, int* result) const;

  // Ribbon files loaded, in order.
  std::vector<std::string> ribbonFiles;

 private:
  MenuItem* findMenu(const std::string& name);
  std::vector<MenuItem> menuBar_;
  std::vector<std::unique_ptr<uiCmdCmdItem>> commands_;
};

}  // namespace vexhost
