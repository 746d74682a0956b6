// Reading dialog resource files: one component per line, "kind name key=value ...".
#include "ui/Resource.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/Text.h"

namespace vexhost {
namespace {

// Splits a line into words; "quoted words" may hold blanks, \" and \\ inside quotes.
bool splitWords(const std::string& line, std::vector<std::string>* words, std::string* error) {
  // The word grows across quoted and unquoted pieces. inWord marks that a word has started, so a
  // bare "" still yields an empty word. Example: a"b c"d gives the single word "ab cd".
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words->push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // Lines are split before words, so a quote cannot run onto the next line; an open quote fails
  // the whole file.
  if (quoted) {
    *error = "unterminated quote";
    return false;
  }
  if (inWord) words->push_back(word);
  return true;
}

// Empty items are dropped and items are not trimmed, so "a,,b," gives a and b.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

// stoi throws for text without digits or out of int range, and the catch turns that into false.
// Requiring used to reach the end refuses trailing text such as "12x".
bool parseInt(const std::string& text, int* value) {
  try {
    size_t used = 0;
    *value = std::stoi(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Only these six exact, case-sensitive spellings are accepted.
bool parseFlag(const std::string& text, bool* flag) {
  if (text == "1" || text == "true" || text == "yes") return *flag = true, true;
  if (text == "0" || text == "false" || text == "no") return *flag = false, true;
  return false;
}

const std::map<std::string, ComponentKind>& kinds() {
  static const std::map<std::string, ComponentKind> k = {
      {"pushbutton", ComponentKind::PushButton}, {"checkbutton", ComponentKind::CheckButton},
      {"radiogroup", ComponentKind::RadioGroup}, {"slider", ComponentKind::Slider},
      {"inputpanel", ComponentKind::InputPanel}, {"label", ComponentKind::Label},
      {"optionmenu", ComponentKind::OptionMenu}};
  return k;
}

// Applies one key=value to a component; an empty result is success.
std::string applyAttribute(Component* c, const std::string& key, const std::string& value) {
  bool flag = false;
  int number = 0;
  // Attributes are applied in line order, so a repeated key keeps its last value. A key that
  // exists but not for this kind falls through to the final error.
  if (key == "enabled") {
    if (!parseFlag(value, &flag)) return "enabled takes 0 or 1";
    c->enabled = flag;
  } else if (key == "text" && c->kind != ComponentKind::RadioGroup &&
             c->kind != ComponentKind::Slider && c->kind != ComponentKind::OptionMenu) {
    c->text = widen(value);
  } else if (key == "value" && c->kind == ComponentKind::InputPanel) {
    // An input panel's value shares the text field, so value= and text= overwrite each other.
    c->text = widen(value);
  } else if (key == "checked" && c->kind == ComponentKind::CheckButton) {
    if (!parseFlag(value, &flag)) return "checked takes 0 or 1";
    c->checked = flag;
  } else if ((key == "editable" || key == "password") && c->kind == ComponentKind::InputPanel) {
    if (!parseFlag(value, &flag)) return key + " takes 0 or 1";
    (key == "editable" ? c->editable : c->password) = flag;
  } else if ((key == "buttons" && c->kind == ComponentKind::RadioGroup) ||
             (key == "items" && c->kind == ComponentKind::OptionMenu)) {
    c->names = splitList(value);
  } else if (key == "selected" &&
             (c->kind == ComponentKind::RadioGroup || c->kind == ComponentKind::OptionMenu)) {
    c->selected = splitList(value);
  } else if ((key == "min" || key == "max" || key == "value") && c->kind == ComponentKind::Slider) {
    // Bounds are not checked here; checkComponent runs after the whole line, so min, max and value
    // may come in any order.
    if (!parseInt(value, &number)) return key + " takes a whole number";
    (key == "min" ? c->minimum : key == "max" ? c->maximum : c->value) = number;
  } else {
    return std::string("no attribute '") + key + "' for a " + componentKindName(c->kind);
  }
  return {};
}

// Runs once per component after all its attributes. A slider starts at 0..100 with value 0, so
// "slider s value=150" fails unless max=150 or more is also given.
std::string checkComponent(const Component& c) {
  if (c.kind == ComponentKind::Slider) {
    if (c.minimum > c.maximum) return "slider min is above max";
    if (c.value < c.minimum || c.value > c.maximum) return "slider value outside min..max";
  }
  if (c.kind == ComponentKind::RadioGroup || c.kind == ComponentKind::OptionMenu) {
    // A radio group or option menu needs at least one name, distinct names, and at most one
    // selection taken from those names; no selection at all is allowed.
    if (c.names.empty()) return std::string(componentKindName(c.kind)) + " without buttons";
    std::set<std::string> unique(c.names.begin(), c.names.end());
    if (unique.size() != c.names.size()) return "button names repeat";
    for (const auto& s : c.selected)
      if (!unique.count(s)) return "selected '" + s + "' is not one of its buttons";
    if (c.selected.size() > 1) return "more than one selected";
  }
  return {};
}

}  // namespace

const char* componentKindName(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::PushButton:
      return "pushbutton";
    case ComponentKind::CheckButton:
      return "checkbutton";
    case ComponentKind::RadioGroup:
      return "radiogroup";
    case ComponentKind::Slider:
      return "slider";
    case ComponentKind::InputPanel:
      return "inputpanel";
    case ComponentKind::Label:
      return "label";
    case ComponentKind::OptionMenu:
      return "optionmenu";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

bool readDialogResource(const std::string& path, DialogResource* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  DialogResource res;
  // Component names must be unique across the whole file, not per kind.
  std::set<std::string> names;
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& reason) {
    *error = path + ":" + std::to_string(lineNo) + ": " + reason;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<std::string> words;
    std::string reason;
    if (!splitWords(line, &words, &reason)) return fail(reason);
    // Blank lines and lines whose first word begins with # are skipped, including a quoted first
    // word.
    if (words.empty() || words[0][0] == '#') continue;
    // A dialog line may appear anywhere and sets only the title; a later one overwrites it, and
    // words without title= are ignored.
    if (words[0] == "dialog") {
      for (size_t i = 1; i < words.size(); ++i)
        if (words[i].rfind("title=", 0) == 0) res.title = words[i].substr(6);
      continue;
    }
    auto kind = kinds().find(words[0]);
    if (kind == kinds().end()) return fail("unknown component kind '" + words[0] + "'");
    if (words.size() < 2) return fail("component without a name");
    Component c;
    c.kind = kind->second;
    c.name = words[1];
    if (!names.insert(c.name).second) return fail("component '" + c.name + "' named twice");
    for (size_t i = 2; i < words.size(); ++i) {
      size_t eq = words[i].find('=');
      if (eq == std::string::npos) return fail("expected key=value, got '" + words[i] + "'");
      reason = applyAttribute(&c, words[i].substr(0, eq), words[i].substr(eq + 1));
      if (!reason.empty()) return fail(reason);
    }
    reason = checkComponent(c);
    if (!reason.empty()) return fail(c.name + ": " + reason);
    res.components.push_back(std::move(c));
  }
  *out = std::move(res);
  return true;
}

}  // namespace vexhost
