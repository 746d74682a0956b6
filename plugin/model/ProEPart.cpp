// ProEPart: the part's appearance, the tessellation parameters, the whole-part tessellation and
// whether the part has textures. Its scene members are defined with the scene creators.
#include "ProEPart.h"

#include <ProMode.h>
#include <vexcore/Logger.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "Angles.h"
#include "Appearances.h"
#include "EntryLog.h"
#include "HostOptions.h"
#include "PartSurfaces.h"
#include "ProEApp.h"
#include "ProEExportSettings.h"
#include "ProESurface.h"
#include "Textures.h"
#include "TranslationLosses.h"

double ProEPart::getMetreFactor() {
  return getLengthUnit().factor / kInchesPerMetre;
}

bool ProEPart::getProps(ProESurfaceProps& props) {
  logEntry("ProEPart::getProps");
  int answer = prodb_get_surface_props(getModel(), PRODB_SOLID, getId(), 0, &props);
  if (answer == 1) return true;
  if (answer == 2)
    setDefaultProps(props);
  else
    noteTranslationLoss("the colour of " + getName());
  return false;
}

bool ProEPart::isFeatureVisible(int id) const {
  return !seeded_ || seeded_->invisibleIds.count(id) == 0;
}

std::pair<double, double> ProEPart::getTessellationParams() {
  logEntry("ProEPart::getTessellationParams");
  return tessellationParamsOf(*this);
}

ProEArray<ProSurfaceTessellationData> ProEPart::tessellate() {
  logEntry("ProEPart::tessellate");
  std::pair<double, double> params = getTessellationParams();
  ProSurfaceTessellationData* array = nullptr;
  tessellationStatus_ = ProPartTessellate(static_cast<ProPart>(getModel()), params.first,
                                          params.second, PRO_B_TRUE, &array);
  if (tessellationStatus_ != PRO_TK_NO_ERROR && array) {
    ProPartTessellationFree(&array);  // a failed call's array is not the part's
    array = nullptr;
  }
  tessellation_ = ProEArray<ProSurfaceTessellationData>(array, &ProPartTessellationFree);
  if (tessellationStatus_ != PRO_TK_NO_ERROR) return tessellation_;
  // Coordinates left in model units, or scaled by the 0 of an unknown unit, would be published
  // as if they were right: the tessellation fails instead.
  int count = 0;
  double factor = getMetreFactor();
  if (!tessellation_.readSize(&count) || !(factor > 0.0)) {
    tessellationStatus_ = PRO_TK_GENERAL_ERROR;
    tessellation_ = ProEArray<ProSurfaceTessellationData>();
    return tessellation_;
  }
  scaleTessellation(factor, count);
  return tessellation_;
}

void ProEPart::scaleTessellation(double factor, int count) {
  logEntry("ProEPart::scaleTessellation");
  ProSurfaceTessellationData* elements = tessellation_.get();
  for (int i = 0; i < count; ++i) {
    ProSurfaceTessellationData& element = elements[i];
    if (!element.vertices) continue;
    for (int v = 0; v < element.n_vertices; ++v)
      for (double& coordinate : element.vertices[v]) coordinate *= factor;
  }
}

bool ProEPart::compareAppearance() {
  logEntry("ProEPart::compareAppearance");
  // A mode the host would not tell decides nothing: the comparison does (a part outside an
  // assembly is given no other colour).
  bool told = true;
  if (ProEApp::getInstance().getCurrentMode(&told) != PRO_MODE_ASSEMBLY && told) return true;
  ProESurfaceProps own, given;
  setDefaultProps(own);
  setDefaultProps(given);
  getProps(own);
  switch (ProEComponent::getProps(given)) {
    case 1:
    case 2:
      return compareProps(own, given);
    default:
      return true;
  }
}

namespace {

// True when the part's or one of its surfaces' appearances has a texture file that opens; when
// none does, the first that would not is named.
bool findReadableTexture(ProEPart* part) {
  std::vector<ProSurface> surfaces = collectPartSurfaces(part);
  ProESurfaceProps props;
  setDefaultProps(props);
  part->getProps(props);
  // One texture that opens is enough.
  TextureFile found = findTextureFile(props);
  if (found == TextureFile::kReadable) return true;
  ProESurfaceProps refused = props;
  bool anyRefused = found == TextureFile::kRefused;
  for (ProSurface surface : surfaces) {
    ProESurface* wrapper = ProEObject::getObject<ProESurface>(ProEObjectKey(surface));
    if (!wrapper) continue;
    wrapper->setPart(part);
    setDefaultProps(props);
    if (!wrapper->getProps(props)) continue;
    found = findTextureFile(props);
    if (found == TextureFile::kReadable) return true;
    if (found == TextureFile::kRefused && !anyRefused) {
      refused = props;
      anyRefused = true;
    }
  }
  if (anyRefused) noteRefusedTexture(refused);
  return false;
}

}  // namespace

bool ProEPart::hasTextures() {
  logEntry("ProEPart::hasTextures");
  // An option the host would not tell is not taken as off: textures the part has are named.
  std::optional<bool> on = hostOptionIs(L"texture", "yes");
  if (on == false) return false;
  if (!findReadableTexture(this)) return false;
  return noteUnlessDone(on.has_value(), "the textures of " + getName());
}
