// What cadhost --summary prints about a drawing: its sheets and views. No geometry kernel
// types, so cadhost needs no kernel headers.
#pragma once

#include <string>

#include "host/Model.h"

namespace vexhost {

// Lines ending in '\n'; empty for a model that is no drawing.
std::string drawingSummary(const Model& model);

}  // namespace vexhost
