// The sentences of the failures of a publish without a user, and the one line that tells each.
#include "SaveFailure.h"

#include <vexcore/Logger.h>

#include <cstdio>

namespace {

// Gives each failure its sentence. `detail` fills the %s of a failure about a named model or
// configuration, is the whole reason of a bad argument, and replaces the default sentence of a
// write or package failure when it is not empty.
ProEString reasonOf(SaveFailure failure, const ProEString& detail) {
  switch (failure) {
    case SaveFailure::kBadArgument:
      return detail;
    case SaveFailure::kNoOutputFile:
      return "no output file is named";
    case SaveFailure::kOutputIsFolder:
      return "the output names a folder: give a file name in it (folder/name)";
    case SaveFailure::kNoInputModel:
      return "no input model is named";
    case SaveFailure::kNoCurrentModel:
      return "the host has no current model";
    case SaveFailure::kModelNotLoaded:
      return ProEString("the host cannot load the model %s", detail.GetString());
    case SaveFailure::kInputNameNotText:
      return ProEString(
          "the host cannot load the model %s: its name is not UTF-8 text; rename "
          "the file",
          detail.GetString());
    case SaveFailure::kNoVersionStamp:
      return "the model's version stamp cannot be read";
    case SaveFailure::kModelNotShown:
      return "the model cannot be shown in a window of its own";
    case SaveFailure::kNoOptions:
      return "no publish options are given";
    case SaveFailure::kPasswordCharacter:
      return "the file password may hold printable characters other than the blank only";
    case SaveFailure::kPasswordLength:
      return "the file password must be 4 to 32 characters long";
    case SaveFailure::kNoScene:
      return "the scene library cannot make a scene";
    case SaveFailure::kNoModelType:
      return "the host cannot tell the model's type";
    case SaveFailure::kNotTranslated:
      return "the model cannot be translated";
    case SaveFailure::kConfigurationNotTranslated:
      return ProEString("the configuration %s cannot be translated", detail.GetString());
    case SaveFailure::kNoConfiguration:
      return "no configuration can be translated";
    case SaveFailure::kNotWritten:
      // An empty detail gives the default sentence. Any other detail, such as the library's own
      // message, is the whole reason.
      return detail.IsEmpty() ? ProEString("the scene library did not write the file") : detail;
    case SaveFailure::kPackageNotMade:
      return detail.IsEmpty() ? ProEString("the converter did not make the package") : detail;
    case SaveFailure::kException:
      return "an exception stopped the publish";
  }
  // A value that no case names falls through to this general sentence.
  return "the publish failed";
}

}  // namespace

void reportSaveFailure(const ProEString& file, SaveFailure failure, const ProEString& detail) {
  // With a file the line reads "Error saving out.vex: no output file is named". Without one it
  // reads "Error saving: no output file is named".
  ProEString line = file.IsEmpty()
                        ? ProEString("Error saving: %s", reasonOf(failure, detail).GetString())
                        : ProEString("Error saving %s: %s", file.GetString(),
                                     reasonOf(failure, detail).GetString());
  // The same line goes to the log as a warning and to standard error. Standard error is flushed at
  // once so the line is not held in a buffer.
  Logger::getLogger(nullptr)->warn(line.GetString());
  std::fprintf(stderr, "%s\n", line.GetString());
  std::fflush(stderr);
}

void reportRunWarning(const ProEString& text) {
  // Warnings carry the "Vextra: " prefix instead of "Error saving", which keeps them apart from
  // failures in the log and on standard error.
  ProEString line = ProEString("Vextra: ") + text;
  Logger::getLogger(nullptr)->warn(line.GetString());
  std::fprintf(stderr, "%s\n", line.GetString());
  std::fflush(stderr);
}
