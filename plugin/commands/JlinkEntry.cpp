// The J-Link entry: a Java program in the host publishes a model by calling
// saveVextrafromJlink with named string arguments, which fill the publish record.
#include "JlinkEntry.h"

#include <ProArray.h>
#include <ProValue.h>

#include <cstdio>
#include <cwchar>

#include "EntryGuard.h"
#include "OptionWarnings.h"
#include "ProEString.h"
#include "PublishOptionTable.h"
#include "SaveFailure.h"
#include "SaveVextra.h"

namespace {

// Applies one named argument: the paths are matched exactly, the options in any case; other
// names are ignored.
void applyArgument(const CString& name, const char* value, PublishOptions* options,
                   const char** inputPath, const char** outputPath) {
  if (name == "inputFile") {
    *inputPath = value;
  } else if (name == "outputFile") {
    *outputPath = value;
  } else {
    applyJlinkOption(name, value, *options);
  }
}

}  // namespace

void readJlinkArguments(const ProArgument* arguments, int count, PublishOptions* options,
                        const char** inputPath, const char** outputPath,
                        std::vector<ProEString>* warnings) {
  *options = newPublishOptions(OptionRoad::kJlink);
  *inputPath = nullptr;
  *outputPath = nullptr;
  for (int i = 0; i < count; ++i) {
    const ProArgument& argument = arguments[i];
    // Only string values count; the label is a wide name of at most 31 characters.
    if (argument.value.type != PRO_VALUE_TYPE_STRING || !argument.value.v.s) continue;
    wchar_t label[PRO_NAME_SIZE];
    std::wmemcpy(label, argument.label, PRO_NAME_SIZE);
    label[PRO_NAME_SIZE - 1] = L'\0';
    CString name(label);
    applyArgument(name, argument.value.v.s, options, inputPath, outputPath);
    if (warnings) {
      std::vector<ProEString> more = jlinkArgumentWarnings(name.GetString(), argument.value.v.s);
      warnings->insert(warnings->end(), more.begin(), more.end());
    }
  }
  if (warnings) {
    std::vector<ProEString> more = stampWarnings(*options);
    warnings->insert(warnings->end(), more.begin(), more.end());
  }
}

extern "C" int saveVextrafromJlink(ProArgument* arguments) {
  return runGuarded(
      [&] {
        std::printf("pro/toolkit application saveVextrafromJlink()\n");
        std::fflush(stdout);
        int count = 0;
        ProError status = ProArraySizeGet(static_cast<ProArray>(arguments), &count);
        if (status != PRO_TK_NO_ERROR) {
          std::printf("*** could not parse arguments:%d\n", status);
          std::fflush(stdout);
          return exitCodeOf(PublishResult::kNotWritten);
        }
        PublishOptions options;
        const char* inputPath = nullptr;
        const char* outputPath = nullptr;
        std::vector<ProEString> warnings;
        readJlinkArguments(arguments, count, &options, &inputPath, &outputPath, &warnings);
        for (const ProEString& warning : warnings) reportRunWarning(warning);
        return SAVE_VEXTRA(inputPath, outputPath, &options);
      },
      exitCodeOf(PublishResult::kNotWritten), exitCodeOf(PublishResult::kNotWritten));
}
