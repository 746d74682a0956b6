// The geometry kernel's part: an Open CASCADE B-rep whose surfaces, edges, curves, quilts,
// axes, datum planes and coordinate systems are items with stable integer ids, grouped under
// features, with layers, units, material and appearances. Items live at fixed addresses, so a
// pointer to one is its host handle.
#pragma once

#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <array>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Appearance.h"
#include "Units.h"

namespace vexhost {

using Vec3 = std::array<double, 3>;

enum class ItemType { Surface, Edge, Curve, Quilt, Axis, Csys };

// Entity numbers of curve and edge data, as the host reports curve types.
enum CurveEntity {
  kCurvePoint = 1,
  kCurveLine = 2,
  kCurveArc = 3,
  kCurveSpline = 19,
  kCurveEllipse = 30,
  kCurvePolygon = 40,
  kCurveComposite = 41,
};

// Surface kinds as the host numbers them.
enum SurfaceKind {
  kSurfacePlane = 34,
  kSurfaceCylinder = 36,
  kSurfaceCone = 37,
  kSurfaceTorus = 38,
  kSurfaceRevolved = 43,
  kSurfaceSpline = 45,
  kSurfaceSphere = 47,
};

// Exact data of a curve or an edge.
struct CurveGeom {
  int entity = 0;
  std::vector<Vec3> points;  // point: 1; line: 2 ends; polygon: the points; spline: poles
  Vec3 centre{}, xdir{}, ydir{}, normal{};
  double radius = 0, radius2 = 0, start = 0, end = 0;  // arc and ellipse (angles in radians)
  int degree = 0;
  std::vector<double> knots;    // one value per knot, repeated by multiplicity
  std::vector<double> weights;  // empty for a non-rational spline
};

struct SurfaceGeom {
  int kind = 0;
  Vec3 e1{}, e2{}, e3{}, origin{};  // local frame: e3 is the axis (the normal of a plane)
  double radius = 0, radius2 = 0, halfAngle = 0;
  Vec3 lo{}, hi{};  // outline box in model coordinates
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  bool reversed = false;  // the material side is against the surface's own normal
};

struct Feature;
struct EdgeItem;

struct Item {
  ItemType type;
  int id = 0;
  Feature* feature = nullptr;
  bool inactive = false;
  explicit Item(ItemType t) : type(t) {}
  virtual ~Item() = default;
};

struct SurfaceItem;

struct Contour {
  SurfaceItem* surface = nullptr;
  TopoDS_Wire wire;
  bool outer = true;
  std::vector<EdgeItem*> edges;  // in wire order
};

struct SurfaceItem : Item {
  TopoDS_Face face;
  int sameGroup = 0;  // surfaces split from one closed face share a group
  int quiltId = 0;    // the quilt it belongs to (0: the solid)
  bool datumPlane = false;
  OwnAppearance appearance;  // its own, from the surface or its feature
  std::vector<std::unique_ptr<Contour>> contours;
  SurfaceItem() : Item(ItemType::Surface) {}
};

struct EdgeItem : Item {
  TopoDS_Edge edge;
  std::array<SurfaceItem*, 2> faces{nullptr, nullptr};
  EdgeItem() : Item(ItemType::Edge) {}
};

struct CurveItem : Item {
  CurveGeom geom;
  std::vector<CurveItem*> components;  // of a composite curve
  bool component = false;              // a component of a composite (not a feature item)
  int color = 10;                      // host colour code (the colour map's "curve" entry)
  int lineStyle = 0;
  CurveItem() : Item(ItemType::Curve) {}
};

struct QuiltItem : Item {
  std::vector<SurfaceItem*> surfaces;
  QuiltItem() : Item(ItemType::Quilt) {}
};

struct AxisItem : Item {
  Vec3 from{}, to{};
  AxisItem() : Item(ItemType::Axis) {}
};

struct CsysItem : Item {
  Vec3 origin{}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  CsysItem() : Item(ItemType::Csys) {}
};

enum FeatureStatus { kFeatureActive = 0, kFeatureSuppressed = 1, kFeatureFailed = 2 };

struct Feature {
  int id = 0;
  int number = 0;
  std::string type;  // "protrusion", "cut", "hole", "import", "datum_plane", "curve" ...
  std::string name;
  int status = kFeatureActive;
  bool visible = true;
  bool hidden = false;
  std::string group;
  OwnAppearance appearance;
  std::vector<Item*> items;  // in id order
};

// Layer display statuses; 3 and 5 hide the layer's items.
enum LayerStatus {
  kLayerNormal = 1,
  kLayerDisplayed = 2,
  kLayerBlank = 3,
  kLayerIsolated = 4,
  kLayerHidden = 5
};

struct Layer {
  std::string name;
  int status = kLayerNormal;
  std::vector<int> ids;  // features and items on the layer
};

struct Material {
  std::string name;
  double density = 1.0;  // model mass unit per cubic model length unit
};

// Mass properties in model units; inertia about the origin and about the centre of gravity.
struct MassProps {
  double volume = 0, area = 0, density = 0, mass = 0;
  Vec3 centre{};
  double csysInertia[3][3]{};  // products of inertia as integrals (positive)
  double csysTensor[3][3]{};   // the inertia tensor (negated products)
  double centreTensor[3][3]{};
  Vec3 principalMoments{};
  double principalAxes[3][3]{};  // one axis per row
};

// An instance of a part's family table: the part with some features changed (each entry is
// merged into the feature of that id).
struct FamilyInstance {
  std::string name;
  std::shared_ptr<const nlohmann::json> features;  // {"13": {"status": "suppressed"}, ...}
};

// A simplified representation: the part without some features. Ids count from 1.
struct SimpRep {
  int id = 0;
  std::string name;
  std::vector<int> exclude;
};

struct MassIntegrals;  // Measure.cpp
struct OutlineBox;     // Measure.cpp
struct MeshCache;      // Tessellate.cpp

class PartGeometry {
 public:
  PartGeometry() = default;
  PartGeometry(const PartGeometry&) = delete;
  PartGeometry& operator=(const PartGeometry&) = delete;

