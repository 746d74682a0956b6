// Item lookup of the kernel's part, and the exact data of its edges and surfaces.
#include "PartGeometry.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <cctype>
#include <cmath>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include "OcctVectors.h"

namespace vexhost {
namespace {

// Fills `out` with the spline's poles, its weights only when it is rational, and its flat knot
// sequence (each knot repeated by its multiplicity). The sequence array is sized as poles plus
// degree plus one: 4 poles of degree 3 give 8 knot values.
void splineData(const Handle(Geom_BSplineCurve) & bs, CurveGeom* out) {
  out->entity = kCurveSpline;
  out->degree = bs->Degree();
  // Cleared first, so a CurveGeom that already held data keeps none of it.
  out->points.clear();
  out->weights.clear();
  out->knots.clear();
  for (int i = 1; i <= bs->NbPoles(); ++i) out->points.push_back(vec(bs->Pole(i)));
  if (bs->IsRational())
    for (int i = 1; i <= bs->NbPoles(); ++i) out->weights.push_back(bs->Weight(i));
  TColStd_Array1OfReal seq(1, bs->NbPoles() + bs->Degree() + 1);
  bs->KnotSequence(seq);
  for (int i = seq.Lower(); i <= seq.Upper(); ++i) out->knots.push_back(seq(i));
  out->start = bs->FirstParameter();
  out->end = bs->LastParameter();
}

// Splitting a closed face makes its new seam an approximated curve; a straight one is a line.
bool straight(const BRepAdaptor_Curve& c, double a, double b) {
  // A chord shorter than 1e-9 counts as not straight, so a curve that closes on itself never
  // becomes a line.
  gp_Pnt p0 = c.Value(a), p1 = c.Value(b);
  double len = p0.Distance(p1);
  if (len < 1e-9) return false;
  gp_Vec d(p0, p1);
  d /= len;
  // Seven interior samples at eighths of the range. The cross product of each offset with the unit
  // chord is its distance from the chord's line. That distance must stay within 1e-7 of the chord
  // length, so a chord of 10 allows 1e-6.
  for (int i = 1; i < 8; ++i) {
    gp_Vec q(p0, c.Value(a + (b - a) * i / 8.0));
    if (q.Crossed(d).Magnitude() > 1e-7 * len) return false;
  }
  return true;
}

}  // namespace

Item* PartGeometry::item(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// The index is filled lazily from `indexedFeatures_` onward. `emplace` keeps the earlier entry
// when an id repeats, so a repeated id resolves to its first feature.
Feature* PartGeometry::feature(int id) const {
  // Features are only ever appended: the index follows them when they grew.
  if (indexedFeatures_ != features.size()) {
    for (size_t i = indexedFeatures_; i < features.size(); ++i)
      featureIndex_.emplace(features[i]->id, features[i].get());
    indexedFeatures_ = features.size();
  }
  auto it = featureIndex_.find(id);
  return it == featureIndex_.end() ? nullptr : it->second;
}

const std::vector<PartGeometry::Group>& PartGeometry::groups() const {
  // Features are only ever appended: the groups follow them when they grew.
  for (; groupedFeatures_ < features.size(); ++groupedFeatures_) {
    const Feature& f = *features[groupedFeatures_];
    if (f.group.empty()) continue;
    auto [it, added] = groupIndex_.emplace(f.group, groupList_.size());
    if (added) groupList_.push_back({f.group, {}});
    groupList_[it->second].second.push_back(f.id);
  }
  return groupList_;
}

// Returned in the order the items were added, with quilt surfaces (quiltId not 0) and datum planes
// left out.
std::vector<SurfaceItem*> PartGeometry::solidSurfaces() const {
  std::vector<SurfaceItem*> out;
  for (auto* s : itemsOf<SurfaceItem>(ItemType::Surface))
    if (s->quiltId == 0 && !s->datumPlane) out.push_back(s);
  return out;
}

SurfaceItem* PartGeometry::surfaceOf(const TopoDS_Face& face) const {
  // An unbound face gives a null pointer, and so does an id with no item.
  const int* id = faceIds_.Seek(face);
  return id ? static_cast<SurfaceItem*>(item(*id)) : nullptr;
}

const std::vector<SurfaceItem*>& PartGeometry::surfacesOfGroup(int group) const {
  // A static empty vector, so every call can return a reference, even for a group with no
  // surfaces.
  static const std::vector<SurfaceItem*> none;
  auto it = groups_.find(group);
  return it == groups_.end() ? none : it->second;
}

EdgeItem* PartGeometry::edgeOf(const TopoDS_Edge& edge) const {
  const int* id = edgeIds_.Seek(edge);
  return id ? static_cast<EdgeItem*>(item(*id)) : nullptr;
}

namespace {

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const FamilyInstance* PartGeometry::familyInstance(const std::string& name) const {
  // Stored and asked names are both upper-cased, so "Bolt_M6" finds "BOLT_M6".
  auto at = instanceAt_.find(upperCase(name));
  return at == instanceAt_.end() ? nullptr : &instances[at->second];
}

void PartGeometry::addFamilyInstance(FamilyInstance instance) {
  // The position is recorded before `push_back`, so it is the new instance's index. When two names
  // differ only in case, `emplace` keeps the first one.
  instanceAt_.emplace(upperCase(instance.name), instances.size());
  instances.push_back(std::move(instance));
}

Item* PartGeometry::addItem(std::unique_ptr<Item> item) {
  Item* raw = item.get();
  // A later item with the same id takes over the lookup. The earlier one stays owned in `items_`.
  byId_[raw->id] = raw;
  if (raw->type == ItemType::Surface) {
    auto* surface = static_cast<SurfaceItem*>(raw);
    faceIds_.Bind(surface->face, raw->id);
    groups_[surface->sameGroup].push_back(surface);
  }
  if (raw->type == ItemType::Edge) edgeIds_.Bind(static_cast<EdgeItem*>(raw)->edge, raw->id);
  items_.push_back(std::move(item));
  return raw;
}

CurveGeom edgeGeom(const TopoDS_Edge& edge) {
  CurveGeom g;
  BRepAdaptor_Curve c(edge);
  double a = c.FirstParameter(), b = c.LastParameter();
  // For a reversed edge the range is swapped. A line's two points then run in the edge's
  // direction, while arcs and ellipses keep the adaptor's own first and last parameters.
  if (edge.Orientation() == TopAbs_REVERSED) std::swap(a, b);
  GeomAbs_CurveType type = c.GetType();
  // Free-form curves that sample straight are reported as lines.
  if ((type == GeomAbs_BSplineCurve || type == GeomAbs_BezierCurve || type == GeomAbs_OtherCurve) &&
      straight(c, a, b))
    type = GeomAbs_Line;
  switch (type) {
    case GeomAbs_Line:
      g.entity = kCurveLine;
      g.points = {vec(c.Value(a)), vec(c.Value(b))};
      break;
    case GeomAbs_Circle: {
      gp_Circ circ = c.Circle();
      g.entity = kCurveArc;
      g.centre = vec(circ.Location());
      g.xdir = vec(circ.XAxis().Direction());
      g.ydir = vec(circ.YAxis().Direction());
      g.normal = vec(circ.Axis().Direction());
      g.radius = circ.Radius();
      g.start = c.FirstParameter();
      g.end = c.LastParameter();
      break;
    }
    case GeomAbs_Ellipse: {
      gp_Elips e = c.Ellipse();
      g.entity = kCurveEllipse;
      g.centre = vec(e.Location());
      g.xdir = vec(e.XAxis().Direction());
      g.ydir = vec(e.YAxis().Direction());
      g.normal = vec(e.Axis().Direction());
      g.radius = e.MajorRadius();
      g.radius2 = e.MinorRadius();
      g.start = c.FirstParameter();
      g.end = c.LastParameter();
      break;
    }
    default: {
      double first, last;
      // A null 3D curve leaves `g` with entity 0. Otherwise the curve is trimmed to the edge's
      // range before it is converted.
      Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
      if (curve.IsNull()) break;
      Handle(Geom_BSplineCurve) bs =
          GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, first, last));
      splineData(bs, &g);
    }
  }
  return g;
}

bool curveToSpline(const CurveGeom& in, CurveGeom* out) {
  *out = CurveGeom{};
  switch (in.entity) {
    case kCurveSpline:
      *out = in;
      return true;
    case kCurveLine:
    case kCurvePolygon: {
      if (in.points.size() < 2) return false;
      out->entity = kCurveSpline;
      out->degree = 1;
      out->points = in.points;
      out->knots.push_back(0);
      // This gives a clamped degree-1 knot vector with one unit per segment. Three points give
      // 0,0,1,2,2, which is points plus two knots.
      for (size_t i = 0; i < in.points.size(); ++i) out->knots.push_back(double(i));
      out->knots.push_back(double(in.points.size() - 1));
      out->start = 0;
      out->end = double(in.points.size() - 1);
      return true;
    }
    case kCurveArc:
    case kCurveEllipse: {
      // The frame is built from the normal and the x direction; `ydir` is not read. `start` and
      // `end` trim the circle or ellipse as angles.
      gp_Ax2 ax(pnt(in.centre), gp_Dir(in.normal[0], in.normal[1], in.normal[2]),
                gp_Dir(in.xdir[0], in.xdir[1], in.xdir[2]));
      Handle(Geom_Curve) c;
      if (in.entity == kCurveArc)
        c = new Geom_Circle(ax, in.radius);
      else
        c = new Geom_Ellipse(ax, in.radius, in.radius2);
      splineData(GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, in.start, in.end)), out);
      return true;
    }
    // Points, composites and any other entity have no spline form here.
    default:
      return false;
  }
}

