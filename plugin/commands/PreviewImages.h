// Preview images of configurations: a BMP of the model as a window of the host shows it,
// written into a temporary file, and the deletion of those files once the scene is written.
#pragma once

#include <ProMdl.h>

#include <vector>

#include "ProEString.h"

// The window's picture as the host draws it now: a 24-bit BMP of 8.0 by 6.0 inches at 100 dots
// per inch, in a new temporary file. The path; empty when no image was written (nothing is
// left behind then).
ProEString writePreviewImage(int window);
// A BMP of the model in a window of its own, refitted, in the temporary folder; empty when none
// was made. The previous current window is current again afterwards.
ProEString createPreviewBitmap(ProMdl model);
// Removes the file of every path that is not empty (removeTemporaryFile).
void deletePreviewBitmaps(const std::vector<ProEString>& paths);
