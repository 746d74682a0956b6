// The option table of headless and J-Link publishing and the two ways of reading it: whole or
// leading command-line arguments, and named J-Link arguments with their values.
#include "PublishOptionTable.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "ProEString.h"
#include "SaveType.h"
#include "TessellationQuality.h"

namespace {

// A value option reads the text after its name and one separator character of any kind.
using ValueReader = void (*)(const char* value, PublishOptions& options);

void readQuality(const char* value, PublishOptions& options) {
  options.quality = tessellationQuality(argumentNumber(value));
}

void readStampFile(const char* value, PublishOptions& options) {
  // The record borrows the argument's own text.
  options.stampFile = value;
}

void readStampAlignment(const char* value, PublishOptions& options) {
  options.stampAlignment = argumentNumber(value);
}

struct PublishOption {
  const char* jlinkName;
  // The command-line argument; also the J-Link value that gives a switch its `given` value.
  const char* argument;
  // The field the option sets to `given` (the stamp file, a text, has none: its default is
  // null on both roads).
  int PublishOptions::*field;
  int given;
  int commandLineDefault;
  int jlinkDefault;
  ValueReader readValue;  // null for a switch
};

// Top to bottom: on the command line the first row that matches applies. Mass properties are
// off in a J-Link call unless asked for, as on the command line.
constexpr PublishOption kOptions[] = {
    {"Measure", "+Measure", &PublishOptions::measure, 1, 0, 1, nullptr},
    {"STL", "+STL", &PublishOptions::exportSTL, 1, 0, 1, nullptr},
    {"Shaded", "+Shaded", &PublishOptions::exportShaded, 1, 0, 1, nullptr},
    {"Hidden", "+Hidden", &PublishOptions::exportHidden, 1, 0, 0, nullptr},
    {"Config", "+Config", &PublishOptions::exportConfigs, 1, 0, 1, nullptr},
    {"Stamp", "+Stamp", &PublishOptions::stamp, 1, 0, 0, nullptr},
    {"Datums", "+Datums", &PublishOptions::exportDatums, 1, 0, 0, nullptr},
    {"DatumsWithNode", "+DatumsWithNode", &PublishOptions::datumsWithNode, 1, 0, 0, nullptr},
    {"Mass", "+Mass", &PublishOptions::exportMass, 1, 0, 0, nullptr},
    {"BOM", "+BOM", &PublishOptions::exportBOM, 1, 0, 1, nullptr},
    {"AllParts", "+AllParts", &PublishOptions::bomTopLevelOnly, 0, 1, 1, nullptr},
    {"ExpPart", "+ExpPart", &PublishOptions::exportAsPart, 1, 0, 0, nullptr},
    {"AspectRatio", "-AspectRatio", &PublishOptions::maintainAspectRatio, 0, 1, 1, nullptr},
    {"DoNotResizeImage", "-DoNotResizeImage", &PublishOptions::doNotResize, 0, 1, 1, nullptr},
    {"tessellation", "+tessellation", &PublishOptions::useDefaultQuality, 0, 1, 1, readQuality},
    {"stampfile", "+stampfile", nullptr, 0, 0, 0, readStampFile},
    {"stampalignment", "+stampalignment", &PublishOptions::stampAlignment, 0, 0, 0,
     readStampAlignment},
};

// Sets what a given option sets: a value option's field, then the value after the name and the
// separator.
void applyValue(const PublishOption& option, const char* argument, PublishOptions& options) {
  if (option.field) options.*option.field = option.given;
  option.readValue(argumentValue(argument, std::strlen(option.argument) + 1), options);
}

// The first row that a command-line argument applies: a switch when the whole text equals it,
// a value option when the text begins with it, in any case.
const PublishOption* commandLineRow(const char* argument) {
  ProEString lower(argument);
  lower.MakeLower();
  for (const PublishOption& option : kOptions) {
    ProEString name(option.argument);
    name.MakeLower();
    bool matches = option.readValue
                       ? std::strncmp(lower.GetString(), name.GetString(), name.GetLength()) == 0
                       : lower.Compare(name.GetString()) == 0;
    if (matches) return &option;
  }
  return nullptr;
}

const PublishOption* jlinkRow(const char* name) {
  for (const PublishOption& option : kOptions)
    if (ProEString(name).CompareNoCase(option.jlinkName) == 0) return &option;
  return nullptr;
}

}  // namespace

PublishOptions newPublishOptions(OptionRoad road) {
  PublishOptions options;
  options.version = kRecordVersion;
  options.reserved1 = 1;
  options.reserved2 = 1;
  options.quality = 0.0;
  options.password = nullptr;
  resetOptionFields(options, road);
  return options;
}

void resetOptionFields(PublishOptions& options, OptionRoad road) {
  options.saveType = kSaveViewerFile;
  options.stampFile = nullptr;
  for (const PublishOption& option : kOptions) {
    if (option.field)
      options.*option.field =
          road == OptionRoad::kJlink ? option.jlinkDefault : option.commandLineDefault;
  }
}

const char* commandLineOptionOf(const char* argument) {
  const PublishOption* option = commandLineRow(argument);
  return option ? option->argument : nullptr;
}

bool applyCommandLineOption(const char* argument, PublishOptions& options) {
  const PublishOption* option = commandLineRow(argument);
  if (!option) return false;
  if (option->readValue) {
    applyValue(*option, argument, options);
  } else {
    options.*option->field = option->given;
  }
  return true;
}

std::vector<const char*> commandLineOptionArguments() {
  std::vector<const char*> names;
  for (const PublishOption& option : kOptions) names.push_back(option.argument);
  return names;
}

std::vector<const char*> jlinkOptionNames() {
  std::vector<const char*> names;
  for (const PublishOption& option : kOptions) names.push_back(option.jlinkName);
  return names;
}

const char* jlinkOptionOf(const char* name) {
  const PublishOption* option = jlinkRow(name);
  return option ? option->argument : nullptr;
}

bool applyJlinkOption(const char* name, const char* value, PublishOptions& options) {
  const PublishOption* option = jlinkRow(name);
  if (!option) return false;
  if (option->readValue) {
    applyValue(*option, value, options);
  } else {
    bool equal = ProEString(value).CompareNoCase(option->argument) == 0;
    options.*option->field = equal ? option->given : 1 - option->given;
  }
  return true;
}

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
  return number == 0 ? kDefaultQuality / 100.0 : number / 100.0;
}
