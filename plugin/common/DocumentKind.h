// The document kinds the settings' options kept for parts and for assemblies take: which of
// the two values an accessor reads or writes. Part and assembly are the host's model types.
#pragma once

enum DocumentKind : int {
  kStoredKind = -1,  // the kind of the document being exported (the part value for a part,
                     // else the assembly value)
  kAssemblyKind = 1,
  kPartKind = 2,
};
