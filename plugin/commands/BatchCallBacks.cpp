// The batch dialog's small callbacks: filter, display names, defaults and language.
#include "BatchCallBacks.h"

#include <windows.h>

#include <cstring>

#include "EntryLog.h"
#include "HeadlessModels.h"
#include "ProEString.h"
#include "SaveType.h"
#include "TessellationQuality.h"

namespace {

constexpr unsigned kModelKinds = kBatchPartFiles | kBatchAssemblyFiles | kBatchDrawingFiles;

bool selects(const CString& extension, unsigned mask) {
  return (extension.CompareNoCase("prt") == 0 && (mask & kBatchPartFiles)) ||
         (extension.CompareNoCase("asm") == 0 && (mask & kBatchAssemblyFiles)) ||
         (extension.CompareNoCase("drw") == 0 && (mask & kBatchDrawingFiles));
}

// The text after the last '.' (the whole text when there is none).
CString extensionOf(const CString& name) {
  return name.Mid(name.ReverseFind('.') + 1);
}

const char* languageOfLocale(LCID locale) {
  // Only the low byte of the locale is matched: for 0x0407 it is 7, giving "german", and any byte
  // not listed gives "english".
  switch (locale & 0xFF) {
    case 7:
      return "german";
    case 12:
      return "french";
    case 17:
      return "japanese";
    default:
      return "english";
  }
}

}  // namespace

int getFilter_CallBack(char* buffer) {
  logEntry("getFilter_CallBack");
  // The whole array is copied, NUL included, and the header's static_assert keeps its size equal
  // to kBatchFilterRoom.
  std::memcpy(buffer, kBatchFileFilter, sizeof kBatchFileFilter);
  return 0;
}

int getDisplayName_CallBack(const char* fileName, unsigned typeMask, char* buffer) {
  logEntry("getDisplayName_CallBack");
  constexpr int kNoName = 3;
  ProEString name(fileName);
  int dot = name.ReverseFind('.');
  if (dot < 0) return kNoName;
  // A mask holding only the keep-version bit widens to all three kinds, so 0x100 acts as 0x107.
  if (!(typeMask & kModelKinds) && (typeMask & kBatchKeepVersion)) typeMask |= kModelKinds;

  ProEString display;
  CString extension = name.Mid(dot + 1);
  // The extension is matched in any case: "ASM" with mask 2 is selected, with mask 1 it is not.
  if (selects(extension, typeMask)) {
    display = name;
  } else if (isAllDigits(extension)) {
    CString base = name.Left(dot);
    // A versioned name with no second dot, such as "notes.3", has no kind to select.
    if (base.ReverseFind('.') < 0) return kNoName;
    if (selects(extensionOf(base), typeMask)) display = typeMask & kBatchKeepVersion ? name : base;
  } else {
    return kNoName;
  }
  // The dialog's buffer has a fixed room; a longer name is no name rather than an overrun.
  if (static_cast<size_t>(display.GetLength()) >= kBatchDisplayNameRoom) return kNoName;
  std::memcpy(buffer, display.GetString(), display.GetLength() + 1);
  return 0;
}

int getAppData_CallBack(ApplicationData* data) {
  logEntry("getAppData_CallBack");
  data->measure = 1;
  data->exportSTL = 1;
  data->exportShaded = 1;
  data->exportMass = 1;
  data->maintainAspectRatio = 1;
  data->doNotResize = 1;
  data->quality = kDefaultQuality;
  data->saveType = kSaveViewerFile;
  data->SetAppRegKey(kBatchRegistryKey);
  return 0;
}

int getAppLang_CallBack(char* buffer) {
  logEntry("getAppLang_CallBack");
  const char* language = languageOfLocale(GetThreadLocale());
  char lang[64] = {};
  DWORD length = GetEnvironmentVariableA("LANG", lang, sizeof lang);
  // GetEnvironmentVariableA gives 0 when LANG is unset and the size it needs when the value does
  // not fit, and both fall back to "english".
  bool agrees = length > 0 && length < sizeof lang && _stricmp(lang, language) == 0;
  std::strcpy(buffer, agrees ? language : "english");
  return 0;
}
