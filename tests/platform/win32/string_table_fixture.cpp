// A language library as the plug-in loads them: nothing but an exported string table.
#include "vex_string_table.h"

extern "C" VEX_STRING_TABLE_EXPORT const VexStringTableEntry vex_string_table[] = {
    {1, "Publish finished"},
    {2,
     "Fichier \xC3\xA9"
     "crit"},  // "Fichier écrit"
    {0, nullptr}};
