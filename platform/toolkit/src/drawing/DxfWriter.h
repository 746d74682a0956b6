// The DXF 2000 form of a drawing sheet (dxflib): the sheet's items and format on layer 0, each
// view that is shown on a layer named after it, hidden lines dashed, B-spline weights kept.
#pragma once

#include <string>

#include "DrawingModel.h"

namespace vexhost {

// Writes sheet `sheet` (1-based) at exactly `posixPath`, through a temporary file beside it.
// Texts are stroked with the Hershey font when `strokeTexts`, else written as TEXT entities.
// False with `fault` set when the file cannot be written.
bool writeSheetDxf(const DrawingModel& drawing, int sheet, const std::string& posixPath,
                   bool strokeTexts, std::string* fault);

}  // namespace vexhost
