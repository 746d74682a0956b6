// The maker's batch dialog library: the dialog that collects model files, an output folder and
// the options of each job, and calls back into the application for the work. Modal; here the UI
// script plays the user (see README.md) and every call is recorded with vexctl::uiRecord.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Room the dialog gives the callbacks' output buffers (bytes, the terminating NUL included).
inline constexpr size_t kBatchFilterRoom = 211;       // getFilter: the filter text
inline constexpr size_t kBatchDisplayNameRoom = 260;  // getDisplayName: one file's display name
inline constexpr size_t kBatchLanguageRoom = 32;      // getAppLang: the language name

// The file-type mask of getDisplayName: which model files the list shows, and whether a file's
// display name keeps its version suffix.
enum BatchTypeMask : unsigned {
  kBatchPartFiles = 0x1,
  kBatchAssemblyFiles = 0x2,
  kBatchDrawingFiles = 0x4,
  kBatchKeepVersion = 0x100,
};

// One job as the dialog hands it to the work callback, for one file. The application reads the
// named fields at these offsets; the reserved bytes are the dialog's.
struct BatchJobOptions {
  const char* stampFile;              // 0: stamp image path, never null (may be empty)
  uint8_t stamp;                      // 8
  uint8_t exportHidden;               // 9
  uint8_t measure;                    // 10
  uint8_t exportSTL;                  // 11
  uint8_t exportMass;                 // 12
  uint8_t reserved13[3];              // 13
  uint8_t exportShaded;               // 16
  uint8_t reserved17[2];              // 17
  uint8_t exportDatums;               // 19
  uint8_t datumsWithNode;             // 20
  uint8_t exportBOM;                  // 21
  uint8_t bomTopLevelOnly;            // 22
  uint8_t maintainAspectRatio;        // 23
  uint8_t doNotResize;                // 24
  uint8_t reserved25[3];              // 25
  int32_t quality;                    // 28: tessellation quality, 0 to 100
  int32_t stampAlignment;             // 32
  int32_t reserved36;                 // 36
  int32_t overwriteMode;              // 40: 0 overwrite, 1 never overwrite, other values ask
  int32_t reserved44;                 // 44
  int32_t saveType;                   // 48: 0 viewer file, 1 ".zip", 2 ".exe"
  int32_t reserved52;                 // 52
};

static_assert(offsetof(BatchJobOptions, stampFile) == 0);
static_assert(offsetof(BatchJobOptions, stamp) == 8);
static_assert(offsetof(BatchJobOptions, exportHidden) == 9);
static_assert(offsetof(BatchJobOptions, measure) == 10);
static_assert(offsetof(BatchJobOptions, exportSTL) == 11);
static_assert(offsetof(BatchJobOptions, exportMass) == 12);
static_assert(offsetof(BatchJobOptions, exportShaded) == 16);
static_assert(offsetof(BatchJobOptions, exportDatums) == 19);
static_assert(offsetof(BatchJobOptions, datumsWithNode) == 20);
static_assert(offsetof(BatchJobOptions, exportBOM) == 21);
static_assert(offsetof(BatchJobOptions, bomTopLevelOnly) == 22);
static_assert(offsetof(BatchJobOptions, maintainAspectRatio) == 23);
static_assert(offsetof(BatchJobOptions, doNotResize) == 24);
static_assert(offsetof(BatchJobOptions, quality) == 28);
static_assert(offsetof(BatchJobOptions, stampAlignment) == 32);
static_assert(offsetof(BatchJobOptions, overwriteMode) == 40);
static_assert(offsetof(BatchJobOptions, saveType) == 48);

// The dialog's defaults for new jobs, which the application sets in getAppData, and the registry
// key (under HKEY_CURRENT_USER) where the dialog keeps the user's last choices. The dialog fills
// every field before it asks; the application may change any of them.
class ApplicationData {
 public:
  ApplicationData();

  // Keeps the key (at most kKeyRoom - 1 characters; a longer or null key is refused: false).
  bool SetAppRegKey(const char* key);
  const char* appRegKey() const { return regKey; }

