// The command registry and menu bar of the simulated host.
#include "host/Commands.h"

#include <ProToolkit.h>

#include <algorithm>

namespace vexhost {
namespace {

const char* const kHostMenus[] = {"File",     "Edit",      "View",         "Insert",
                                  "Analysis", "Info",      "Applications", "Tools",
                                  "Window",   "Utilities", "Help"};

// Where to insert next to `neighbor` in `items`; -1 when the neighbour is not there. A null
// neighbour places at the end (after) or the start (before).
int insertPosition(const std::vector<MenuItem>& items, const char* neighbor, bool after) {
  // A null or empty neighbour places the item at the end when `after` is set, otherwise at the
  // start. With items {File, Edit} and neighbour "Edit", after gives 2 and before gives 1.
  if (!neighbor || !*neighbor) return after ? static_cast<int>(items.size()) : 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name == neighbor) return static_cast<int>(after ? i + 1 : i);
  return -1;
}

// Searches depth first, so a submenu's children are checked before the siblings that follow it,
// and the first match wins. addButton checks names only within its parent, so a button name can
// appear in more than one menu; the lookup then finds the first one.
const MenuItem* findIn(const std::vector<MenuItem>& items, const std::string& name) {
  for (const auto& item : items) {
    if (item.name == name) return &item;
    if (const MenuItem* found = findIn(item.items, name)) return found;
  }
  return nullptr;
}

std::string keyText(const MenuItem& item, const std::string& key,
                    const Commands::Resolver& resolve) {
  // Without a resolver, or with an empty key, only the bracketed key is printed, so a button
  // without a help key shows "[]".
  if (!resolve || key.empty()) return "[" + key + "]";
  return "[" + key + " \"" + resolve(item.messageFile, key) + "\"]";
}

void printItems(const std::vector<MenuItem>& items, const std::string& indent,
                const Commands::Resolver& resolve, std::vector<std::string>* out) {
  for (const auto& item : items) {
    if (item.kind == MenuItem::Kind::Menu) {
      // The host's own menus have no message file.
      out->push_back(indent + "menu " + item.name + " " +
                     (item.messageFile.empty() ? "[" + item.labelKey + "]"
                                               : keyText(item, item.labelKey, resolve)));
      // Each nesting level adds two spaces, which gives the indented layout that printable
      // documents.
      printItems(item.items, indent + "  ", resolve, out);
    } else {
      std::string line =
          indent + "button " + item.name + " " + keyText(item, item.labelKey, resolve) + " help " +
          keyText(item, item.helpKey, resolve) + " -> " + (item.command ? item.command->name : "?");
      // The icon suffix appears only when the command has one set.
      if (item.command && !item.command->icon.empty()) line += " (icon " + item.command->icon + ")";
      out->push_back(line);
    }
  }
}

}  // namespace

// Calling reset here means a fresh registry already holds the host's menus.
Commands::Commands() {
  reset();
}

// Rebuilds the eleven host menus from kHostMenus and drops every plug-in menu, button, command and
// ribbon file. Command ids that addCommand handed out no longer point at live commands afterwards,
// because commands_ owned them.
void Commands::reset() {
  menuBar_.clear();
  for (const char* name : kHostMenus) {
    MenuItem m;
    m.kind = MenuItem::Kind::Menu;
    m.name = name;
    m.labelKey = name;
    menuBar_.push_back(std::move(m));
  }
  commands_.clear();
  ribbonFiles.clear();
}

MenuItem* Commands::findMenu(const std::string& name) {
  // Gives mutable access through the const search. This member is non-const, so the menu bar it
  // points into is modifiable.
  return const_cast<MenuItem*>(findItem(name));
}

const MenuItem* Commands::findItem(const std::string& name) const {
  return findIn(menuBar_, name);
}

int Commands::addMenu(const std::string& name, const std::string& titleKey,
                      const std::string& neighbor, bool after, const std::string& messageFile) {
  if (name.empty()) return PRO_TK_BAD_INPUTS;
  // A name already used anywhere in the bar is rejected, not just one among the top-level menus.
  if (findItem(name)) return PRO_TK_E_FOUND;
  int pos = insertPosition(menuBar_, neighbor.c_str(), after);
  // A neighbour that is named but absent gives PRO_TK_GENERAL_ERROR here, whereas addSubMenu and
  // addButton give PRO_TK_E_NOT_FOUND.
  if (pos < 0) return PRO_TK_GENERAL_ERROR;
  MenuItem m;
  m.kind = MenuItem::Kind::Menu;
  m.name = name;
  m.labelKey = titleKey;
  m.messageFile = messageFile;
  menuBar_.insert(menuBar_.begin() + pos, std::move(m));
  return PRO_TK_NO_ERROR;
}

