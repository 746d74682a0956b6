// A drawing view's projection and placement: the hidden-line projection of its model (kept per
// model shape, orientation and cut, so that views and drawings showing the same thing share
// it), the view matrix from model units to sheet units, and the outline on the sheet.
#pragma once

#include <string>

#include "DrawingModel.h"

namespace vexhost {

// Fills view.projection, view.matrix and the outline for a sheet of that unit code. False with
// `fault` set when the kernel fails, or when a model with faces projects to nothing.
bool projectView(DrawingView& view, int sheetUnit, std::string* fault);

// Projections worked out since the start (the cache's misses), for tests.
int projectionsComputed();

}  // namespace vexhost
