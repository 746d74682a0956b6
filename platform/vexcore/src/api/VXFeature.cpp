// VXFeature, VXPart and VXAssembly: nodes of a configuration's or a view's tree.
#include "vexcore/VXFeature.h"

#include "api/SceneState.h"
#include "vexcore/VXAssembly.h"
#include "vexcore/VXPart.h"

using vexcore::fail;
using vexcore::injectedOutcome;
namespace model = vexcore::model;

VXFeature::~VXFeature() = default;

// The finiteness check runs before the injected outcome, so a non-finite transform is reported as
// a bad argument even when a failure is injected. The node is looked up again through the scene
// state by its index, and its stored transform is replaced rather than combined with the old one.
OUTCOME VXFeature::setTransform(const Transform3d& transform) {
  const char* call = "VXFeature::setTransform";
  if (!transform.isFinite()) return fail(VX_BAD_ARGUMENT, call, "transform not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  scene_->state().node(node_).transform = vexcore::toModel(transform);
  return VX_SUCCESS;
}

// isValid only requires finite values in the fields whose flag bits are set. The override choice
// is stored on the node beside the appearance; nothing here walks the children.
OUTCOME VXFeature::setAppearance(const FloatAppearance& appearance, bool overrideChildren) {
  const char* call = "VXFeature::setAppearance";
  if (!appearance.isValid()) return fail(VX_BAD_ARGUMENT, call, "bad appearance");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::Node& n = scene_->state().node(node_);
  n.appearance = vexcore::toModel(appearance);
  n.appearanceOverride = overrideChildren;
  return VX_SUCCESS;
}

OUTCOME VXFeature::addGeom(VXBody* body) { return attachBody(body, "VXFeature::addGeom"); }

// Shared by addGeom and VXPart::addBody, whose call names are the ones failures report; the body
// goes to addBodyOnce together with this node's own body list.
OUTCOME VXFeature::attachBody(VXBody* body, const char* call) {
  auto& st = scene_->state();
  return vexcore::addBodyOnce(st, call, body, st.node(node_).bodies);
}

// The pointer is into the node's stored name string, so it may no longer be valid once that name
// is changed or the scene is destroyed.
const char* VXFeature::getName() const { return scene_->state().node(node_).name.c_str(); }

VXPart::~VXPart() = default;

OUTCOME VXPart::addBody(VXBody* body) { return attachBody(body, "VXPart::addBody"); }

namespace {

// A child node of an assembly: same configuration or view as its parent.
template <class T>
OUTCOME createChild(VXScene* scene, int parent, model::NodeKind kind, const char* call,
                    const char* name, T** out, const char* alias, bool flag1, bool flag2) {
  // The child takes its parent's configuration, sheet and view, with the parent's index recorded
  // as its parent. A part created under an assembly in configuration 2 therefore lands in
  // configuration 2 as well.
  const model::Node& p = scene->state().node(parent);
  return vexcore::createNode(scene, call, out, kind, name, alias, flag1, flag2, parent,
                             p.configuration, p.sheet, p.view);
}

}  // namespace

VXAssembly::~VXAssembly() = default;

OUTCOME VXAssembly::createAssembly(const char* name, VXAssembly** assembly, const char* alias,
                                   bool flag1, bool flag2) {
  return createChild(scene_, node_, model::NodeKind::Assembly, "VXAssembly::createAssembly", name,
                     assembly, alias, flag1, flag2);
}

OUTCOME VXAssembly::createPart(const char* name, VXPart** part, const char* alias, bool flag1,
                               bool flag2) {
  return createChild(scene_, node_, model::NodeKind::Part, "VXAssembly::createPart", name, part,
                     alias, flag1, flag2);
}

OUTCOME VXAssembly::createFeature(const char* name, VXFeature** feature, const char* alias,
                                  bool flag1, bool flag2) {
  return createChild(scene_, node_, model::NodeKind::Feature, "VXAssembly::createFeature", name,
                     feature, alias, flag1, flag2);
}
