// Mass properties, outline, evaluation and edge polylines of the kernel's parts.
#include "Measure.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <BndLib_AddSurface.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "OcctVectors.h"

namespace vexhost {
namespace {

// Whether `inner` (with its gap) lies within `outer` (without one).
bool covers(const Bnd_Box& outer, const Bnd_Box& inner) {
  Bnd_Box tight = outer;
  tight.SetGap(0.0);
  double a[6], b[6];
  tight.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
  inner.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  return b[0] >= a[0] && b[1] >= a[1] && b[2] >= a[2] && b[3] <= a[3] && b[4] <= a[4] &&
         b[5] <= a[5];
}

// The kinds the kernel bounds exactly in closed form (a torus it bounds by search).
bool hasClosedFormBox(GeomAbs_SurfaceType type) {
  return type == GeomAbs_Plane || type == GeomAbs_Cylinder || type == GeomAbs_Cone ||
         type == GeomAbs_Sphere;
}

// Points of the surface on a 16 x 16 grid over its uv box: a box within its tight one, short
// of it by no more than the surface's sag between grid lines.
Bnd_Box sampledBox(const BRepAdaptor_Surface& surface) {
  constexpr int kSteps = 16;
  double u0 = surface.FirstUParameter(), u1 = surface.LastUParameter();
  double v0 = surface.FirstVParameter(), v1 = surface.LastVParameter();
  Bnd_Box box;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j)
      box.Add(surface.Value(u0 + (u1 - u0) * i / kSteps, v0 + (v1 - v0) * j / kSteps));
  return box;
}

// `outer` cut back to `inner` grown by `slack` on every side (`outer` as it is when they do
// not overlap).
Bnd_Box clipped(const Bnd_Box& outer, const Bnd_Box& inner, double slack) {
  if (inner.IsVoid()) return outer;
  double a[6], b[6], c[6];
  outer.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
  inner.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  for (int k = 0; k < 3; ++k) {
    c[k] = std::max(a[k], b[k] - slack);
    c[k + 3] = std::min(a[k + 3], b[k + 3] + slack);
    if (c[k] > c[k + 3]) return outer;
  }
  Bnd_Box out;
  out.Update(c[0], c[1], c[2], c[3], c[4], c[5]);
  return out;
}

// The outline of a shape: the box of its faces' uv patches (what the kernel's tight box of a
// face bounds), each as tight as the size of the part needs: the outline only sizes the mesh.
// Faces are taken the largest first; one whose quick box (control points, tolerance) lies
// within what the faces so far cover cannot widen it. Planes, cylinders, cones and spheres are
// bounded exactly, in closed form. A spline or torus face's tight box is a search that costs
// more than its mesh: its quick box counts, cut back to within a two-hundredth of the part's
// size of the surface's own points.
Bnd_Box outlineOf(const TopoDS_Shape& shape) {
  std::vector<std::pair<Bnd_Box, TopoDS_Face>> faces;
  Bnd_Box whole;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    Bnd_Box quick;
    BRepBndLib::Add(ex.Current(), quick, false);
    if (quick.IsVoid()) continue;
    faces.emplace_back(quick, TopoDS::Face(ex.Current()));
    whole.Add(quick);
  }
  std::stable_sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) {
    return a.first.SquareExtent() > b.first.SquareExtent();
  });
  const double slack = whole.IsVoid() ? 0.0 : 0.005 * std::sqrt(whole.SquareExtent());
  Bnd_Box box;
  for (const auto& [quick, face] : faces) {
    if (!box.IsVoid() && covers(box, quick)) continue;
    BRepAdaptor_Surface surface(face, true);
    if (hasClosedFormBox(surface.GetType())) {
      BRepBndLib::AddOptimal(face, box, false, false);
      continue;
    }
    Bnd_Box poles;
    BndLib_AddSurface::Add(surface, 0.0, poles);
    if (!poles.IsVoid()) box.Add(clipped(poles, sampledBox(surface), slack));
  }
  // Edges and vertices outside faces (none in a solid) count as they are.
  for (TopExp_Explorer ex(shape, TopAbs_EDGE, TopAbs_FACE); ex.More(); ex.Next())
    BRepBndLib::AddOptimal(ex.Current(), box, false, false);
  for (TopExp_Explorer ex(shape, TopAbs_VERTEX, TopAbs_EDGE); ex.More(); ex.Next())
    BRepBndLib::AddOptimal(ex.Current(), box, false, false);
  return box;
}

}  // namespace

struct MassIntegrals {
  TopoDS_Shape solid;
  GProp_GProps volume, surface;
};

