// ProEComponent: creation by model type, the placement chain, appearance lookup, outline and
// mass properties in SI units.
#include "ProEComponent.h"

#include <ProAsmcomppath.h>
#include <vexcore/Logger.h>

#include <algorithm>
#include <cstdio>

#include "Angles.h"
#include "EntryLog.h"
#include "HostMatrix.h"
#include "ProEAssembly.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "TessellationQuality.h"
#include "TranslationLosses.h"

namespace {

// PRO_MDL_UNUSED stands for a handle the host cannot type, which create and createByType both turn
// into null.
int readModelType(const ProEObjectKey& key) {
  ProMdlType type = PRO_MDL_UNUSED;
  if (ProMdlTypeGet(reinterpret_cast<ProMdl>(key.getHandle()), &type) != PRO_TK_NO_ERROR)
    return PRO_MDL_UNUSED;
  return type;
}

void scaleAll(double* values, int count, double factor) {
  for (int i = 0; i < count; ++i) values[i] *= factor;
}

}  // namespace

template <>
ProEComponent* ProEObject::getObject<ProEComponent>(const ProEObjectKey& key) {
  // `registered` separates a key already recorded with a null object from an unknown key, so a key
  // known to give null is not built again.
  bool registered = false;
  ProEComponent* found = ProEObjectRegistry::getInstance().find<ProEComponent>(key, &registered);
  if (found || registered) return found;
  return ProEComponent::create(key);
}

ProEComponent* ProEComponent::create(const ProEObjectKey& key) {
  switch (readModelType(key)) {
    case PRO_MDL_PART:
      // Going through getObject of the subtype reuses any wrapper the registry already holds for
      // this key.
      return ProEObject::getObject<ProEPart>(key);
    case PRO_MDL_ASSEMBLY:
      return ProEObject::getObject<ProEAssembly>(key);
    default:
      return nullptr;
  }
}

// Bypasses the registry, so two calls with one key give two distinct wrappers.
ProEComponent* ProEComponent::createByType(const ProEObjectKey& key) {
  switch (readModelType(key)) {
    case PRO_MDL_PART:
      return new ProEPart(key);
    case PRO_MDL_ASSEMBLY:
      return new ProEAssembly(key);
    default:
      return nullptr;
  }
}

void ProEComponent::addTransform(const std::pair<Transform3d, Transform3d>& transforms) {
  logEntry("ProEComponent::addTransform");
  placement_ = placement_.mult(transforms.first);
  explodedPlacement_ = explodedPlacement_.mult(transforms.second);
}

Transform3d ProEComponent::getTransform(bool exploded) const {
  const Transform3d& own = exploded ? explodedPlacement_ : placement_;
  // Recurses up the parents: for C under B under root A the result is C's own, then B's, then A's.
  return parent_ ? own.mult(parent_->getTransform(exploded)) : own;
}

ProEAssembly* ProEComponent::getRoot() {
  logEntry("ProEComponent::getRoot");
  ProEComponent* top = this;
  while (top->parent_) top = top->parent_;
  // Null when the top of the chain is a part or anything else that is not an assembly.
  return dynamic_cast<ProEAssembly*>(top);
}

int ProEComponent::getProps(ProESurfaceProps& props) {
  logEntry("ProEComponent::getProps");
  ProMdl owner = reinterpret_cast<ProMdl>(key_.getItemOwner());
  if (prodb_get_surface_props(owner, PRODB_SOLID, key_.getItemId(), 0, &props) == 1) return 1;
  auto* parent = dynamic_cast<ProEAssembly*>(parent_);
  if (!parent) return 0;
  // The parent's answer is shifted one level: its own props (1) become 2 here, its inherited props
  // (2) become 3, and 3 or 0 give 0, so the lookup reaches at most two levels up.
  switch (parent->getProps(props)) {
    case 1:
      return 2;
    case 2:
      return 3;
    default:
      return 0;
  }
}

std::array<double, 6> ProEComponent::getBoundary() {
  logEntry("ProEComponent::getBoundary");
  // Zero-initialised, so a failed query gives an all-zero box; tessellationParamsOf then gets a
  // diagonal of 0 and a chord height of 0.
  Pro3dPnt outline[2] = {};
  // The fineness of the mesh follows the size of the model.
  if (ProSolidOutlineGet(static_cast<ProSolid>(getModel()), outline) != PRO_TK_NO_ERROR)
    noteTranslationLoss("the mesh fineness of " + getName());
  return {outline[0][0], outline[0][1], outline[0][2], outline[1][0], outline[1][1], outline[1][2]};
}

