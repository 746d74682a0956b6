// A resource-only library for the message-box tests: placeholders %1 to %3 in one text.
#include <vex_string_table.h>

extern "C" VEX_STRING_TABLE_EXPORT const VexStringTableEntry vex_string_table[] = {
    {5, "Cannot write %1 to %2 (%3), 100%% sure"}, {0, nullptr}};
