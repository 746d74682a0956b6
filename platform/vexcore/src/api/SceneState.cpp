// The scene's inside: object creation, failure logging and injection, conversions into the model.
#include "api/SceneState.h"

#include <vex_control.h>

#include "vexcore/Logger.h"

namespace vexcore {

// Logs "call: why" as a warning on the "vexcore" logger and hands `outcome` back unchanged, so
// callers can write `return fail(...)`.
OUTCOME fail(OUTCOME outcome, const char* call, const std::string& why) {
  std::string line = std::string(call) + ": " + why;
  Logger::getLogger("vexcore")->warn(line.c_str());
  return outcome;
}

OUTCOME injectedOutcome(const char* call) {
  int status = 0;
  if (!vexctl::injected(call, &status)) return VX_SUCCESS;
  // An injection that names VX_SUCCESS as its status still fails the call, as VX_FAILURE; any
  // other status is returned as given.
  OUTCOME outcome = status == VX_SUCCESS ? VX_FAILURE : status;
  return fail(outcome, call, "injected failure");
}

model::Transform toModel(const Transform3d& t) {
  model::Transform out;
  const Matrix3d& r = t.getRotation();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out.rotation[static_cast<size_t>(row * 3 + col)] = r(row, col);
  out.translation = toModel(t.getTranslation());
  out.scale = t.getScale();
  out.flags = {t.hasRotation(), t.hasTranslation(), t.hasScale()};
  return out;
}

model::Appearance toModel(const FloatAppearance& a) {
  model::Appearance out;
  out.specular = {a.specular[0], a.specular[1], a.specular[2]};
  out.diffuse = {a.diffuse[0], a.diffuse[1], a.diffuse[2]};
  out.shininess = a.shininess;
  out.transparency = a.transparency;
  out.flags = a.flags;
  return out;
}

model::Vec3 toModel(const Point3d& p) { return {p.x, p.y, p.z}; }

VXFeature* SceneState::addNode(model::NodeKind kind, const char* name, const char* alias,
                               bool flag1, bool flag2, model::Index parent,
                               model::Index configuration, model::Index sheet,
                               model::Index view) {
  model::Node n;
  n.kind = kind;
  n.name = name ? name : "";
  n.alias = alias ? alias : "";
  n.flags = {flag1, flag2};
  n.parent = parent;
  n.configuration = configuration;
  n.sheet = sheet;
  n.view = view;
  // The node's index is its position in model.nodes, read before the push; the handle keeps it.
  auto index = static_cast<model::Index>(model.nodes.size());
  model.nodes.push_back(std::move(n));
  // A parent takes precedence: only a node without a parent becomes a root, of its view when one
  // is given, otherwise of its configuration.
  if (parent != model::kNone)
    node(parent).children.push_back(index);
  else if (view != model::kNone)
    this->sheet(sheet).views[static_cast<size_t>(view)].roots.push_back(index);
  else
    this->configuration(configuration).roots.push_back(index);
  VXFeature* object = nullptr;
  switch (kind) {
    case model::NodeKind::Part: object = new VXPart(self, index); break;
    case model::NodeKind::Assembly: object = new VXAssembly(self, index); break;
    case model::NodeKind::Feature: object = new VXFeature(self, index); break;
  }
  // `nodes` owns the new handle; its index refers to model.nodes, not to this list.
  nodes.emplace_back(object);
  return object;
}

VXConfiguration* SceneState::addConfiguration() {
  return append(model.configurations, configurations);
}

VXBody* SceneState::addBody() {
  return append(model.bodies, bodies);
}

VXFace* SceneState::addFace(model::Index b) {
  return append(body(b).faces, faces, b);
}

VXEdge* SceneState::addEdge(model::Index b) {
  return append(body(b).edges, edges, b);
}

VXAnimation* SceneState::addAnimation(model::Index c) {
  return append(configuration(c).animations, animations, c);
}

VXBOM* SceneState::addBom(model::Index c) {
  return append(configuration(c).boms, boms, c);
}

VXDrawing* SceneState::addDrawing() {
  model.drawing.emplace();
  drawing.reset(new VXDrawing(self));
  return drawing.get();
}

VXSheet* SceneState::addSheet() {
  // The caller must run addDrawing first, since model.drawing is dereferenced here.
  return append(model.drawing->sheets, sheets);
}

VXView* SceneState::addView(model::Index s) {
  return append(sheet(s).views, views, s);
}

VXStamp* SceneState::addStamp() {
  return append(model.stamps, stamps);
}

// The scene check comes before failure injection, so a null or foreign body is always refused with
// VX_BAD_ARGUMENT; a body already in the list is not added again.
OUTCOME addBodyOnce(SceneState& st, const char* call, VXBody* body,
                    std::vector<model::Index>& list) {
  model::Index b = st.ownBody(body);
  if (b == model::kNone) return fail(VX_BAD_ARGUMENT, call, "not a body of this scene");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  addOnce(list, b);
  return VX_SUCCESS;
}

OUTCOME addHole(const char* call, const Point3d& end1, const Point3d& end2, double diameter,
                std::vector<model::HoleRecord>& list) {
  // A NaN or infinite coordinate or diameter fails here before the sign check; a diameter of -0.5
  // then fails as negative, while 0 is accepted.
  if (!end1.isFinite() || !end2.isFinite() || !std::isfinite(diameter))
    return fail(VX_BAD_ARGUMENT, call, "value not finite");
  if (diameter < 0.0) return fail(VX_BAD_ARGUMENT, call, "negative diameter");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  list.push_back({toModel(end1), toModel(end2), diameter});
  return VX_SUCCESS;
}

// Gives kNone for null or for a body of another scene, so its index is never used against this
// scene's arrays.
model::Index SceneState::ownBody(const VXBody* b) const {
  if (!b || b->getScene() != self) return model::kNone;
  return b->index();
}

model::Index SceneState::ownNode(const VXFeature* f) const {
  if (!f || f->getScene() != self) return model::kNone;
  return f->nodeIndex();
}

}  // namespace vexcore
