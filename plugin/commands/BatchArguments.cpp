// The option arguments of a headless start ("+Measure", "+tessellation=50", "+stampfile=..."):
// the command line's defaults and what each switch changes in the publish record.
#include "BatchArguments.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "ProEString.h"

namespace {

// The switches that set one field when the whole argument equals them (any case).
struct Switch {
  const char* name;  // lower case
  int PublishOptions::*field;
  int value;
};

constexpr Switch kSwitches[] = {
    {"+measure", &PublishOptions::measure, 1},
    {"+stl", &PublishOptions::exportSTL, 1},
    {"+shaded", &PublishOptions::exportShaded, 1},
    {"+hidden", &PublishOptions::exportHidden, 1},
    {"+config", &PublishOptions::exportConfigs, 1},
    {"+stamp", &PublishOptions::stamp, 1},
    {"+datums", &PublishOptions::exportDatums, 1},
    {"+datumswithnode", &PublishOptions::datumsWithNode, 1},
    {"+mass", &PublishOptions::exportMass, 1},
    {"+bom", &PublishOptions::exportBOM, 1},
    {"+allparts", &PublishOptions::bomTopLevelOnly, 0},
    {"+exppart", &PublishOptions::exportAsPart, 1},
    {"-aspectratio", &PublishOptions::maintainAspectRatio, 0},
    {"-donotresizeimage", &PublishOptions::doNotResize, 0},
};

// Prefix switches: the name and one separator character of any kind, then the value.
constexpr char kTessellation[] = "+tessellation";
constexpr char kStampFile[] = "+stampfile";
constexpr char kStampAlignment[] = "+stampalignment";

bool startsWith(const CString& lower, const char* prefix) {
  return std::strncmp(lower, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

const char* argumentValue(const char* argument, size_t skip) {
  // An argument that ends within the name and separator has an empty value; never read past
  // its end.
  size_t length = std::strlen(argument);
  return length <= skip ? argument + length : argument + skip;
}

int argumentNumber(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double tessellationQuality(int number) {
  return number == 0 ? 0.25 : number / 100.0;
}

bool parseBatchArguments(int argc, char** argv, PublishOptions* options) {
  options->measure = 0;
  options->saveType = 0;
  options->exportSTL = 0;
  options->exportShaded = 0;
  options->exportHidden = 0;
  options->exportConfigs = 0;
  options->stamp = 0;
  options->exportDatums = 0;
  options->datumsWithNode = 0;
  options->exportMass = 0;
  options->exportBOM = 0;
  options->exportAsPart = 0;
  options->stampAlignment = 0;
  options->stampFile = nullptr;
  options->useDefaultQuality = 1;
  options->bomTopLevelOnly = 1;
  options->maintainAspectRatio = 1;
  options->doNotResize = 1;

  for (int i = 0; argv && i < argc && argv[i]; ++i) {
    const char* argument = argv[i];
    CString lower(argument);
    lower.MakeLower();
    bool matched = false;
    for (const Switch& s : kSwitches) {
      if (lower == s.name) {
        options->*s.field = s.value;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (startsWith(lower, kTessellation)) {
      options->useDefaultQuality = 0;
      options->quality =
          tessellationQuality(argumentNumber(argumentValue(argument, sizeof kTessellation)));
    } else if (startsWith(lower, kStampFile)) {
      options->stampFile = argumentValue(argument, sizeof kStampFile);
    } else if (startsWith(lower, kStampAlignment)) {
      options->stampAlignment = argumentNumber(argumentValue(argument, sizeof kStampAlignment));
    }
  }
  return true;
}
