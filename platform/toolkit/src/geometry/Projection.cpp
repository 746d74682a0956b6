// Hidden-line projection with HLRBRep_Algo: the shape's regular edges (seams, tangent edges)
// marked so that only sharp edges and outlines are drawn, then each visible or hidden edge of
// the result read back as an exact 2D curve with its box.
#include "Projection.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include "OcctVectors.h"
#include "PlainCurves.h"

namespace vexhost {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double angleOf(const gp_Pnt& p, const gp_Pnt& centre) {
  double a = std::atan2(p.Y() - centre.Y(), p.X() - centre.X());
  return a < 0 ? a + kTwoPi : a;
}

// The curve of a result edge, or false for a degenerate one.
bool readCurve(const TopoDS_Edge& edge, bool hidden, ProjectedCurve* out) {
  BRepAdaptor_Curve c(edge);
  double first = c.FirstParameter(), last = c.LastParameter();
  if (!(last > first)) return false;
  out->hidden = hidden;
  switch (c.GetType()) {
    case GeomAbs_Line: {
      gp_Pnt a = c.Value(first), b = c.Value(last);
      out->kind = ProjectedCurve::Kind::Line;
      out->start = {a.X(), a.Y()};
      out->end = {b.X(), b.Y()};
      return a.Distance(b) > 0;
    }
    case GeomAbs_Circle: {
      gp_Circ circle = c.Circle();
      gp_Pnt centre = circle.Location();
      out->kind = ProjectedCurve::Kind::Arc;
      out->centre = {centre.X(), centre.Y()};
      out->radius = circle.Radius();
      out->full = std::fabs(last - first - kTwoPi) < 1e-9;
      double a = angleOf(c.Value(first), centre), b = angleOf(c.Value(last), centre);
      // A circle turning clockwise in the view is the same arc run the other way.
      if (circle.Axis().Direction().Z() < 0) std::swap(a, b);
      out->angle1 = out->full ? 0 : a;
      out->angle2 = out->full ? kTwoPi : b;
      return true;
    }
    case GeomAbs_Ellipse: {
      gp_Elips e = c.Ellipse();
      gp_Dir major = e.XAxis().Direction();
      out->kind = ProjectedCurve::Kind::Ellipse;
      out->centre = {e.Location().X(), e.Location().Y()};
      out->majorAxis = {major.X() * e.MajorRadius(), major.Y() * e.MajorRadius()};
      out->ratio = e.MinorRadius() / e.MajorRadius();
      out->full = std::fabs(last - first - kTwoPi) < 1e-9;
      // Parameters of an ellipse turning clockwise run against the counter-clockwise ones.
      double a = e.Axis().Direction().Z() < 0 ? -last : first;
      a = std::fmod(a, kTwoPi);
      if (a < 0) a += kTwoPi;
      out->angle1 = out->full ? 0 : a;
      out->angle2 = out->full ? kTwoPi : a + (last - first);
      return true;
    }
    default: {
      double f = 0, l = 0;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f, l);
      if (curve.IsNull()) return false;
      Handle(Geom_BSplineCurve) spline =
          GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, f, l));
      if (spline.IsNull()) return false;
      if (readPlainCurve(*spline, spline->FirstParameter(), spline->LastParameter(), out))
        return true;
      out->kind = ProjectedCurve::Kind::Spline;
      out->degree = spline->Degree();
      bool rational = spline->IsRational();
      for (int i = 1; i <= spline->NbPoles(); ++i) {
        gp_Pnt p = spline->Pole(i);
        out->poles.push_back({p.X(), p.Y()});
        if (rational) out->weights.push_back(spline->Weight(i));
      }
      for (int i = 1; i <= spline->NbKnots(); ++i)
        for (int m = 0; m < spline->Multiplicity(i); ++m) out->knots.push_back(spline->Knot(i));
      return true;
    }
  }
}

void grow(Projection* out, double x, double y) {
  out->lo = {std::min(out->lo[0], x), std::min(out->lo[1], y)};
  out->hi = {std::max(out->hi[0], x), std::max(out->hi[1], y)};
}

// Whether angle a lies on the counter-clockwise run from a1 to a2.
bool within(double a, double a1, double a2) {
  double from = std::fmod(a - a1, kTwoPi);
  if (from < 0) from += kTwoPi;
  return from <= a2 - a1 + 1e-12;
}