MassProps massProperties(const PartGeometry& part) {
  MassProps m;
  double density = part.material ? part.material->density : 1.0;
  m.density = density;
  if (part.solid.IsNull()) return m;
  std::shared_ptr<MassIntegrals>& kept = part.massIntegrals;
  if (!kept || !kept->solid.IsEqual(part.solid)) {
    auto fresh = std::make_shared<MassIntegrals>();
    fresh->solid = part.solid;
    BRepGProp::VolumeProperties(part.solid, fresh->volume);
    BRepGProp::SurfaceProperties(part.solid, fresh->surface);
    kept = fresh;
  }
  const GProp_GProps& vol = kept->volume;
  const GProp_GProps& surf = kept->surface;
  m.volume = vol.Mass();
  m.area = surf.Mass();
  m.mass = m.volume * density;
  gp_Pnt c = vol.CentreOfMass();
  m.centre = vec(c);
  // Inertia about the centre of gravity (Open CASCADE gives it for unit density).
  gp_Mat ic = vol.MatrixOfInertia();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.centreTensor[i][j] = ic(i + 1, j + 1) * density;
  // Parallel axes to the origin.
  double x[3] = {c.X(), c.Y(), c.Z()};
  double r2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      m.csysTensor[i][j] = m.centreTensor[i][j] + m.mass * ((i == j ? r2 : 0) - x[i] * x[j]);
      m.csysInertia[i][j] = i == j ? m.csysTensor[i][j] : -m.csysTensor[i][j];
    }
  GProp_PrincipalProps pp = vol.PrincipalProperties();
  double i1, i2, i3;
  pp.Moments(i1, i2, i3);
  m.principalMoments = {i1 * density, i2 * density, i3 * density};
  const gp_Vec* axes[3] = {&pp.FirstAxisOfInertia(), &pp.SecondAxisOfInertia(),
                           &pp.ThirdAxisOfInertia()};
  for (int i = 0; i < 3; ++i) {
    m.principalAxes[i][0] = axes[i]->X();
    m.principalAxes[i][1] = axes[i]->Y();
    m.principalAxes[i][2] = axes[i]->Z();
  }
  return m;
}

struct OutlineBox {
  TopoDS_Shape shape;
  bool found = false;
  Vec3 lo{}, hi{};
};

bool outlineBox(const PartGeometry& part, Vec3* lo, Vec3* hi) {
  if (part.shape.IsNull()) return false;
  std::shared_ptr<OutlineBox>& kept = part.outline;
  if (!kept || !kept->shape.IsEqual(part.shape)) {
    auto fresh = std::make_shared<OutlineBox>();
    fresh->shape = part.shape;
    Bnd_Box box = outlineOf(part.shape);
    if (!box.IsVoid()) {
      box.SetGap(0.0);
      double x0, y0, z0, x1, y1, z1;
      box.Get(x0, y0, z0, x1, y1, z1);
      fresh->found = true;
      fresh->lo = {x0, y0, z0};
      fresh->hi = {x1, y1, z1};
    }
    kept = fresh;
  }
  if (!kept->found) return false;
  *lo = kept->lo;
  *hi = kept->hi;
  return true;
}

SurfacePoint evaluateSurface(const SurfaceItem& s, double u, double v) {
  SurfacePoint out;
  BRepAdaptor_Surface a(s.face, false);
  gp_Pnt p;
  gp_Vec du, dv, duu, dvv, duv;
  a.D2(u, v, p, du, dv, duu, dvv, duv);
  out.duu = vec(duu.XYZ());
  out.dvv = vec(dvv.XYZ());
  out.duv = vec(duv.XYZ());
  out.point = vec(p.XYZ());
  out.du = vec(du.XYZ());
  out.dv = vec(dv.XYZ());
  gp_Vec n = du.Crossed(dv);
  if (n.Magnitude() > 1e-15) {
    n.Normalize();
    if (s.face.Orientation() == TopAbs_REVERSED) n.Reverse();
  }
  out.normal = vec(n.XYZ());
  return out;
}

void contourUvBox(const Contour& c, double* umin, double* vmin, double* umax, double* vmax) {
  Bnd_Box2d box;
  for (TopExp_Explorer ex(c.wire, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    double f, l;
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, c.surface->face, f, l);
    if (!pc.IsNull()) BndLib_Add2dCurve::Add(pc, f, l, 0.0, box);
  }
  if (box.IsVoid()) {
    *umin = *vmin = *umax = *vmax = 0;
    return;
  }
  box.Get(*umin, *vmin, *umax, *vmax);
}

void edgePolyline(const EdgeItem& e, std::vector<Vec3>* points, std::vector<double>* params) {
  BRepAdaptor_Curve c(e.edge);
  GCPnts_TangentialDeflection d(c, 0.2, 0.01, 2);
  points->clear();
  params->clear();
  for (int i = 1; i <= d.NbPoints(); ++i) {
    points->push_back(vec(d.Value(i).XYZ()));
    params->push_back(d.Parameter(i));
  }
  if (e.edge.Orientation() == TopAbs_REVERSED) {
    std::reverse(points->begin(), points->end());
    std::reverse(params->begin(), params->end());
  }
}

}  // namespace vexhost
