// ProEComponent::getPartMassProps: a part's mass properties in SI units with its material name,
// as its body records carry them. Asked only by a publish whose file holds them, so whatever
// the host refuses is lost from the file, and a density the host made up is named.
#include <ProMaterial.h>
#include <ProSolid.h>

#include "EntryLog.h"
#include "HostMessages.h"
#include "ProEComponent.h"
#include "TranslationLosses.h"

bool ProEComponent::getPartMassProps(MassProperties& value) {
  logEntry("ProEComponent::getPartMassProps");
  double metres = getLengthUnit().factor / kInchesPerMetre;
  double kilograms = getMassUnit().factor / kPoundsPerKilogram;
  ProMassProperty host{};  // zeros when the host gives nothing
  if (ProSolidMassPropertyGet(static_cast<ProSolid>(getModel()), nullptr, &host) != PRO_TK_NO_ERROR)
    noteTranslationLoss("the mass properties of " + getName());
  double cube = metres * metres * metres;
  value.mass = host.mass * kilograms;
  value.volume = host.volume * cube;
  value.area = host.surface_area * metres * metres;
  // An unknown length unit has no size: a density over it would be infinite.
  value.density = cube > 0.0 ? host.density * kilograms / cube : 0.0;
  value.cogX = host.center_of_gravity[0] * metres;
  value.cogY = host.center_of_gravity[1] * metres;
  value.cogZ = host.center_of_gravity[2] * metres;
  ProMaterial material{};
  ProError found = ProMaterialCurrentGet(static_cast<ProSolid>(getModel()), &material);
  if (found == PRO_TK_NO_ERROR)
    value.setText(ProEString(material.matl_name).GetString());
  else if (found != PRO_TK_E_NOT_FOUND)
    noteTranslationLoss("the material of " + getName());
  else
    // Without a material the host integrates at a density of its own choosing (a STEP file
    // carries none), so the mass is a guess the user must be told of. A message line holds
    // 80 characters: the part's name (31 at most) and the density fit.
    showWarning("IDS_PM_DEFAULT_DENSITY", getName() + ProEString(" (%g kg/m3)", value.density));
  return true;
}
