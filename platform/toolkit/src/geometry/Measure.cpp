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
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>

#include "OcctVectors.h"

namespace vexhost {
namespace {

}  // namespace

MassProps massProperties(const PartGeometry& part) {
  MassProps m;
  double density = part.material ? part.material->density : 1.0;
  m.density = density;
  if (part.solid.IsNull()) return m;
  GProp_GProps vol, surf;
  BRepGProp::VolumeProperties(part.solid, vol);
  BRepGProp::SurfaceProperties(part.solid, surf);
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

bool outlineBox(const PartGeometry& part, Vec3* lo, Vec3* hi) {
  if (part.shape.IsNull()) return false;
  Bnd_Box box;
  BRepBndLib::AddOptimal(part.shape, box, false, false);
  if (box.IsVoid()) return false;
  box.SetGap(0.0);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  *lo = {x0, y0, z0};
  *hi = {x1, y1, z1};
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

CurvePoint evaluateEdge(const EdgeItem& e, double t) {
  BRepAdaptor_Curve c(e.edge);
  double a = c.FirstParameter(), b = c.LastParameter();
  if (e.edge.Orientation() == TopAbs_REVERSED) std::swap(a, b);
  gp_Pnt p;
  gp_Vec d1, d2;
  c.D2(a + (b - a) * t, p, d1, d2);
  double s = b - a;
  return {vec(p.XYZ()), vec((d1 * s).XYZ()), vec((d2 * s * s).XYZ())};
}

bool evaluateCurve(const CurveGeom& g, double t, CurvePoint* out) {
  auto lerp = [](const Vec3& a, const Vec3& b, double t) {
    return Vec3{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
  };
  *out = CurvePoint{};
  switch (g.entity) {
    case kCurvePoint:
      out->point = g.points[0];
      return true;
    case kCurveLine:
      out->point = lerp(g.points[0], g.points[1], t);
      for (int i = 0; i < 3; ++i) out->d1[i] = g.points[1][i] - g.points[0][i];
      return true;
    case kCurvePolygon: {
      double x = t * (g.points.size() - 1);
      size_t i = std::min(size_t(x), g.points.size() - 2);
      out->point = lerp(g.points[i], g.points[i + 1], x - i);
      for (int k = 0; k < 3; ++k)
        out->d1[k] = (g.points[i + 1][k] - g.points[i][k]) * (g.points.size() - 1);
      return true;
    }
    case kCurveArc:
    case kCurveEllipse:
    case kCurveSpline: {
      CurveGeom s;
      if (!curveToSpline(g, &s)) return false;
      int n = int(s.points.size());
      TColgp_Array1OfPnt poles(1, n);
      for (int i = 0; i < n; ++i)
        poles(i + 1) = gp_Pnt(s.points[i][0], s.points[i][1], s.points[i][2]);
      // Knots with multiplicities from the flat sequence.
      std::vector<double> k;
      std::vector<int> mult;
      for (double v : s.knots) {
        if (!k.empty() && std::fabs(v - k.back()) < 1e-12)
          ++mult.back();
        else {
          k.push_back(v);
          mult.push_back(1);
        }
      }
      TColStd_Array1OfReal knots(1, int(k.size()));
      TColStd_Array1OfInteger mults(1, int(k.size()));
      for (size_t i = 0; i < k.size(); ++i) {
        knots(int(i) + 1) = k[i];
        mults(int(i) + 1) = mult[i];
      }
      Handle(Geom_BSplineCurve) bs;
      if (s.weights.empty()) {
        bs = new Geom_BSplineCurve(poles, knots, mults, s.degree);
      } else {
        TColStd_Array1OfReal w(1, n);
        for (int i = 0; i < n; ++i) w(i + 1) = s.weights[i];
        bs = new Geom_BSplineCurve(poles, w, knots, mults, s.degree);
      }
      double a = bs->FirstParameter(), b = bs->LastParameter();
      gp_Pnt p;
      gp_Vec d1, d2;
      bs->D2(a + (b - a) * t, p, d1, d2);
      out->point = vec(p.XYZ());
      out->d1 = vec((d1 * (b - a)).XYZ());
      out->d2 = vec((d2 * (b - a) * (b - a)).XYZ());
      return true;
    }
    default:
      return false;
  }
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
