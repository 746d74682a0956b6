// Model helpers of publishing without a user: loading a model file from its own folder, erasing
// it again, and telling a model file's type and model name from its file name.
#pragma once

#include <ProMdl.h>

#include "ProEString.h"

// Loads a part, assembly or drawing file (a Windows path with at least one '\' or '/', at most
// 260 characters; a relative one in the host's working directory) from its own folder; with
// `display`, shows it too. The host's working directory is back as it was on return.
bool loadModelInProe(const ProEString& path, ProMdl& model, bool display);
// The model of this file's name and type (any of the three for a file of no known type) that
// is in session already, or null.
ProMdl modelInSession(const ProEString& path);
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
// False when the narrow text is no text of the code page (UTF-8 here): the host, which takes
// names as wide text, cannot be handed it, so such a file cannot be loaded.
bool isNameText(const ProEString& narrow);
// Removes white space at both ends.
void trimString(ProEString& text);
