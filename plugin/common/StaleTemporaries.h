// Temporary files of the plug-in that an earlier run could not remove (the host or the converter
// was killed, or aborted): swept by a later run. Each is recognised by the folder it lies in,
// its name and its age, which is far beyond the longest a run keeps such a file.
#pragma once

#include "ProEString.h"

// A run keeps its temporary files for minutes at most (the converter is stopped after three);
// a file of ours that is older than this belongs to no running publish.
constexpr long long kStaleTemporarySeconds = 60 * 60;

// The prefix of the run folders' names (GetTempFileNameA: prefix, hex digits, ".tmp").
constexpr const char* kRunFolderPrefix = "vxd";

// Deletes the viewer files (".vprt", ".vasm", ".vdrw", any case) of the converter's temporary
// folder `folder` (no trailing '\') that were last written more than kStaleTemporarySeconds ago.
void sweepStaleConverterInputs(const ProEString& folder);

// Deletes the run folders (kRunFolderPrefix + hex digits + ".tmp", see RunFolder) under the
// temporary folder `folder` (with its trailing '\') that hold only sheet exports ("sheet<N>.dxf",
// their ".part" files) last written more than kStaleTemporarySeconds ago, with those files.
void sweepStaleRunFolders(const ProEString& folder);