bool ProEComponent::getMassProps(ProMassProperty& props) {
  logEntry("ProEComponent::getMassProps");
  // Each factor divided by its constant is the scale used below; an unknown unit has factor 0, so
  // everything scaled by it becomes 0.
  double metres = getLengthUnit().factor / kInchesPerMetre;
  double kilograms = getMassUnit().factor / kPoundsPerKilogram;
  props = ProMassProperty{};
  if (ProSolidMassPropertyGet(static_cast<ProSolid>(getModel()), nullptr, &props) !=
      PRO_TK_NO_ERROR) {
    // Zeroed again so a failed call never leaves partly written values behind.
    props = ProMassProperty{};
    return false;
  }
  // Volume scales by the cube of the length scale and area by its square; with metres 0.001, a
  // volume of 1000 becomes 1e-6.
  double cube = metres * metres * metres;
  props.volume *= cube;
  props.surface_area *= metres * metres;
  // An unknown length unit scales lengths to 0; the density then has no size either.
  props.density = cube > 0.0 ? props.density * kilograms / cube : 0.0;
  props.mass *= kilograms;
  scaleAll(props.center_of_gravity, 3, metres);
  // Inertia is mass times length squared, so all four inertia arrays share one factor; each 3x3
  // array is passed by its first element so all 9 entries are scaled.
  double inertia = kilograms * metres * metres;
  scaleAll(&props.coor_sys_inertia[0][0], 9, inertia);
  scaleAll(&props.coor_sys_inertia_tensor[0][0], 9, inertia);
  scaleAll(&props.cg_inertia_tensor[0][0], 9, inertia);
  scaleAll(props.principal_moments, 3, inertia);
  return true;
}

void ProEComponent::getComponentPath(std::vector<int>& ids) const {
  if (parent_) parent_->getComponentPath(ids);
  // An item id of -1 adds no entry to the path.
  if (key_.getItemId() != -1) ids.push_back(key_.getItemId());
}

Transform3d ProEComponent::getAsmTransform() {
  logEntry("ProEComponent::getAsmTransform");
  // Without a parent, the component is its own root only if it is an assembly; a lone part gets
  // null and so the identity.
  ProEAssembly* root = parent_ ? parent_->getRoot() : dynamic_cast<ProEAssembly*>(this);
  if (!root) return Transform3d();
  std::vector<int> ids;
  if (parent_) parent_->getComponentPath(ids);
  if (key_.getItemId() != -1) ids.push_back(key_.getItemId());
  if (ids.size() >= PRO_MAX_ASSEM_LEVEL) {  // no room for the end mark
    char text[96];
    std::snprintf(text, sizeof text, "ProEComponent::getAsmTransform: a path of %zu levels",
                  ids.size());
    Logger::getLogger(nullptr)->warn(text);
    return Transform3d();
  }
  ProIdTable table;
  // The table is padded with -1 after the last id: ids {5, 9} give 5, 9, -1, -1, and so on.
  for (size_t i = 0; i < PRO_MAX_ASSEM_LEVEL; ++i) table[i] = i < ids.size() ? ids[i] : -1;
  ProAsmcomppath path{};
  ProMatrix matrix = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // The host calls short-circuit: the transform is requested only after the path is built, and
  // either failure gives the identity.
  if (ProAsmcomppathInit(static_cast<ProSolid>(root->getModel()), table,
                         static_cast<int>(ids.size()), &path) != PRO_TK_NO_ERROR ||
      ProAsmcomppathTrfGet(&path, PRO_B_TRUE, matrix) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("the placement of " + getName());
    return Transform3d();
  }
  return toTransform3d(matrix);
}

std::pair<double, double> tessellationParamsOf(ProEComponent& component) {
  // The registry's value is used as stored; outside 0..100 it would give negative or
  // overflowing parameters.
  int quality = std::clamp(ProEExportSettings::getInstance()->getQuality(), 0, kMaxQuality);
  std::array<double, 6> box = component.getBoundary();
  // The outline diagonal sets the scale, so the chord height grows with the size of the model.
  double diagonal = (Point3d(box[3], box[4], box[5]) - Point3d(box[0], box[1], box[2])).norm();
  // The divisor moves linearly with quality: quality 0 gives diagonal / kCoarsestChordDivisor, and
  // kMaxQuality gives diagonal / kFinestChordDivisor.
  double chord =
      diagonal / ((quality * (kFinestChordDivisor - kCoarsestChordDivisor)) / double(kMaxQuality) +
                  kCoarsestChordDivisor);
  // The angle runs the other way, from kCoarsestAngleDegrees at quality 0 down to
  // kFinestAngleDegrees at kMaxQuality, then is converted to radians.
  double angle = (((kMaxQuality - quality) * (kCoarsestAngleDegrees - kFinestAngleDegrees)) /
                      double(kMaxQuality) +
                  kFinestAngleDegrees) *
                 kPi / 180;
  return {chord, angle};
}
