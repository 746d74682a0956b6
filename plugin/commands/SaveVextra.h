// Publishing one model without a user: the exported J-Link entry, the headless save that the
// command line, J-Link and batch publishing share, and the model helpers batch publishing uses.
#pragma once

#include <ProToolkit.h>
#include <ProToolkitDll.h>

#include "HeadlessPublish.h"
#include "ProEString.h"
#include "PublishOptions.h"

extern "C" {
// Called by a J-Link program through the host's task interface with named string arguments
// ("inputFile", "outputFile", "Measure" ...). The result of SAVE_VEXTRA, or 1 when the argument
// array cannot be read.
__attribute__((visibility("default"))) int saveVextrafromJlink(ProArgument* arguments);
}

// Results of the headless save.
inline constexpr int kSaveDone = 0;
inline constexpr int kSaveFailed = 1;
inline constexpr int kSaveNoVersionStamp = 2;
inline constexpr int kSaveBadArguments = 3;
// Written, but without configurations or previews that the host could not give; each is named
// in the message area and on standard error.
inline constexpr int kSaveIncomplete = 4;
inline constexpr int kSavePasswordRefused = 7;

// Checks the model's version stamp, makes it the current model and publishes it. An exception
// of the host is reported and gives 1.
int KTS_SAVE_MODEL_VEXTRA(ProMdl* model, const char* outputPath, PublishOptions* options);
// Publishes the current model to `outputPath` with the record's options; the user's settings
// are put back afterwards. 3 when the output path is null, blank or names a folder, or the
// record is null; 1 when the crash guard itself fails (reported).
int KTS_SAVE_VEXTRA(const char* outputPath, PublishOptions* options);

// Loads a part, assembly or drawing file (a Windows path with at least one '\' or '/', at most
// 260 characters; a relative one in the host's working directory) from its own folder; with
// `display`, shows it too. The host's working directory is back as it was on return.
bool loadModelInProe(const ProEString& path, ProMdl& model, bool display);
// Erases a part, or an assembly or drawing with the models it uses. True when the host did.
bool unloadModel(ProMdl* model);
// 2 part, 1 assembly, 4 drawing from the file name's extension (a numeric or empty version
// suffix is skipped); -1 otherwise.
int getModelTypeFromFile(const ProEString& path);
// The host's name of the model a file holds: the file name without its folder, its version
// suffix and its extension ("my.plate.prt.3" gives "my.plate").
ProEString getModelNameFromFile(const ProEString& path);
// True when every character is a decimal digit; also for the empty text.
bool isAllDigits(const char* text);
// Removes white space at both ends.
void trimString(ProEString& text);

// The value of a "+name<separator>value" argument: the text from `skip` characters on, or the
// empty text when the argument is shorter than that.
const char* argumentValue(const char* argument, size_t skip);
// A decimal integer at the start of `text` (white space and a sign first); 0 without digits.
// Numbers beyond the int range give its nearest end.
int argumentNumber(const char* text);
// The quality fraction of a "+tessellation" number: 0.25 for 0, else the number / 100.
double tessellationQuality(int number);

// The record and the paths of a J-Link call: the J-Link defaults, then each named string
// argument in order (a later one overrides an earlier one; other value types are ignored).
void readJlinkArguments(const ProArgument* arguments, int count, PublishOptions* options,
                        const char** inputPath, const char** outputPath);
// The quality setting a record asks for: 25 with useDefaultQuality, else the fraction times 100
// truncated, kept within 0..100.
int qualityOfRecord(const PublishOptions& options);
