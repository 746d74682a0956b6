// What cadhost --summary prints about a model the part models hold: units, material, features,
// layers, mass properties and outline. No geometry kernel types, so cadhost needs no kernel
// headers.
#pragma once

#include <string>

#include "host/Model.h"

namespace vexhost {

// Lines ending in '\n'; empty for a model that is no part.
std::string modelSummary(const Model& model);
// An assembly's units and its component tree, with each component's name and model.
std::string assemblySummary(const Model& model);

}  // namespace vexhost
