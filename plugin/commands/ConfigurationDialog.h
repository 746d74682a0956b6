// The configuration choice dialog of the dialog library: its captions in the user's language,
// the list of entries with their ticks, and reading the user's choice back.
#pragma once

#include <ProFamtable.h>

#include <vector>

#include "ProEString.h"
#include "vexdlg.h"

// The configuration dialog over `items`, captioned for the settings' family-table option; the
// chosen ticks are written back. 0 when accepted.
int showConfigurationDlg(bool& useCurrentOnly, bool& useSelectedOnly, bool& rememberChoice,
                         std::vector<ItemData>& items);
// "Default" and the instances with the chosen ticks; empty when the dialog was not accepted.
std::vector<ItemData> showFamilyTableDlg(bool& useCurrentOnly, bool& useSelectedOnly,
                                         ProFaminstance* instances, bool& rememberChoice);
// Status of the first entry whose id equals the name byte for byte; false when none does.
bool getItemStatus(const std::vector<ItemData>& items, const ProEString& name);
bool hasMultipleSelected(const std::vector<ItemData>& items);
