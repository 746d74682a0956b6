// The small callbacks of the batch dialog: its file filter, the display name of each file, its
// defaults and registry key, and its language.
#pragma once

#include <vexqueue.h>

#include <cstddef>

// The file chooser's filter: description and pattern pairs separated by '|', ending with '|'.
inline constexpr char kBatchFileFilter[] =
    "All Versions (*.prt;*.asm;*.drw)|*.prt.*;*.prt;*.asm.*;*.asm;*.drw.*;*.drw|"
    "Part - All Versions (*.prt;)|*.prt.*;*.prt|"
    "Assembly - All Versions (*.asm)|*.asm.*;*.asm|"
    "Drawing  - All Versions (*.drw)|*.drw.*;*.drw|";
static_assert(sizeof kBatchFileFilter == kBatchFilterRoom);

// Where the dialog keeps its settings (under HKEY_CURRENT_USER).
inline constexpr char kBatchRegistryKey[] = "Software\\Vextra\\PROEOptions\\VXBatch";

// Copies the filter with its NUL (kBatchFilterRoom bytes) into `buffer`; 0.
int getFilter_CallBack(char* buffer);
// The name the dialog lists a file under. `typeMask` bits: 1 parts, 2 assemblies, 4 drawings,
// 0x100 keep the version suffix (alone, it means all three kinds). 0 with the name (possibly
// empty: a versioned file of a kind not selected) in `buffer`, which has kBatchDisplayNameRoom
// bytes; 3 for no name: no '.', another extension, or a name that does not fit.
int getDisplayName_CallBack(const char* fileName, unsigned typeMask, char* buffer);
// Defaults of new jobs: measuring, STL, shaded data, mass properties, the stamp's aspect ratio
// and size kept, quality 25, a viewer file; the registry key. 0.
int getAppData_CallBack(ApplicationData* data);
// "german", "french" or "japanese" when the thread's locale and LANG (in any case) both say so,
// else "english", into `buffer` (kBatchLanguageRoom bytes); 0.
int getAppLang_CallBack(char* buffer);
