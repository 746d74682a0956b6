// Language library loading: LANG (case-insensitive) chooses French, German, Japanese or English
// from the "lang" folder beside the plug-in; English is the fallback. Texts are copied out and
// the library freed again at once.
#include "ProEResources.h"

#include <vexcore/Logger.h>
#include <windows.h>

#include <cstdlib>

#include "CleanupStep.h"
#include "EntryLog.h"
#include "ProEApp.h"
#include "ProEString.h"

namespace {

const char* libraryForLanguage(const char* lang) {
  if (lang) {
    if (_stricmp(lang, "french") == 0) return "vexcadResFre";
    if (_stricmp(lang, "german") == 0) return "vexcadResGer";
    if (_stricmp(lang, "Japanese") == 0) return "vexcadResJap";
  }
  return "vexcadResEng";
}

}  // namespace

ProEResources& ProEResources::getResource() {
  logEntry("ProEResources::getResource");
  static ProEResources resources;
  return resources;
}

ProEResources::~ProEResources() {
  runCleanupStep("FreeLibrary", [this] { freeLibrary(); });
}

void ProEResources::freeLibrary() {
  if (library_) FreeLibrary(library_);
  library_ = nullptr;
}

bool ProEResources::loadLangResource() {
  logEntry("ProEResources::loadLangResource");
  ProEString folder = ProEApp::getAddinLocation();
  freeLibrary();
  // Without a folder the path would name the root of the current drive: load nothing then.
  if (folder.IsEmpty()) return false;

  ProEString path = folder + "\\lang\\" + libraryForLanguage(std::getenv("LANG")) + ".dll";
  library_ = LoadLibraryA(path);
  if (!library_) {
    ProEString english = folder + "\\lang\\vexcadResEng.dll";
    library_ = LoadLibraryA(english);
  }
  return library_ != nullptr;
}

void ProEResources::getString(UINT id, char* buffer, int size) {
  logEntry("ProEResources::getString");
  if (!buffer || size <= 0) return;
  // LoadStringA leaves the buffer alone for an id it lacks.
  buffer[0] = '\0';
  if (loadLangResource()) {
    if (LoadStringA(library_, id, buffer, size) <= 0) buffer[0] = '\0';
  }
  buffer[size - 1] = '\0';
  freeLibrary();
}
