// The inside of a VXScene: the scene's data (model::Scene) and the API objects that fill it, which
// the scene owns and frees together. Also the helpers every scene call shares: failure logging,
// failure injection, argument checks and conversions into the model.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/SharedPngs.h"
#include "model/SceneModel.h"
#include "vexcore/FloatAppearance.h"
#include "vexcore/Outcome.h"
#include "vexcore/Point3d.h"
#include "vexcore/Transform3d.h"
#include "vexcore/VXAnimation.h"
#include "vexcore/VXAssembly.h"
#include "vexcore/VXBOM.h"
#include "vexcore/VXBody.h"
#include "vexcore/VXConfiguration.h"
#include "vexcore/VXDrawing.h"
#include "vexcore/VXEdge.h"
#include "vexcore/VXFace.h"
#include "vexcore/VXFeature.h"
#include "vexcore/VXPart.h"
#include "vexcore/VXScene.h"
#include "vexcore/VXSheet.h"
#include "vexcore/VXStamp.h"
#include "vexcore/VXView.h"

namespace vexcore {

// Logs why a call failed (logger "vexcore", level WARN) and returns `outcome`.
OUTCOME fail(OUTCOME outcome, const char* call, const std::string& why);

// VX_SUCCESS, or the failure injected for `call` (vex_control.h; an injected 1 counts as
// VX_FAILURE). Throws when an injected exception is due.
OUTCOME injectedOutcome(const char* call);

inline bool finite(double v) { return std::isfinite(v); }

model::Transform toModel(const Transform3d& t);
model::Appearance toModel(const FloatAppearance& a);
model::Vec3 toModel(const Point3d& p);

struct SceneState {
  explicit SceneState(VXScene* scene) : self(scene) {}

  VXScene* self;
  model::Scene model;
  std::string writeError;  // why the last serialize failed
  SharedPngs previews;     // the configurations' pictures

  // The API objects, owned here; each refers to its data by index.
  std::vector<std::unique_ptr<VXConfiguration>> configurations;
  std::vector<std::unique_ptr<VXFeature>> nodes;
  std::vector<std::unique_ptr<VXBody>> bodies;
  std::vector<std::unique_ptr<VXFace>> faces;
  std::vector<std::unique_ptr<VXEdge>> edges;
  std::vector<std::unique_ptr<VXAnimation>> animations;
  std::vector<std::unique_ptr<VXBOM>> boms;
  std::unique_ptr<VXDrawing> drawing;
  std::vector<std::unique_ptr<VXSheet>> sheets;
  std::vector<std::unique_ptr<VXView>> views;
  std::vector<std::unique_ptr<VXStamp>> stamps;

  // Where a part node's entry stands in its configuration's visibility list, so that setting it
  // again finds it at once (a node belongs to one configuration).
  std::unordered_map<model::Index, size_t> visibilityEntry;

  // A new node of the kind, named, under `parent` (kNone for a root, which goes into the root
  // list of its configuration or sheet's view); the API object of the matching class comes back.
  VXFeature* addNode(model::NodeKind kind, const char* name, const char* alias, bool flag1,
                     bool flag2, model::Index parent, model::Index configuration,
                     model::Index sheet, model::Index view);
  VXConfiguration* addConfiguration();
  VXBody* addBody();
  VXFace* addFace(model::Index body);
  VXEdge* addEdge(model::Index body);
  VXAnimation* addAnimation(model::Index configuration);
  VXBOM* addBom(model::Index configuration);
  VXDrawing* addDrawing();
  VXSheet* addSheet();
  VXView* addView(model::Index sheet);
  VXStamp* addStamp();

  // A new record at the end of `records` and its API object, which learns the record's index
  // after those of its owners.
  template <class Object, class Record, class... Owners>
  Object* append(std::vector<Record>& records, std::vector<std::unique_ptr<Object>>& objects,
                 Owners... owners) {
    auto index = static_cast<int>(records.size());
    records.emplace_back();
    objects.emplace_back(new Object(self, owners..., index));
    return objects.back().get();
  }

  model::Node& node(model::Index i) { return model.nodes[static_cast<size_t>(i)]; }
  model::Body& body(model::Index i) { return model.bodies[static_cast<size_t>(i)]; }
  model::Configuration& configuration(model::Index i) {
    return model.configurations[static_cast<size_t>(i)];
  }
  model::Sheet& sheet(model::Index i) { return model.drawing->sheets[static_cast<size_t>(i)]; }

  // The body's index when `body` is an object of this scene, else kNone.
  model::Index ownBody(const VXBody* body) const;
  // The node's index when `part` is an object of this scene, else kNone.
  model::Index ownNode(const VXFeature* feature) const;
};

// A node made by an API call, after the checks every such call makes: the out pointer, the
// name, an injected failure.
template <class T>
OUTCOME createNode(VXScene* scene, const char* call, T** out, model::NodeKind kind,
                   const char* name, const char* alias, bool flag1, bool flag2, model::Index parent,
                   model::Index configuration, model::Index sheet, model::Index view) {
  if (!out) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *out = nullptr;
  if (!name) return fail(VX_BAD_ARGUMENT, call, "null name");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  *out = static_cast<T*>(
      scene->state().addNode(kind, name, alias, flag1, flag2, parent, configuration, sheet, view));
  return VX_SUCCESS;
}

// Puts an index into a list once.
inline void addOnce(std::vector<model::Index>& list, model::Index i) {
  for (model::Index j : list)
    if (j == i) return;
  list.push_back(i);
}

// Lists a body of this scene once in `list` (a node's, a sheet's or a view's).
OUTCOME addBodyOnce(SceneState& st, const char* call, VXBody* body,
                    std::vector<model::Index>& list);

// Appends a hole record (finite ends, a finite diameter not below 0) to `list`.
OUTCOME addHole(const char* call, const Point3d& end1, const Point3d& end2, double diameter,
                std::vector<model::HoleRecord>& list);

}  // namespace vexcore