int Commands::addSubMenu(const std::string& parent, const std::string& name,
                         const std::string& titleKey, const char* neighbor, bool after,
                         const std::string& messageFile) {
  if (name.empty()) return PRO_TK_BAD_INPUTS;
  MenuItem* menu = findMenu(parent);
  // The parent must be a menu; naming a button as the parent gives PRO_TK_E_NOT_FOUND.
  if (!menu || menu->kind != MenuItem::Kind::Menu) return PRO_TK_E_NOT_FOUND;
  if (findItem(name)) return PRO_TK_E_FOUND;
  int pos = insertPosition(menu->items, neighbor, after);
  if (pos < 0) return PRO_TK_E_NOT_FOUND;
  MenuItem m;
  m.kind = MenuItem::Kind::Menu;
  m.name = name;
  m.labelKey = titleKey;
  m.messageFile = messageFile;
  menu->items.insert(menu->items.begin() + pos, std::move(m));
  return PRO_TK_NO_ERROR;
}

int Commands::addButton(const std::string& parent, const std::string& name,
                        const std::string& labelKey, const std::string& helpKey,
                        const char* neighbor, bool after, uiCmdCmdItem* command,
                        const std::string& messageFile) {
  // The command must be a pointer that addCommand returned. Any other pointer, including null, is
  // bad input.
  if (name.empty() || !isCommand(command)) return PRO_TK_BAD_INPUTS;
  MenuItem* menu = findMenu(parent);
  if (!menu || menu->kind != MenuItem::Kind::Menu) return PRO_TK_E_NOT_FOUND;
  for (const auto& item : menu->items)
    if (item.name == name) return PRO_TK_E_FOUND;
  int pos = insertPosition(menu->items, neighbor, after);
  if (pos < 0) return PRO_TK_E_NOT_FOUND;
  MenuItem b;
  b.kind = MenuItem::Kind::Button;
  b.name = name;
  b.labelKey = labelKey;
  b.helpKey = helpKey;
  b.messageFile = messageFile;
  b.command = command;
  menu->items.insert(menu->items.begin() + pos, std::move(b));
  return PRO_TK_NO_ERROR;
}

void Commands::removeMenu(const std::string& name) {
  // Only top-level menus are matched; a submenu with the same name stays in place.
  menuBar_.erase(std::remove_if(menuBar_.begin(), menuBar_.end(),
                                [&](const MenuItem& m) { return m.name == name; }),
                 menuBar_.end());
}

std::vector<std::string> Commands::printable(const Resolver& resolve) const {
  std::vector<std::string> out;
  printItems(menuBar_, "", resolve, &out);
  return out;
}

int Commands::addCommand(const std::string& name, uiCmdCmdActFn callback, uiCmdPriority priority,
                         uiCmdAccessFn access, bool nonActive, bool accessory, uiCmdCmdItem** id) {
  // The access filter may be null, in which case accessState always answers ACCESS_AVAILABLE.
  if (name.empty() || !callback || !id) return PRO_TK_BAD_INPUTS;
  if (findCommand(name)) return PRO_TK_E_FOUND;
  auto cmd = std::make_unique<uiCmdCmdItem>();
  cmd->name = name;
  cmd->callback = callback;
  cmd->priority = priority;
  cmd->access = access;
  cmd->allowNonActiveWindow = nonActive;
  cmd->allowAccessoryWindow = accessory;
  *id = cmd.get();
  commands_.push_back(std::move(cmd));
  return PRO_TK_NO_ERROR;
}

uiCmdCmdItem* Commands::findCommand(const std::string& name) const {
  for (const auto& c : commands_)
    if (c->name == name) return c.get();
  return nullptr;
}

bool Commands::isCommand(const uiCmdCmdItem* id) const {
  for (const auto& c : commands_)
    if (c.get() == id) return true;
  return false;
}

uiCmdAccessState Commands::accessState(const uiCmdCmdItem* id) const {
  if (!id->access) return ACCESS_AVAILABLE;
  return id->access(UI_CMD_ACCESS_DEFAULT);
}

int Commands::run(const std::string& name, int* result) const {
  uiCmdCmdItem* cmd = findCommand(name);
  if (!cmd) return PRO_TK_E_NOT_FOUND;
  if (accessState(cmd) != ACCESS_AVAILABLE) return PRO_TK_BAD_CONTEXT;
  *result = cmd->callback(cmd, nullptr, nullptr);
  return PRO_TK_NO_ERROR;
}

}  // namespace vexhost