  static constexpr size_t kKeyRoom = 256;

  uint8_t measure;              // 0
  uint8_t exportHidden;         // 1
  uint8_t stamp;                // 2
  uint8_t exportDatums;         // 3
  uint8_t datumsWithNode;       // 4
  uint8_t exportBOM;            // 5
  uint8_t bomTopLevelOnly;      // 6
  uint8_t reserved7;            // 7
  uint8_t exportSTL;            // 8
  uint8_t exportShaded;         // 9
  uint8_t reserved10;           // 10
  uint8_t exportMass;           // 11
  uint8_t maintainAspectRatio;  // 12
  uint8_t doNotResize;          // 13
  uint8_t reserved14[2];        // 14
  int32_t stampAlignment;       // 16
  int32_t overwriteMode;        // 20
  int32_t quality;              // 24
  int32_t saveType;             // 28
  char regKey[kKeyRoom];        // 32: empty until SetAppRegKey
};

static_assert(offsetof(ApplicationData, measure) == 0);
static_assert(offsetof(ApplicationData, exportSTL) == 8);
static_assert(offsetof(ApplicationData, exportShaded) == 9);
static_assert(offsetof(ApplicationData, exportMass) == 11);
static_assert(offsetof(ApplicationData, maintainAspectRatio) == 12);
static_assert(offsetof(ApplicationData, doNotResize) == 13);
static_assert(offsetof(ApplicationData, quality) == 24);
static_assert(offsetof(ApplicationData, saveType) == 28);

// The callbacks. Each returns an int the dialog records.
// The work for one file: input path (Windows form), output folder or null (beside the input),
// the job, and the dialog's own window (owner of whatever the work shows). 0 published,
// 1 not published, 2 not loaded, 3 skipped.
typedef int (*BatchJobCallBack)(const char* inputPath, const char* outputFolder,
                                BatchJobOptions* job, HWND dialog);
// Writes the file chooser's filter into a buffer of kBatchFilterRoom bytes.
typedef int (*BatchFilterCallBack)(char* buffer);
// Writes the display name of a file name (no folder) under the type mask into a buffer of
// kBatchDisplayNameRoom bytes; 0 listed under that name (possibly empty), anything else not.
typedef int (*BatchDisplayNameCallBack)(const char* fileName, unsigned typeMask, char* buffer);
// Sets the defaults and the registry key.
typedef int (*BatchAppDataCallBack)(ApplicationData* data);
// Writes the dialog's language name into a buffer of kBatchLanguageRoom bytes.
typedef int (*BatchAppLangCallBack)(char* buffer);

// The callbacks in this order, and a null field.
struct BatchCallBacks {
  BatchJobCallBack batch;
  BatchFilterCallBack getFilter;
  BatchDisplayNameCallBack getDisplayName;
  BatchAppDataCallBack getAppData;
  BatchAppLangCallBack getAppLang;
  void* reserved;
};

static_assert(offsetof(BatchCallBacks, batch) == 0);
static_assert(offsetof(BatchCallBacks, getFilter) == sizeof(void*));
static_assert(offsetof(BatchCallBacks, getDisplayName) == 2 * sizeof(void*));
static_assert(offsetof(BatchCallBacks, getAppData) == 3 * sizeof(void*));
static_assert(offsetof(BatchCallBacks, getAppLang) == 4 * sizeof(void*));
static_assert(offsetof(BatchCallBacks, reserved) == 5 * sizeof(void*));

// How the dialog ended: 0 closed by the user; anything else a failure.
enum BatchStatus : int {
  kBatchClosed = 0,
  kBatchBadScript = 1,    // a line of the showing the dialog cannot use
  kBatchNoCallBacks = 2,  // no record, or no work callback: not shown
};

// Shows the batch dialog until the user closes it; the callbacks are called meanwhile, on this
// thread, one at a time. `cadKind` and `number` are recorded and otherwise unused.
BatchStatus StartBatchDlg(BatchCallBacks* callBacks, int cadKind = 0, int number = 0);
