// Taking and putting back the user's export options around a publish without a user: the one
// list of the options kept, each with how it is read and written.
#include "ProEOptionSnapshot.h"

#include <cstddef>

#include "DocumentKind.h"
#include "ProEExportSettings.h"

namespace {

using Settings = ProEExportSettings;

// One kept option as a pair of functions over the export settings: read gives the setting as an
// int (a flag as 0 or 1), and write sets it from such an int, where any nonzero value turns a flag
// on.
struct KeptOption {
  int (*read)(const Settings&);
  void (*write)(Settings&, int);
};

// A flag, a flag of one document kind, a number, a number of one document kind.
#define VEX_FLAG(is, set)                                 \
  KeptOption {                                            \
    [](const Settings& s) { return s.is() ? 1 : 0; },     \
        [](Settings& s, int value) { s.set(value != 0); } \
  }
// The kind variants pass `kind` to both the getter and the setter, so one setting gives a separate
// table row per document kind, as the datum, mass property, configuration dialog and family table
// rows do for the assembly and part kinds.
#define VEX_KIND_FLAG(is, set, kind)                            \
  KeptOption {                                                  \
    [](const Settings& s) { return s.is(kind) ? 1 : 0; },       \
        [](Settings& s, int value) { s.set(value != 0, kind); } \
  }
#define VEX_NUMBER(get, set)                                                                \
  KeptOption {                                                                              \
    [](const Settings& s) { return s.get(); }, [](Settings& s, int value) { s.set(value); } \
  }
#define VEX_KIND_NUMBER(get, set, kind)                    \
  KeptOption {                                             \
    [](const Settings& s) { return s.get(kind); },         \
        [](Settings& s, int value) { s.set(value, kind); } \
  }

// The order of this table is the order of a snapshot's values, and a restore matches them by
// position. Inserting or reordering a row between a save and its restore writes values into the
// wrong settings.
const KeptOption kKeptOptions[] = {
    VEX_FLAG(isMeasure, setMeasure),
    VEX_FLAG(isExportSTL, setExportSTL),
    VEX_FLAG(isExportShaded, setExportShaded),
    VEX_FLAG(isExportHidden, setExportHidden),
    VEX_FLAG(isExportConfigs, setExportConfigs),
    VEX_FLAG(isStamp, setStamp),
    VEX_KIND_FLAG(isExportDatums, setExportDatums, kAssemblyKind),
    VEX_KIND_FLAG(isExportDatums, setExportDatums, kPartKind),
    VEX_FLAG(isExportWithNode, setExportWithNode),
    VEX_KIND_FLAG(isExportMassProperty, setExportMassProperty, kAssemblyKind),
    VEX_KIND_FLAG(isExportMassProperty, setExportMassProperty, kPartKind),
    VEX_FLAG(isMaintainAspectRatio, setMaintainAspectRatio),
    VEX_FLAG(isDoNotResize, setDoNotResize),
    VEX_NUMBER(getQuality, setQuality),
    VEX_KIND_NUMBER(getConfigDialogOption, setConfigDialogOption, kAssemblyKind),
    VEX_KIND_NUMBER(getConfigDialogOption, setConfigDialogOption, kPartKind),
    VEX_NUMBER(getSheetDialogOption, setSheetDialogOption),
    VEX_KIND_NUMBER(getFamilyTableOption, setFamilyTableOption, kAssemblyKind),
    VEX_KIND_NUMBER(getFamilyTableOption, setFamilyTableOption, kPartKind),
};

#undef VEX_FLAG
#undef VEX_KIND_FLAG
#undef VEX_NUMBER
#undef VEX_KIND_NUMBER

}  // namespace

void saveOptionSnapshot(ProEOptionSnapshot& snapshot) {
  const Settings& settings = *ProEExportSettings::getInstance();
  // Clearing first makes a second save replace the values instead of adding to them, so values[i]
  // stays the value of row i.
  snapshot.values.clear();
  for (const KeptOption& option : kKeptOptions) snapshot.values.push_back(option.read(settings));
}

void restoreOptionSnapshot(const ProEOptionSnapshot& snapshot) {
  Settings& settings = *ProEExportSettings::getInstance();
  // The loop stops at the shorter of the two lengths. A snapshot that was never taken is empty and
  // writes nothing, and values beyond the table's rows are ignored.
  for (std::size_t i = 0; i < snapshot.values.size() && i < std::size(kKeptOptions); ++i)
    kKeptOptions[i].write(settings, snapshot.values[i]);
}
