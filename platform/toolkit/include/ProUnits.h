/* Units of models: the principal unit system and its units by kind, named as the host names
 * them ("mm", "in", "cm", "m", "ft", "mile", "km"; "kg", "gm", "lbm", "ton-m", "tonne",
 * "ounce-m"). */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef struct {
  ProMdl owner;
  ProName name;
} ProUnitsystem;

typedef struct {
  ProMdl owner;
  ProName name;
} ProUnititem;

typedef int ProUnitType;
enum { PRO_UNITTYPE_LENGTH = 0, PRO_UNITTYPE_MASS = 1, PRO_UNITTYPE_TIME = 2 };

ProError ProMdlPrincipalunitsystemGet(ProMdl model, ProUnitsystem* system);
/* PRO_TK_E_NOT_FOUND for a unit kind the system does not have. */
ProError ProUnitsystemUnitGet(ProUnitsystem* system, ProUnitType type, ProUnititem* unit);

PRO_END_C_DECLS