  std::string name;
  UnitDef lengthUnit{"mm", 0.001};
  UnitDef massUnit{"kg", 1.0};
  std::string unitSystem;
  std::optional<Material> material;
  OwnAppearance appearance;  // the part's own
  std::vector<std::unique_ptr<Feature>> features;
  std::vector<Layer> layers;
  std::array<std::array<double, 4>, 4> viewMatrix{};

  TopoDS_Shape solid;  // the solid after closed faces are split (null for surfaces only)
  TopoDS_Shape shape;  // solid and quilts together (what is tessellated)
  // Solid and quilts before the split: what drawings project (a split solid may no longer be
  // valid for the hidden-line removal).
  TopoDS_Shape unsplit;

  // Items by id; all items are owned here.
  Item* item(int id) const;
  Feature* feature(int id) const;
  // The feature groups: each group name with its member feature ids, in the order first met.
  using Group = std::pair<std::string, std::vector<int>>;
  const std::vector<Group>& groups() const;
  const std::vector<std::unique_ptr<Item>>& items() const { return items_; }
  template <class T>
  std::vector<T*> itemsOf(ItemType type) const {
    std::vector<T*> out;
    for (const auto& i : items_)
      if (i->type == type) out.push_back(static_cast<T*>(i.get()));
    return out;
  }
  // The surfaces of the solid (not quilts, not datum planes), in id order.
  std::vector<SurfaceItem*> solidSurfaces() const;
  SurfaceItem* surfaceOf(const TopoDS_Face& face) const;
  // The surfaces of one same-surface group (the halves of a split face), in the order added.
  const std::vector<SurfaceItem*>& surfacesOfGroup(int group) const;
  EdgeItem* edgeOf(const TopoDS_Edge& edge) const;

  Item* addItem(std::unique_ptr<Item> item);  // registers it under its id (and its shape)
  // Family-table instances by name, without regard to case: a table of many instances is
  // looked up once per call, so not by walking it.
  const FamilyInstance* familyInstance(const std::string& name) const;
  void addFamilyInstance(FamilyInstance instance);

  // What the part was read from, so that its variants can be built again.
  std::shared_ptr<const nlohmann::json> source;
  std::string sourcePath;
  std::vector<FamilyInstance> instances;  // in the file's order; added by addFamilyInstance
  std::vector<SimpRep> simpreps;
  int activeRep = -1;  // -1: the master representation
  // What the reader lost of damaged files the part was read from, one sentence each.
  std::vector<std::string> warnings;

  // The triangulations made of this geometry, one set per fineness asked for: a caller that
  // alternates finenesses (a surface at one, the next at another) meshes each once.
  std::shared_ptr<MeshCache> meshes;
  // The solid's integrals at unit density, kept with the solid they were taken of: a publish
  // asks for the mass properties more than once.
  mutable std::shared_ptr<MassIntegrals> massIntegrals;
  // The outline box, kept with the shape it was taken of: every publish asks for it (the mesh
  // fineness follows from it), some more than once.
  mutable std::shared_ptr<OutlineBox> outline;

 private:
  std::map<std::string, std::size_t> instanceAt_;  // upper-case name -> position in instances
  std::vector<std::unique_ptr<Item>> items_;
  std::map<int, Item*> byId_;
  TopTools_DataMapOfShapeInteger faceIds_, edgeIds_;
  std::map<int, std::vector<SurfaceItem*>> groups_;
  mutable std::map<int, Feature*> featureIndex_;  // the first feature of each id
  mutable size_t indexedFeatures_ = 0;
  mutable std::vector<Group> groupList_;
  mutable std::map<std::string, size_t> groupIndex_;
  mutable size_t groupedFeatures_ = 0;
};

// Exact data of a B-rep edge (line, arc, ellipse, else a B-spline).
CurveGeom edgeGeom(const TopoDS_Edge& edge);
// The surface's kind alone (cheap: no box, no frame).
int surfaceKind(const TopoDS_Face& face);
// The surface's kind, frame, uv range and outline box.
SurfaceGeom surfaceGeom(const TopoDS_Face& face);
// A B-spline form of any curve; false for a point.
bool curveToSpline(const CurveGeom& in, CurveGeom* out);

}  // namespace vexhost
