// The scene's inside: object creation, failure logging and injection, conversions into the model.
#include "api/SceneState.h"

#include <vex_control.h>

#include "vexcore/Logger.h"

namespace vexcore {

OUTCOME fail(OUTCOME outcome, const char* call, const std::string& why) {
  std::string line = std::string(call) + ": " + why;
  Logger::getLogger("vexcore")->warn(line.c_str());
  return outcome;
}

OUTCOME injectedOutcome(const char* call) {
  int status = 0;
  if (!vexctl::injected(call, &status)) return VX_SUCCESS;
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
  auto index = static_cast<model::Index>(model.nodes.size());
  model.nodes.push_back(std::move(n));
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
  nodes.emplace_back(object);
  return object;
}

VXConfiguration* SceneState::addConfiguration() {
  auto index = static_cast<int>(model.configurations.size());
  model.configurations.emplace_back();
  configurations.emplace_back(new VXConfiguration(self, index));
  return configurations.back().get();
}

VXBody* SceneState::addBody() {
  auto index = static_cast<int>(model.bodies.size());
  model.bodies.emplace_back();
  bodies.emplace_back(new VXBody(self, index));
  return bodies.back().get();
}

VXFace* SceneState::addFace(model::Index b) {
  auto index = static_cast<int>(body(b).faces.size());
  body(b).faces.emplace_back();
  faces.emplace_back(new VXFace(self, b, index));
  return faces.back().get();
}

VXEdge* SceneState::addEdge(model::Index b) {
  auto index = static_cast<int>(body(b).edges.size());
  body(b).edges.emplace_back();
  edges.emplace_back(new VXEdge(self, b, index));
  return edges.back().get();
}

VXAnimation* SceneState::addAnimation(model::Index c) {
  auto index = static_cast<int>(configuration(c).animations.size());
  configuration(c).animations.emplace_back();
  animations.emplace_back(new VXAnimation(self, c, index));
  return animations.back().get();
}

VXBOM* SceneState::addBom(model::Index c) {
  auto index = static_cast<int>(configuration(c).boms.size());
  configuration(c).boms.emplace_back();
  boms.emplace_back(new VXBOM(self, c, index));
  return boms.back().get();
}

VXDrawing* SceneState::addDrawing() {
  model.drawing.emplace();
  drawing.reset(new VXDrawing(self));
  return drawing.get();
}

VXSheet* SceneState::addSheet() {
  auto index = static_cast<int>(model.drawing->sheets.size());
  model.drawing->sheets.emplace_back();
  sheets.emplace_back(new VXSheet(self, index));
  return sheets.back().get();
}

VXView* SceneState::addView(model::Index s) {
  auto index = static_cast<int>(sheet(s).views.size());
  sheet(s).views.emplace_back();
  views.emplace_back(new VXView(self, s, index));
  return views.back().get();
}

VXStamp* SceneState::addStamp() {
  auto index = static_cast<int>(model.stamps.size());
  model.stamps.emplace_back();
  stamps.emplace_back(new VXStamp(self, index));
  return stamps.back().get();
}

model::Index SceneState::ownBody(const VXBody* b) const {
  if (!b || b->getScene() != self) return model::kNone;
  return b->index();
}

model::Index SceneState::ownNode(const VXFeature* f) const {
  if (!f || f->getScene() != self) return model::kNone;
  return f->nodeIndex();
}

}  // namespace vexcore
