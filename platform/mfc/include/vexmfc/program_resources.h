// How a program holds the resources the class library loads from it: exported C tables beside
// its string table (vex_string_table.h): menus, bitmap sizes, and the manifest that names the
// controls shipped beside the program. Looked up in the resource module (AfxGetResourceHandle).
#pragma once

// One menu item. Items of one menu id follow each other in order; `depth` 0 is the menu bar,
// an item with `popup` set opens the items of depth + 1 that follow it.
struct VexMenuEntry {
  unsigned int menuId;  // 0 ends the table
  unsigned int depth;
  const char* text;
  unsigned int command;  // 0 for a popup
  bool popup;
  bool checked;
};

struct VexBitmapEntry {
  unsigned int id;  // 0 ends the table
  int width;
  int height;
  int bitsPerPixel;
};

#define VEX_MENU_TABLE_SYMBOL "vex_menu_table"
#define VEX_BITMAP_TABLE_SYMBOL "vex_bitmap_table"
// The manifest: a text naming, for each library beside the program, the classes it serves:
//   <file name="viewer.ocx"><comClass clsid="{...}"/></file>
#define VEX_MANIFEST_SYMBOL "vex_manifest"
#define VEX_RESOURCE_EXPORT __attribute__((visibility("default")))