// Grows the projection's box by the curve exactly: its ends and the extremes it passes.
void growBox(const ProjectedCurve& c, Projection* out) {
  using Kind = ProjectedCurve::Kind;
  if (c.kind == Kind::Line) {
    grow(out, c.start[0], c.start[1]);
    grow(out, c.end[0], c.end[1]);
    return;
  }
  if (c.kind == Kind::Spline) {
    // A curve lies in the hull of its poles; the hull's box is the curve's at its ends and
    // only a little more elsewhere, which drawings never meet at a view's edge.
    for (const Vec2& p : c.poles) grow(out, p[0], p[1]);
    return;
  }
  // centre + a cos t + b sin t, t counter-clockwise.
  Vec2 a{c.radius, 0}, b{0, c.radius};
  if (c.kind == Kind::Ellipse) {
    a = c.majorAxis;
    b = {-c.majorAxis[1] * c.ratio, c.majorAxis[0] * c.ratio};
  }
  auto at = [&](double t) {
    grow(out, c.centre[0] + a[0] * std::cos(t) + b[0] * std::sin(t),
         c.centre[1] + a[1] * std::cos(t) + b[1] * std::sin(t));
  };
  at(c.angle1);
  at(c.angle2);
  for (double t0 : {std::atan2(b[0], a[0]), std::atan2(b[1], a[1])})
    for (double t : {t0, t0 + kTwoPi / 2})
      if (c.full || within(t, c.angle1, c.angle2)) at(t);
}

void addEdges(const TopoDS_Shape& compound, bool hidden, Projection* out) {
  if (compound.IsNull()) return;
  BRepLib::BuildCurves3d(compound);
  for (TopExp_Explorer ex(compound, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
    ProjectedCurve curve;
    if (!readCurve(edge, hidden, &curve)) continue;
    growBox(curve, out);
    out->curves.push_back(std::move(curve));
  }
}

TopoDS_Shape applyCut(const TopoDS_Shape& shape, const ViewFrame& frame, const ProjectionCut& cut) {
  TopoDS_Shape result = shape;
  Bnd_Box whole;
  BRepBndLib::Add(shape, whole);
  double reach = whole.IsVoid() ? 1.0 : 2.0 * std::sqrt(whole.SquareExtent()) + 1.0;
  if (cut.section) {
    const auto& [origin, normal] = *cut.section;
    gp_Pln plane(pnt(origin), dir(normal));
    TopoDS_Face face = BRepBuilderAPI_MakeFace(plane, -reach, reach, -reach, reach);
    gp_Pnt front = pnt(origin).Translated(gp_Vec(dir(normal)) * reach * 0.5);
    TopoDS_Shape away = BRepPrimAPI_MakeHalfSpace(face, front).Solid();
    result = BRepAlgoAPI_Cut(result, away).Shape();
  }
  if (cut.area) {
    const auto& [lo, hi] = *cut.area;
    gp_Pnt corner = gp_Pnt(0, 0, 0).Translated(
        gp_Vec(dir(frame.x)) * lo[0] + gp_Vec(dir(frame.y)) * lo[1] - gp_Vec(dir(frame.z)) * reach);
    gp_Ax2 boxAxes(corner, dir(frame.z), dir(frame.x));
    TopoDS_Shape keep =
        BRepPrimAPI_MakeBox(boxAxes, hi[0] - lo[0], hi[1] - lo[1], 2 * reach).Shape();
    result = BRepAlgoAPI_Common(result, keep).Shape();
  }
  return result;
}

}  // namespace

bool projectShape(const TopoDS_Shape& shape, const ViewFrame& frame, const ProjectionCut& cut,
                  Projection* out, std::string* fault) {
  *out = Projection{};
  out->lo = {1, 1};
  out->hi = {-1, -1};
  if (shape.IsNull()) return true;
  try {
    TopoDS_Shape subject = (cut.section || cut.area) ? applyCut(shape, frame, cut) : shape;
    // Seams and edges between tangent faces are regular: the algorithm then files them apart
    // from the sharp edges, and they are not drawn.
    BRepLib::EncodeRegularity(subject);
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(subject);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), dir(frame.z), dir(frame.x))));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape result(algo);
    out->lo = {1e300, 1e300};
    out->hi = {-1e300, -1e300};
    addEdges(result.VCompound(), false, out);
    addEdges(result.OutLineVCompound(), false, out);
    addEdges(result.HCompound(), true, out);
    addEdges(result.OutLineHCompound(), true, out);
    if (out->curves.empty()) {
      out->lo = {1, 1};
      out->hi = {-1, -1};
    }
  } catch (const Standard_Failure& f) {
    *fault = std::string("the hidden-line removal failed: ") +
             (f.GetMessageString() && *f.GetMessageString() ? f.GetMessageString()
                                                            : f.DynamicType()->Name());
    return false;
  }
  return true;
}

}  // namespace vexhost
