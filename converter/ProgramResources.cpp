// The converter program's resources: its strings, the frame's menu, the splash bitmap's size,
// and the manifest naming the viewer control that lies beside the program.
#include <afxwin.h>
#include <vex_string_table.h>
#include <vexmfc/program_resources.h>

#include "Resource.h"

// Rows pair a resource id with its text and end with a zero id and a null text. The IDR_MAINFRAME
// text follows the class library's newline-separated document-template layout: window title,
// document name, new-file name, filter name, filter extension, registry type id and registry type
// name, with the empty fields left blank.
extern "C" VEX_STRING_TABLE_EXPORT const VexStringTableEntry vex_string_table[] = {
    {IDR_MAINFRAME, "VexWrap\n\nVexWrap\n\n\nVexWrap.Document\nVexWrap Document"},
    {AFX_IDS_APP_TITLE, "VexWrap"},
    {0, nullptr}};

// Rows run in menu order, the second number giving the depth: 0 a top menu, 1 its items, 2 the
// items of the Toolbars popup above them; popups have command 0. File is top menu 0 and View top
// menu 1, which the frame looks up by position when it closes a viewer file. The all-zero row ends
// the table.
extern "C" VEX_RESOURCE_EXPORT const VexMenuEntry vex_menu_table[] = {
    {IDR_MAINFRAME, 0, "&File", 0, true, false},
    {IDR_MAINFRAME, 1, "&Open...\tCtrl+O", ID_FILE_OPEN, false, false},
    {IDR_MAINFRAME, 1, "&Save\tCtrl+S", ID_FILE_SAVE_VIEWER, false, false},
    {IDR_MAINFRAME, 1, "Save &As...", ID_FILE_SAVE_AS_VIEWER, false, false},
    {IDR_MAINFRAME, 1, "&Close", ID_FILE_CLOSE_VIEWER_FILE, false, false},
    {IDR_MAINFRAME, 1, "Send...", ID_FILE_SEND, false, false},
    {IDR_MAINFRAME, 1, "Print...\tCtrl+P", ID_FILE_PRINT_VIEWER, false, false},
    {IDR_MAINFRAME, 1, "Recent Files", ID_FILE_MRU_FILE1, false, false},
    {IDR_MAINFRAME, 1, "E&xit", ID_APP_EXIT, false, false},
    {IDR_MAINFRAME, 0, "&View", 0, true, false},
    {IDR_MAINFRAME, 1, "&Model Info", ID_VIEW_MODEL_INFO, false, false},
    {IDR_MAINFRAME, 1, "&Toolbars", 0, true, false},
    {IDR_MAINFRAME, 2, "&Vextra", ID_VIEW_TOOLBAR, false, true},
    {IDR_MAINFRAME, 2, "&Standard Views", ID_VIEW_STANDARD_VIEWS, false, false},
    {IDR_MAINFRAME, 2, "&View Operations", ID_VIEW_OPERATIONS, false, false},
    {IDR_MAINFRAME, 2, "&Display Style", ID_VIEW_DISPLAY_STYLE, false, false},
    {IDR_MAINFRAME, 2, "&Animate", ID_VIEW_ANIMATE, false, false},
    {IDR_MAINFRAME, 2, "Display sheet", ID_VIEW_DISPLAY_SHEET, false, false},
    {IDR_MAINFRAME, 1, "FullScreen", ID_VIEW_FULL_SCREEN, false, false},
    {IDR_MAINFRAME, 1, "Large Buttons", ID_VIEW_LARGE_BUTTONS, false, true},
    {IDR_MAINFRAME, 0, "&Tools", 0, true, false},
    {IDR_MAINFRAME, 1, "Options", ID_TOOLS_OPTIONS, false, false},
    {IDR_MAINFRAME, 0, "&Help", 0, true, false},
    {IDR_MAINFRAME, 1, "&Vextra Vexpub Help", ID_HELP_VEXTRA, false, false},
    {IDR_MAINFRAME, 1, "&Check for update", ID_HELP_CHECK_UPDATE, false, false},
    {IDR_MAINFRAME, 1, "&About VexWrap...", ID_APP_ABOUT, false, false},
    {0, 0, nullptr, 0, false, false}};

// One row for the splash bitmap with its size, then an all-zero row ends the table.
extern "C" VEX_RESOURCE_EXPORT const VexBitmapEntry vex_bitmap_table[] = {
    {IDB_SPLASH, 746, 406, 32}, {0, 0, 0, 0}};

// The class id here must stay the same as the one CVModelViewControl::GetClsid creates.
extern "C" VEX_RESOURCE_EXPORT const char vex_manifest[] =
    "<assembly><file name=\"vexview.ocx\">"
    "<comClass clsid=\"{5A1B7C3E-2D4F-4E8A-9B6C-0F1E2D3C4B5A}\"/></file></assembly>";
