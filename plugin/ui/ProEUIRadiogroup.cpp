// A radio group: the tables between its buttons and its value, and the host calls.
#include "ProEUIRadiogroup.h"

#include <ProUIRadiogroup.h>

#include <cstring>
#include <initializer_list>

namespace {

// Compares with strcmp, so a name matches only when it is exactly equal, case included.
bool isOneOf(const char* text, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::strcmp(text, name) == 0) return true;
  return false;
}

}  // namespace

// Every name outside the two lists, such as "showDialog", "Both" or "showDialogSheet", gives 3, so
// writing then reading any value 1..3 returns the same value in each group.
int radioValueOf(const char* button) {
  if (isOneOf(button, {"Current", "CurrentSheet", "FamilyTableInstances", "TopLevel"})) return 1;
  if (isOneOf(button, {"All", "AllSheets", "SimpReps", "AllParts"})) return 2;
  return 3;
}

const char* radioButtonFor(const char* group, int value) {
  if (value < 1 || value > 3) return nullptr;
  static const char* const kConfig[] = {"Current", "All", "showDialog"};
  static const char* const kFamilyTable[] = {"FamilyTableInstances", "SimpReps", "Both"};
  static const char* const kBom[] = {"TopLevel", "AllParts", "showDialogSheet"};
  static const char* const kSheet[] = {"CurrentSheet", "AllSheets", "showDialogSheet"};
  // A group name matched by none of the tests below, such as "radioGroupSheetOptions", takes the
  // sheet buttons.
  const char* const* buttons = kSheet;
  if (isOneOf(group, {"radioGroupConfigOptions", "radioGroupPartConfigOptions"})) {
    buttons = kConfig;
  } else if (isOneOf(group, {"radioGroupFamilyTableOptions", "radioGroupPartFamilyTableOptions"})) {
    buttons = kFamilyTable;
  } else if (isOneOf(group, {"radioGroupBOMTableOptions"})) {
    buttons = kBom;
  }
  // value was checked to lie in 1..3, so the index is 0..2: group "radioGroupBOMTableOptions" with
  // value 2 gives "AllParts".
  return buttons[value - 1];
}

int ProEUIRadiogroup::updateData(int fromUI) {
  if (fromUI) {
    int count = 0;
    char** names = nullptr;
    // Nothing selected, or a failed call, tells no value: the one held stays.
    if (ProUIRadiogroupSelectednamesGet(dialogName(), name, &count, &names) == PRO_TK_NO_ERROR &&
        count > 0 && names && names[0])
      value = radioValueOf(names[0]);
    // The host's name array is freed whenever one came back, whether or not a value was taken from
    // it.
    if (names) ProStringarrayFree(names, count);
  } else if (const char* button = radioButtonFor(name, value)) {
    const char* selection[] = {button};
    ProUIRadiogroupSelectednamesSet(dialogName(), name, 1, selection);
  }
  return 1;
}

int ProEUIRadiogroup::enable(int on) {
  if (on) {
    ProUIRadiogroupEnable(dialogName(), name);
  } else {
    ProUIRadiogroupDisable(dialogName(), name);
  }
  return 1;
}
