// VXConfiguration: the tops of a configuration's tree, its animation, bills of materials, mass
// properties, hole records and part visibility.
#include "vexcore/VXConfiguration.h"

#include "api/SceneState.h"

using vexcore::fail;
using vexcore::injectedOutcome;
namespace model = vexcore::model;

OUTCOME VXConfiguration::createPart(const char* name, VXPart** part, const char* alias,
                                    bool flag) {
  // No parent and this configuration's index make the part a root of this configuration; a part's
  // second flag is always false.
  return vexcore::createNode(scene_, "VXConfiguration::createPart", part, model::NodeKind::Part,
                             name, alias, flag, false, model::kNone, index_, model::kNone,
                             model::kNone);
}

OUTCOME VXConfiguration::createAssembly(const char* name, VXAssembly** assembly,
                                        const char* alias, bool flag1, bool flag2) {
  return vexcore::createNode(scene_, "VXConfiguration::createAssembly", assembly,
                             model::NodeKind::Assembly, name, alias, flag1, flag2, model::kNone,
                             index_, model::kNone, model::kNone);
}

// Made like the other out-pointer calls: the animation record is the configuration's last one, and
// exploded is written into it after the object exists.
OUTCOME VXConfiguration::createAnimation(VXAnimation** animation, bool exploded) {
  const char* call = "VXConfiguration::createAnimation";
  if (!animation) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *animation = nullptr;
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  auto& st = scene_->state();
  VXAnimation* a = st.addAnimation(index_);
  st.configuration(index_).animations.back().exploded = exploded;
  *animation = a;
  return VX_SUCCESS;
}

OUTCOME VXConfiguration::createBOM(VXBOM** bom, const std::vector<BOMColumn>& columns,
                                   double scale) {
  // An empty vector passes a count of 0, which the other overload refuses as having no columns.
  return createBOM(bom, columns.data(), static_cast<int>(columns.size()), scale);
}

OUTCOME VXConfiguration::createBOM(VXBOM** bom, const BOMColumn* columns, int count,
                                   double scale) {
  const char* call = "VXConfiguration::createBOM";
  if (!bom) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *bom = nullptr;
  // Scale is only required to be finite; column widths of 0 are accepted.
  if (!columns || count <= 0) return fail(VX_BAD_ARGUMENT, call, "no columns");
  if (!std::isfinite(scale)) return fail(VX_BAD_ARGUMENT, call, "scale not finite");
  for (int i = 0; i < count; ++i)
    if (columns[i].width < 0) return fail(VX_BAD_ARGUMENT, call, "negative column width");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  auto& st = scene_->state();
  VXBOM* b = st.addBom(index_);
  model::Bom& m = st.configuration(index_).boms.back();
  // Column headers are copied out as strings, so the record does not depend on the caller's
  // columns after the call.
  for (int i = 0; i < count; ++i) m.columns.push_back({columns[i].header.str(), columns[i].width});
  m.scale = scale;
  *bom = b;
  return VX_SUCCESS;
}

// Each call appends a new record; earlier ones are kept, not replaced.
OUTCOME VXConfiguration::addMassProp(const MassProperties& props) {
  const char* call = "VXConfiguration::addMassProp";
  if (!props.isFinite()) return fail(VX_BAD_ARGUMENT, call, "value not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::MassRecord r;
  r.mass = props.mass;
  r.volume = props.volume;
  r.area = props.area;
  r.density = props.density;
  r.centreOfGravity = {props.cogX, props.cogY, props.cogZ};
  r.text = props.text.str();
  scene_->state().configuration(index_).massProperties.push_back(std::move(r));
  return VX_SUCCESS;
}

OUTCOME VXConfiguration::addHoleProps(const Point3d& end1, const Point3d& end2, float diameter) {
  // The float diameter is widened to double for the shared hole check.
  return vexcore::addHole("VXConfiguration::addHoleProps", end1, end2, diameter,
                          scene_->state().configuration(index_).holes);
}

OUTCOME VXConfiguration::setVisibility(VXPart* part, bool visible) {
  const char* call = "VXConfiguration::setVisibility";
  auto& st = scene_->state();
  // ownNode returns kNone for a null part or one from another scene, and both are refused here.
  model::Index n = st.ownNode(part);
  if (n == model::kNone) return fail(VX_BAD_ARGUMENT, call, "not a part of this scene");
  if (st.node(n).configuration != index_)
    return fail(VX_BAD_ARGUMENT, call, "the part is in another configuration");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  std::vector<model::PartVisibility>& list = st.configuration(index_).visibility;
  // The map remembers where each part's entry sits in the list. The first call for a part stores
  // the list's current size and appends; a later call finds that position and only changes
  // visible, so no part is listed twice.
  auto [entry, added] = st.visibilityEntry.try_emplace(n, list.size());
  if (added)
    list.push_back({n, visible});
  else
    list[entry->second].visible = visible;
  return VX_SUCCESS;
}

const char* VXConfiguration::getName() const {
  return scene_->state().configuration(index_).name.c_str();
}
