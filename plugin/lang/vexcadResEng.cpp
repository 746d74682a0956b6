// English texts of the plug-in: batch questions, the captions of the configuration, family-table
// and sheet choice dialogs, and the caption and answers of the update check.
#include <vex_string_table.h>

// Each entry pairs a text id with its English text. The French and German tables use the same ids,
// 1 to 15, 17 to 23 and 39 to 43, so one id finds the same message in each language. Ids 16 and 24
// to 38 have no entry. Ids 10 and 15 carry the same word. Text 2 holds one %s where the file name
// goes, and the {0, nullptr} entry is the last one and closes the table.
extern "C" VEX_STRING_TABLE_EXPORT const VexStringTableEntry vex_string_table[] = {
    {1, "A model is open in this session. Erase it before batch publishing starts?"},
    {2, "The file %s already exists. Do you want to replace it?"},
    {3, "Family Table Instances"},
    {4, "Choose the family-table instances to publish."},
    {5, "Publish the current instance only"},
    {6, "Publish the selected instances"},
    {7, "Select All"},
    {8, "Clear All"},
    {9, "Remember my choice"},
    {10, "Publish"},
    {11, "Drawing Sheets"},
    {12, "Choose the drawing sheets to publish."},
    {13, "Publish the current sheet only"},
    {14, "Publish the selected sheets"},
    {15, "Publish"},
    {17, "Configurations"},
    {18, "Choose the family-table instances and simplified representations to publish."},
    {19, "Publish the current configuration only"},
    {20, "Publish the selected configurations"},
    {21, "Your version of Vextra is up to date."},
    {22, "Vextra Update"},
    {23, "The update check could not be completed. Try again later."},
    {39, "Cancel"},
    {40, "Simplified Representations"},
    {41, "Choose the simplified representations to publish."},
    {42, "Publish the current representation only"},
    {43, "Publish the selected representations"},
    {0, nullptr}};
