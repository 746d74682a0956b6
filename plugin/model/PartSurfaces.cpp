// collectPartSurfaces: solid surfaces, then the surfaces of quilts whose feature is active,
// shown, not on a hidden layer and not hidden; readSurfaceProps: a surface's appearance.
#include "PartSurfaces.h"

#include <ProFeature.h>
#include <ProModelitem.h>
#include <ProQuilt.h>
#include <ProSolid.h>

#include "Appearances.h"
#include "ProEObject.h"
#include "ProEPart.h"
#include "ProESurface.h"

namespace {

// The record both host visits share through ProAppData: the part whose visibility rules apply, and
// the surfaces in the order the visits met them.
struct Collect {
  ProEPart* part;
  std::vector<ProSurface> surfaces;
};

ProError appendSurface(ProSurface surface, ProError, ProAppData data) {
  static_cast<Collect*>(data)->surfaces.push_back(surface);
  return PRO_TK_NO_ERROR;
}

// Any failed conversion or lookup counts as not shown. The status, visibility and hidden reads
// ignore their errors, but they start from the values that hide the quilt (failed, not visible,
// hidden), so a failed read also hides it.
bool isQuiltShown(ProEPart* part, ProQuilt quilt) {
  ProGeomitem item{};
  if (ProQuiltToGeomitem(static_cast<ProSolid>(part->getModel()), quilt, &item) != PRO_TK_NO_ERROR)
    return false;
  ProBoolean inactive = PRO_B_TRUE;
  if (ProGeomitemIsInactive(&item, &inactive) != PRO_TK_NO_ERROR || inactive) return false;
  ProFeature feature{};
  if (ProGeomitemFeatureGet(&item, &feature) != PRO_TK_NO_ERROR) return false;
  ProFeatStatus status = PRO_FEAT_FAILED;
  ProBoolean visible = PRO_B_FALSE;
  ProBoolean hidden = PRO_B_TRUE;
  ProFeatureStatusGet(&feature, &status);
  ProFeatureVisibilityGet(&feature, &visible);
  ProModelitemIsHidden(&feature, &hidden);
  return status == PRO_FEAT_ACTIVE && visible == PRO_B_TRUE && part->isFeatureVisible(feature.id) &&
         !hidden;
}

// Returns no error even for a quilt that is not shown, so one hidden quilt does not end the quilt
// visit. It passes the same record on, so the quilt's surfaces land in the one vector after the
// solid surfaces.
ProError visitQuilt(ProQuilt quilt, ProError, ProAppData data) {
  auto* collect = static_cast<Collect*>(data);
  if (isQuiltShown(collect->part, quilt))
    ProQuiltSurfaceVisit(quilt, &appendSurface, nullptr, data);
  return PRO_TK_NO_ERROR;
}

}  // namespace

std::vector<ProSurface> collectPartSurfaces(ProEPart* part) {
  Collect collect{part, {}};
  ProSolid solid = static_cast<ProSolid>(part->getModel());
  ProSolidSurfaceVisit(solid, &appendSurface, nullptr, &collect);
  ProSolidQuiltVisit(solid, &visitQuilt, nullptr, &collect);
  return collect.surfaces;
}

// The second reset throws away whatever a failed wrapper getProps may have written, so the part's
// appearance is laid over defaults only.
bool readSurfaceProps(ProEPart* part, ProSurface surface, ProESurfaceProps& props) {
  setDefaultProps(props);
  ProESurface* wrapper = ProEObject::getObject<ProESurface>(ProEObjectKey(surface));
  if (wrapper) {
    wrapper->setPart(part);
    if (wrapper->getProps(props)) return true;
  }
  setDefaultProps(props);
  part->getProps(props);
  return false;
}
