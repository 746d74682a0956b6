// A drawing view's projection and placement: the hidden-line projection of its model (kept per
// model shape, orientation and cut, so that views and drawings showing the same thing share
// it), the view matrix from model units to sheet units, and the outline on the sheet.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DrawingModel.h"

namespace vexhost {

// Fills view.projection, view.matrix and the outline for a sheet of that unit code. False with
// `fault` set when the kernel fails, or when a model with faces projects to nothing.
bool projectView(DrawingView& view, int sheetUnit, std::string* fault);

// projectView for several views at once (sheetUnits[i] for views[i]): the projections not kept
// yet are worked out side by side, one task per projection, up to the machine's cores. The
// outcome is the one of projecting the views one after another: false with *failed (the
// index) and `fault` for the first view that fails; views after it are left as they were.
bool projectViews(const std::vector<DrawingView*>& views, const std::vector<int>& sheetUnits,
                  std::size_t* failed, std::string* fault);

// Projections worked out since the start (the cache's misses), for tests.
int projectionsComputed();

}  // namespace vexhost
