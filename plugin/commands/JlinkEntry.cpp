// The J-Link entry: a Java program in the host publishes a model by calling
// saveVextrafromJlink with named string arguments, which fill the publish record.
#include "JlinkEntry.h"

#include <ProArray.h>
#include <ProValue.h>

#include <cstdio>
#include <cwchar>

#include "BatchArguments.h"
#include "EntryGuard.h"
#include "SaveVextra.h"

namespace {

// Arguments whose value turns one field on ("+Measure") or off ("-AspectRatio"): the field
// gets `whenEqual` when the value equals the expected text (any case), else the other value.
struct NamedSwitch {
  const char* name;
  const char* expected;
  int PublishOptions::*field;
  int whenEqual;
};

constexpr NamedSwitch kNamedSwitches[] = {
    {"Measure", "+Measure", &PublishOptions::measure, 1},
    {"STL", "+STL", &PublishOptions::exportSTL, 1},
    {"Shaded", "+Shaded", &PublishOptions::exportShaded, 1},
    {"Hidden", "+Hidden", &PublishOptions::exportHidden, 1},
    {"Config", "+Config", &PublishOptions::exportConfigs, 1},
    {"Stamp", "+Stamp", &PublishOptions::stamp, 1},
    {"Datums", "+Datums", &PublishOptions::exportDatums, 1},
    {"DatumsWithNode", "+DatumsWithNode", &PublishOptions::datumsWithNode, 1},
    {"Mass", "+Mass", &PublishOptions::exportMass, 1},
    {"BOM", "+BOM", &PublishOptions::exportBOM, 1},
    {"AllParts", "+AllParts", &PublishOptions::bomTopLevelOnly, 0},
    {"ExpPart", "+ExpPart", &PublishOptions::exportAsPart, 1},
    {"AspectRatio", "-AspectRatio", &PublishOptions::maintainAspectRatio, 0},
    {"DoNotResizeImage", "-DoNotResizeImage", &PublishOptions::doNotResize, 0},
};

// Where the value starts in the command-line form "+name<separator>value".
constexpr size_t kTessellationSkip = 14;
constexpr size_t kStampFileSkip = 11;
constexpr size_t kStampAlignmentSkip = 16;

// The J-Link defaults: everything a J-Link caller usually wants is on. Mass properties are off
// unless asked for, as on the command line.
PublishOptions jlinkDefaults() {
  PublishOptions options;
  options.version = 300;
  options.measure = 1;
  options.saveType = 0;
  options.reserved1 = 1;
  options.reserved2 = 1;
  options.exportSTL = 1;
  options.exportShaded = 1;
  options.exportHidden = 0;
  options.useDefaultQuality = 1;
  options.quality = 0.0;
  options.exportConfigs = 1;
  options.password = nullptr;
  options.stamp = 0;
  options.exportDatums = 0;
  options.datumsWithNode = 0;
  options.exportMass = 0;
  options.exportBOM = 1;
  options.bomTopLevelOnly = 1;
  options.exportAsPart = 0;
  options.doNotResize = 1;
  options.maintainAspectRatio = 1;
  options.stampAlignment = 0;
  options.stampFile = nullptr;
  return options;
}

// Applies one named argument; names outside the table are ignored.
void applyArgument(const CString& name, const char* value, PublishOptions* options,
                   const char** inputPath, const char** outputPath) {
  if (name == "inputFile") {
    *inputPath = value;
    return;
  }
  if (name == "outputFile") {
    *outputPath = value;
    return;
  }
  for (const NamedSwitch& s : kNamedSwitches) {
    if (name.CompareNoCase(s.name) == 0) {
      bool equal = CString(value).CompareNoCase(s.expected) == 0;
      options->*s.field = equal ? s.whenEqual : 1 - s.whenEqual;
      return;
    }
  }
  if (name.CompareNoCase("tessellation") == 0) {
    options->useDefaultQuality = 0;
    options->quality = tessellationQuality(argumentNumber(argumentValue(value, kTessellationSkip)));
  } else if (name.CompareNoCase("stampfile") == 0) {
    options->stampFile = argumentValue(value, kStampFileSkip);
  } else if (name.CompareNoCase("stampalignment") == 0) {
    options->stampAlignment = argumentNumber(argumentValue(value, kStampAlignmentSkip));
  }
}

}  // namespace

void readJlinkArguments(const ProArgument* arguments, int count, PublishOptions* options,
                        const char** inputPath, const char** outputPath) {
  *options = jlinkDefaults();
  *inputPath = nullptr;
  *outputPath = nullptr;
  for (int i = 0; i < count; ++i) {
    const ProArgument& argument = arguments[i];
    // Only string values count; the label is a wide name of at most 31 characters.
    if (argument.value.type != PRO_VALUE_TYPE_STRING || !argument.value.v.s) continue;
    wchar_t label[PRO_NAME_SIZE];
    std::wmemcpy(label, argument.label, PRO_NAME_SIZE);
    label[PRO_NAME_SIZE - 1] = L'\0';
    applyArgument(CString(label), argument.value.v.s, options, inputPath, outputPath);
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
          return kSaveFailed;
        }
        PublishOptions options;
        const char* inputPath = nullptr;
        const char* outputPath = nullptr;
        readJlinkArguments(arguments, count, &options, &inputPath, &outputPath);
        return SAVE_VEXTRA(inputPath, outputPath, &options);
      },
      kSaveFailed, kSaveFailed);
}
