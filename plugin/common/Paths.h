// Paths, files and temporary files: the host's working directory, existence and writability
// probes, unique temporary names, and the predicates on Windows-form path texts.
#pragma once

#include <vector>

#include "ProEString.h"

// The host's working directory (ending in '\' as the host gives it); empty when the host gives
// none.
ProEString getCurrentDir();

// True when Windows can read the attributes of the path (a file or a folder exists).
bool fileExists(const ProEString& path);

// True when the path exists, or when a file can be created there. The probe creates the file
// only if it is new and deletes only what it created.
bool canCreateFile(const ProEString& path);

// A unique temporary file name in `folder`, made by Windows from (up to the first three
// characters of) `prefix`. The file Windows creates for it is deleted again at once. Empty when
// Windows cannot make a name there (missing or unwritable folder).
ProEString getTempFileNameIn(const ProEString& prefix, const ProEString& folder);

// True when a file can be created in `folder` (a temporary name with the prefix "cvf").
bool isFolderWritable(const ProEString& folder);

// A unique name in the user's temporary folder: the Windows temporary name made with
// `extension` as prefix, then "." (unless `extension` begins with one) and `extension` when it
// is not empty. The temporary folder (with its trailing '\') is written to `tempFolder`. The
// file does not exist on return; the caller creates it. Empty when Windows cannot make a name.
ProEString getTempFile(const ProEString& extension, ProEString& tempFolder);

// The text before the last '\'; empty when there is none.
ProEString getFolderPath(const ProEString& path);
// Deletes the files (not the folders) in `folder` (with its trailing '\').
void deleteFilesIn(const ProEString& folder);

// A Windows path cut at its last separator, '\' or '/' (a drive's ':' is none).
struct PathParts {
  ProEString folder;          // the text before it, each '/' as '\'; empty when there is none
  ProEString name;            // the text after it; the whole path when there is none
  bool hasSeparator = false;  // the path holds a separator
};

// The path's folder and file name, as PathParts describes them.
PathParts splitPath(const ProEString& path);

// Whether `text` ends with `tail` in any letter case (an extension, say).
bool endsWithNoCase(const ProEString& text, const ProEString& tail);

// "\\server\share\..." (with `prefixOnly`, the leading two backslashes are enough).
bool isUNCPath(const ProEString& path, bool prefixOnly);

// A letter, then ':' at index 1, then (without `colonOnly`) '\' at index 2.
bool isDrivePath(const ProEString& path, bool colonOnly);

// A drive path with '\' at index 2, or a full UNC path.
bool isFullPath(const ProEString& path);

// True when the text holds neither '\' nor ':'.
bool isFileNameOnly(const ProEString& text);

// 0 when the text begins with a letter A-Z or a-z, -1 otherwise.
int checkDriveLetter(const ProEString& text);

// The share names of a server ("\\" and the name), as Windows enumerates them.
std::vector<ProEString> getNetworkShares(const ProEString& server);
