// How a language library holds its strings (the resource-only libraries of Windows): an
// exported C array `vex_string_table` of {id, UTF-8 text} pairs ending with {0, nullptr}.
// LoadStringA / LoadStringW look the id up in the table of the module they are given.
#pragma once

struct VexStringTableEntry {
  unsigned int id;
  const char* text;
};

#define VEX_STRING_TABLE_SYMBOL "vex_string_table"

// In a language library:
//   extern "C" VEX_STRING_TABLE_EXPORT const VexStringTableEntry vex_string_table[] = {
//       {1, "..."}, {2, "..."}, {0, nullptr}};
#define VEX_STRING_TABLE_EXPORT __attribute__((visibility("default")))