namespace {

// The host's kind of an adaptor's surface type.
int kindOf(GeomAbs_SurfaceType type) {
  switch (type) {
    case GeomAbs_Plane:
      return kSurfacePlane;
    case GeomAbs_Cylinder:
      return kSurfaceCylinder;
    case GeomAbs_Cone:
      return kSurfaceCone;
    case GeomAbs_Sphere:
      return kSurfaceSphere;
    case GeomAbs_Torus:
      return kSurfaceTorus;
    case GeomAbs_SurfaceOfRevolution:
      return kSurfaceRevolved;
    default:
      return kSurfaceSpline;
  }
}

}  // namespace

int surfaceKind(const TopoDS_Face& face) {
  // `false` skips restricting the adaptor to the face's bounds; only the type is needed.
  return kindOf(BRepAdaptor_Surface(face, false).GetType());
}

SurfaceGeom surfaceGeom(const TopoDS_Face& face) {
  SurfaceGeom g;
  // Restricted to the face, unlike `surfaceKind`.
  BRepAdaptor_Surface s(face, true);
  g.reversed = face.Orientation() == TopAbs_REVERSED;
  // The uv range comes from the face's bounds, not the underlying surface's.
  BRepTools::UVBounds(face, g.umin, g.umax, g.vmin, g.vmax);
  auto frame = [&](const gp_Ax3& ax) {
    g.origin = vec(ax.Location());
    g.e1 = vec(ax.XDirection());
    g.e2 = vec(ax.YDirection());
    g.e3 = vec(ax.Direction());
  };
  g.kind = kindOf(s.GetType());
  switch (s.GetType()) {
    case GeomAbs_Plane:
      frame(s.Plane().Position());
      break;
    case GeomAbs_Cylinder:
      frame(s.Cylinder().Position());
      g.radius = s.Cylinder().Radius();
      break;
    case GeomAbs_Cone:
      frame(s.Cone().Position());
      g.radius = s.Cone().RefRadius();
      g.halfAngle = s.Cone().SemiAngle();
      break;
    case GeomAbs_Sphere:
      frame(s.Sphere().Position());
      g.radius = s.Sphere().Radius();
      break;
    case GeomAbs_Torus:
      frame(s.Torus().Position());
      g.radius = s.Torus().MajorRadius();
      g.radius2 = s.Torus().MinorRadius();
      break;
    case GeomAbs_SurfaceOfRevolution:
      // A revolved surface has only an axis. `gp_Ax3` picks its x and y directions from that axis.
      frame(gp_Ax3(s.AxeOfRevolution().Location(), s.AxeOfRevolution().Direction()));
      break;
    default:
      // Splines and other kinds get the default frame: the origin with the standard axes.
      frame(gp_Ax3());
  }
  Bnd_Box box;
  // The box uses neither triangulation nor shape tolerances, and `SetGap(0)` removes any
  // enlargement. A void box leaves `lo` and `hi` at zero.
  BRepBndLib::AddOptimal(face, box, false, false);
  box.SetGap(0.0);
  if (!box.IsVoid()) {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    g.lo = {x0, y0, z0};
    g.hi = {x1, y1, z1};
  }
  return g;
}

}  // namespace vexhost
