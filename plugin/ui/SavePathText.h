// The texts of a target path the save dialog works with: split into drive, folder, name and
// extension and joined again as the C runtime's path calls do, without their fixed buffers, and
// the limits those buffers put on a path the dialog accepts.
#pragma once

#include "ProEString.h"

struct PathPieces {
  ProEString drive;      // "X:" or empty
  ProEString folder;     // up to and including the last '\' or '/'; empty when none
  ProEString name;       // the file name without extension
  ProEString extension;  // from the name's last '.', the point included; empty when none
};

// Splits a path text; '\' and '/' both separate.
PathPieces splitPathPieces(const ProEString& path);

// drive, folder (with a '\' added unless it ends in a separator), name, and the extension (with a
// '.' put before it unless it has one). Empty pieces are left out.
ProEString joinPathPieces(const ProEString& drive, const ProEString& folder, const ProEString& name,
                          const ProEString& extension);

// True when the path fits the buffers its file dialog and path calls take: at most 1039
// characters, and at most 255 in each of its folder, name and extension.
bool fitsPathBuffers(const ProEString& path);
