// Length and mass units of host models: the names the host reports for a model's principal
// unit system, the spellings a model file may use for them, and their size in SI units.
#pragma once

#include <optional>
#include <string>

namespace vexhost {

struct UnitDef {
  std::string name;  // the host's name of the unit ("mm", "in", "kg", "gm" ...)
  double siFactor;   // metres or kilograms per unit
};

// The unit a model file names (case-insensitive; "inch" and "in" are one unit, so are "g" and
// "gm"). The host's own name keeps the file's case ("MM" stays "MM"), so that callers meet
// other spellings too. Empty when the name is no length (mass) unit.
std::optional<UnitDef> findLengthUnit(const std::string& name);
std::optional<UnitDef> findMassUnit(const std::string& name);

}  // namespace vexhost
