// The plug-in's door into the host: user_initialize decides between the interactive start (the
// Vextra menu and its commands) and the headless publish, which ends the host; user_terminate.
#include "HostEntry.h"

#include <ProRibbon.h>
#include <ProToolkitDll.h>
#include <afxwin.h>
#include <vexcore/Logger.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "BatchArguments.h"
#include "CaughtFailure.h"
#include "CleanupStep.h"
#include "EntryLog.h"
#include "HostMessages.h"
#include "Menus.h"
#include "OptionWarnings.h"
#include "ProEApp.h"
#include "PublishOptionTable.h"
#include "SaveFailure.h"
#include "SaveVextra.h"

namespace {

// The text after `prefix` when `lower` (the lower-case copy of `text`) starts with it.
bool takeAfterPrefix(const CString& lower, const char* text, const char* prefix,
                     ProEString* value) {
  int length = static_cast<int>(std::strlen(prefix));
  if (lower.Left(length) != prefix) return false;
  ProEString rest(text + length);
  rest.Remove('"');
  *value = rest;
  return true;
}

// Fills the record as the command line's defaults have it and publishes; the result of
// SAVE_VEXTRA, or -1 when it did not return. What the arguments ask that the publish does
// otherwise is told first, one line each.
void publishHeadless(const HostArguments& arguments, int argc, char** argv, int* result) {
  for (const ProEString& warning : headlessArgumentWarnings(argc, argv)) reportRunWarning(warning);
  PublishOptions options = newPublishOptions(OptionRoad::kCommandLine);
  parseBatchArguments(argc, argv, &options);
  *result = SAVE_VEXTRA(arguments.inputPath, arguments.outputPath, &options);
}

// The host starts for its user: the Vextra menu. Arguments that only a headless publish reads
// are named.
void startInteractive(int argc, char** argv) {
  std::vector<ProEString> unread = argumentsWithoutHeadlessSwitch(argc, argv);
  if (!unread.empty()) {
    ProEString named = unread[0];
    for (size_t i = 1; i < unread.size(); ++i) named += ", " + unread[i];
    reportRunWarning(named + (unread.size() == 1 ? " is" : " are") +
                     " read only by a headless publish (+batchvdrw); ignored");
  }
  addVextraMenu();
}

// A start step that neither the menu nor a publish needs: the ribbon's layout and the class
// library's handles. One that fails or throws is logged, and the start goes on without it.
template <class Step>
void runStartStep(const char* call, Step step) {
  bool done = false;
  try {
    done = step();
  } catch (...) {
    logCaughtFailure((std::string("user_initialize: ") + call).c_str());
    return;
  }
  if (!done)
    Logger::getLogger(nullptr)->warn(
        (std::string("user_initialize: ") + call + " failed; the start goes on without it")
            .c_str());
}

}  // namespace

HostArguments scanHostArguments(int argc, char** argv) {
  HostArguments arguments;
  for (int i = 0; argv && i < argc && argv[i]; ++i) {
    CString lower(argv[i]);
    lower.MakeLower();
    if (lower == "+batchvdrw") {
      arguments.headless = true;
    } else if (!takeAfterPrefix(lower, argv[i], "+input=", &arguments.inputPath)) {
      takeAfterPrefix(lower, argv[i], "+output=", &arguments.outputPath);
    }
  }
  return arguments;
}

extern "C" int user_initialize(int argc, char** argv, const char* version, const char* build,
                               wchar_t* errbuf) {
  int result = -1;
  HostArguments arguments;
  try {
    logEntry("user_initialize");
    // Known before anything can fail, so that a headless start always ends the host.
    arguments = scanHostArguments(argc, argv);
    runStartStep("ProRibbonDefinitionfileLoad",
                 [] { return ProRibbonDefinitionfileLoad(L"VextraMenu.rbn") == PRO_TK_NO_ERROR; });
    runStartStep("AfxWinInit", [] {
      return AfxWinInit(GetModuleHandleA("vexcad.dll"), nullptr, GetCommandLineA(), 0) != FALSE;
    });
    ProEApp::getInstance().setVersion(version, build);
    if (arguments.headless) {
      publishHeadless(arguments, argc, argv, &result);
    } else {
      startInteractive(argc, argv);
      result = 0;
    }
  } catch (...) {
    if (!arguments.headless) {
      // Told without a throw of its own: the message area may be what failed.
      showCaughtFailure("user_initialize", "IDS_PM_FILE_EXPORT_EXCEPTION");
      return -1;
    }
    reportSaveFailure(arguments.outputPath, SaveFailure::kException);
  }
  // A headless run ends the host whatever happened, also when the end call throws.
  if (arguments.headless) runCleanupStep("ending the host", [] { endHostSession(); });
  return result;
}

extern "C" void user_terminate() {
  // The host unloads the library next: nothing may leave here, not even a failed log line.
  try {
    logEntry("user_terminate");
  } catch (...) {
  }
}
