// The viewer file-type tag of a document ("vPRT", "vASM", "vDRW"), used to check or append the
// extension of an output file.
#pragma once

#include "ProEString.h"

// The tag for a host model type: part 2 "vPRT", assembly 1 "vASM" (or "vPRT" while assemblies
// are exported as parts), drawing 4 "vDRW", any other type "". With `withPoint` the tag is
// preceded by "." (so "." alone for another type).
ProEString getFileExtensionForType(int modelType, bool withPoint);

// The tag of a document, by its host model type (ProEDocument::getType).
template <typename Document>
ProEString getFileExtension(Document* document, bool withPoint) {
  return getFileExtensionForType(document ? document->getType() : 0, withPoint);
}
