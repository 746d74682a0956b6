// Why a publish without a user failed, told once where the failure is decided and written as
// command-line converters do: one line "Error saving <file>: <reason>" on standard error.
#pragma once

#include "ProEString.h"

enum class SaveFailure {
  kBadArgument,                 // detail: the argument and what to do
  kNoOutputFile,                // no output path, or a blank one
  kOutputIsFolder,              // the output path names a folder
  kNoInputModel,                // no input path
  kNoCurrentModel,              // a blank input and no model in the host's window
  kModelNotLoaded,              // detail: the input path
  kInputNameNotText,            // detail: the input path, its name not UTF-8 text
  kNoVersionStamp,              // the model's version stamp cannot be read
  kModelNotShown,               // the model cannot be shown in a window of its own
  kNoOptions,                   // no publish record
  kPasswordCharacter,           // the file password has a character that is not allowed
  kPasswordLength,              // the file password is too short or too long
  kNoScene,                     // the scene library refused a scene
  kNoModelType,                 // the host cannot tell the model's type
  kNotTranslated,               // the model could not be translated into the scene
  kConfigurationNotTranslated,  // detail: the configuration's name
  kNoConfiguration,             // every configuration was left out
  kNotWritten,                  // detail: the scene library's reason, when it gave one
  kPackageNotMade,              // detail: the scene library's reason, when it gave one
  kException,                   // an exception stopped the publish
};

// Writes "Error saving <file>: <reason>" (without a file: "Error saving: <reason>") on standard
// error and into the log; the reason is the failure's sentence, with `detail` where it has one.
void reportSaveFailure(const ProEString& file, SaveFailure failure,
                       const ProEString& detail = ProEString());

// Writes "Vextra: <text>" on standard error and into the log: something a publish without a
// user does otherwise than asked, while it still does the rest.
void reportRunWarning(const ProEString& text);
