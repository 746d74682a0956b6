// Primitives and curves of model files.
#include "FileShapes.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <cmath>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>
#include <map>

namespace vexhost {

TopoDS_Shape readPrimitive(const json& v, const Ptr& at) {
  // A primitive is an object with exactly one key, which names the kind. That key's value holds
  // the kind's parameters, and the keys allowed for each kind are those listed in kKeys.
  if (!v.is_object() || v.size() != 1)
    fail(at, "one primitive (box, cylinder, cone, sphere, torus, extrude) is needed here");
  const std::string kind = v.begin().key();
  const json& p = v.begin().value();
  Ptr in = at / kind;
  // Besides listing each kind's allowed parameters, this map is the list of known kinds. A kind
  // absent from it fails before any parameter is read.
  static const std::map<std::string, std::vector<const char*>> kKeys = {
      {"box", {"corner", "size"}},
      {"cylinder", {"base", "axis", "radius", "height"}},
      {"cone", {"base", "axis", "radius1", "radius2", "height"}},
      {"sphere", {"centre", "radius"}},
      {"torus", {"centre", "axis", "major", "minor"}},
      {"extrude", {"origin", "normal", "x_direction", "profile", "depth"}}};
  auto keys = kKeys.find(kind);
  if (keys == kKeys.end()) fail(at, "an unknown primitive \"" + kind + "\"");
  allowOnly(p, in, keys->second);
  if (kind == "box") {
    // The corner defaults to the origin, but the size must be given. Each of the three extents is
    // checked separately so that a failure points at its own index under "size".
    Vec3 c = vec3(p, in, "corner", Vec3{0, 0, 0});
    Vec3 s = vec3(p, in, "size");
    for (int i = 0; i < 3; ++i) checkKernelSize(s[i], in / "size" / i);
    return BRepPrimAPI_MakeBox(pnt(c), s[0], s[1], s[2]).Shape();
  }
  if (kind == "cylinder") {
    // The axis defaults to +Z. The base has no default and must be given.
    gp_Ax2 ax(pnt(vec3(p, in, "base")), dir(direction(p, in, "axis", Vec3{0, 0, 1})));
    return BRepPrimAPI_MakeCylinder(ax, kernelSize(p, in, "radius"), kernelSize(p, in, "height"))
        .Shape();
  }
  if (kind == "cone") {
    gp_Ax2 ax(pnt(vec3(p, in, "base")), dir(direction(p, in, "axis", Vec3{0, 0, 1})));
    // A zero radius makes a pointed cone and skips the size check for that end. For example,
    // radius1 5 with radius2 0 is accepted, while 5 and 5 is rejected as a cylinder.
    double r1 = number(p, in, "radius1"), r2 = number(p, in, "radius2");
    if (r1 != 0) checkKernelSize(r1, in / "radius1");
    if (r2 != 0) checkKernelSize(r2, in / "radius2");
    if (r1 == r2) fail(in / "radius2", "a cone with equal radii (use a cylinder)");
    return BRepPrimAPI_MakeCone(ax, r1, r2, kernelSize(p, in, "height")).Shape();
  }
  if (kind == "sphere") {
    return BRepPrimAPI_MakeSphere(pnt(vec3(p, in, "centre")), kernelSize(p, in, "radius")).Shape();
  }
  if (kind == "torus") {
    gp_Ax2 ax(pnt(vec3(p, in, "centre")), dir(direction(p, in, "axis", Vec3{0, 0, 1})));
    double major = kernelSize(p, in, "major"), minor = kernelSize(p, in, "minor");
    // The minor radius must be strictly below the major one: major 10 with minor 10 fails.
    if (minor >= major) fail(in / "minor", "a minor radius not below the major radius");
    return BRepPrimAPI_MakeTorus(ax, major, minor).Shape();
  }
  if (kind == "extrude") {
    Vec3 o = vec3(p, in, "origin", Vec3{0, 0, 0});
    Vec3 n = direction(p, in, "normal", Vec3{0, 0, 1});
    Vec3 x = direction(p, in, "x_direction", Vec3{1, 0, 0});
    // The sketch frame has the origin, the normal as its Z axis and x_direction as its X axis. The
    // right-angle test allows a dot product of the unit directions up to 1e-9.
    gp_Ax3 frame(pnt(o), dir(n), dir(x));
    if (std::fabs(gp_Dir(dir(n)).Dot(dir(x))) > 1e-9)
      fail(in / "x_direction", "not at right angles to the normal");
    const json& pts = member(p, in, "profile");
    if (!pts.is_array() || pts.size() < 3)
      fail(in / "profile", "a profile of at least three points is needed");
    BRepBuilderAPI_MakePolygon poly;
    for (size_t i = 0; i < pts.size(); ++i) {
      const json& q = pts[i];
      Ptr qa = in / "profile" / i;
      if (!q.is_array() || q.size() != 2) fail(qa, "two numbers are needed here");
      // Profile points are 2D coordinates in the sketch plane. SetTransformation(frame) maps
      // global coordinates into the frame, so its inverse maps (u, v, 0) to o + u·x + v·(n×x). The
      // lambda rebuilds this transformation for every point.
      gp_Pnt pt = gp_Pnt(number(q[0], qa / 0), number(q[1], qa / 1), 0).Transformed([&] {
        gp_Trsf t;
        t.SetTransformation(frame);
        return t.Inverted();
      }());
      poly.Add(pt);
    }
    // Closing the polygon joins the last point back to the first, so the profile need not repeat
    // its first point.
    poly.Close();
    if (!poly.IsDone()) fail(in / "profile", "a profile that is no polygon");
    // The `true` argument asks for a planar face only. The points all lie in the sketch plane, so
    // a face that still fails points to a degenerate profile.
    BRepBuilderAPI_MakeFace face(poly.Wire(), true);
    if (!face.IsDone()) fail(in / "profile", "a profile that bounds no face");
    double depth = kernelSize(p, in, "depth");
    // The solid is swept along the normal by `depth`, from the sketch plane to one side.
    return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(dir(n)) * depth).Shape();
  }
  fail(at, "an unknown primitive \"" + kind + "\"");
}

namespace {

// A spline's degree, poles, knots (clamped and uniform when not given) and weights.
void readSpline(const json& c, const Ptr& in, CurveGeom* g) {
  g->entity = kCurveSpline;
  // The degree defaults to 3 and must lie in 1..25. There must be at least degree + 1 poles.
  g->degree = integer(c, in, "degree", 3);
  if (g->degree < 1 || g->degree > 25) fail(in / "degree", "a degree outside 1..25");
  const json& pts = member(c, in, "poles");
  if (!pts.is_array() || int(pts.size()) < g->degree + 1)
    fail(in / "poles", "too few poles for the degree");
  for (size_t i = 0; i < pts.size(); ++i) g->points.push_back(vec3(pts[i], in / "poles" / i));
  int n = int(g->points.size());
  if (c.contains("knots")) {
    const json& ks = c["knots"];
    // Knots are given in flat form, each repeated for its multiplicity, so their count is poles +
    // degree + 1 and they must not decrease.
    if (!ks.is_array() || int(ks.size()) != n + g->degree + 1)
      fail(in / "knots", "the knot count is not the pole count plus the degree plus one");
    for (size_t i = 0; i < ks.size(); ++i) {
      g->knots.push_back(number(ks[i], in / "knots" / i));
      if (i > 0 && g->knots[i] < g->knots[i - 1]) fail(in / "knots" / i, "knots that decrease");
    }
  } else {  // clamped and uniform
    // The inner knots are spread evenly between clamped ends. For example, 5 poles of degree 3
    // give inner = 1 and knots 0,0,0,0,0.5,1,1,1,1, which is 9 = 5 + 3 + 1.
    int inner = n - g->degree - 1;
    for (int i = 0; i <= g->degree; ++i) g->knots.push_back(0);
    for (int i = 1; i <= inner; ++i) g->knots.push_back(double(i) / (inner + 1));
    for (int i = 0; i <= g->degree; ++i) g->knots.push_back(1);
  }
  // Weights are optional. When they are absent the weights stay empty. When given, there must be
  // one per pole and each must be above zero.
  if (c.contains("weights")) {
    const json& ws = c["weights"];
    if (!ws.is_array() || int(ws.size()) != n)
      fail(in / "weights", "one weight per pole is needed");
    for (size_t i = 0; i < ws.size(); ++i) {
      double w = number(ws[i], in / "weights" / i);
      if (w <= 0) fail(in / "weights" / i, "a weight that is not positive");
      g->weights.push_back(w);
    }
  }
  // The spline's parameter range runs from its first knot to its last, for example 0..1 for
  // generated knots.
  g->start = g->knots.front();
  g->end = g->knots.back();
}

}  // namespace

CurveGeom readCurve(const json& v, const Ptr& at) {
  if (!v.is_object()) fail(at, "a curve is needed here");
  // The kind is the last entry of `kinds` that appears as a key. An object holding both "line" and
  // "arc" is therefore read as an arc.
  static const char* kinds[] = {"point", "line", "arc", "circle", "ellipse", "spline", "polygon"};
  const char* kind = nullptr;
  for (const char* k : kinds)
    if (v.contains(k)) kind = k;
  if (!kind)
    fail(at, "a curve (point, line, arc, circle, ellipse, spline, polygon) is needed here");
  const json& c = v[kind];
  Ptr in = at / kind;
  CurveGeom g;
  std::string k = kind;
  static const std::map<std::string, std::vector<const char*>> kKeys = {
      {"point", {"at"}},
      {"line", {"from", "to"}},
      {"arc", {"centre", "normal", "x_direction", "radius", "start_angle", "end_angle"}},
      {"circle", {"centre", "normal", "x_direction", "radius"}},
      {"ellipse",
       {"centre", "normal", "x_direction", "radius1", "radius2", "start_angle", "end_angle"}},
      {"spline", {"degree", "poles", "knots", "weights"}},
      {"polygon", {"points"}}};
  allowOnly(c, in, kKeys.at(k));
  // The centre must be given, the normal defaults to +Z and x_direction to +X. The Y direction is
  // n × x, which makes a right-handed frame.
  auto frame = [&] {
    g.centre = vec3(c, in, "centre");
    g.normal = direction(c, in, "normal", Vec3{0, 0, 1});
    g.xdir = direction(c, in, "x_direction", Vec3{1, 0, 0});
    gp_Dir n = dir(g.normal), x = dir(g.xdir);
    if (std::fabs(n.Dot(x)) > 1e-9) fail(in / "x_direction", "not at right angles to the normal");
    gp_Dir y = n.Crossed(x);
    g.ydir = vec(y);
  };
  auto angles = [&] {
    // Angles are given in degrees and stored in radians. The defaults of 0 and 360 give a full
    // turn, and an end of 30 after a start of 90 is rejected.
    g.start = number(c, in, "start_angle", 0.0) * M_PI / 180;
    g.end = number(c, in, "end_angle", 360.0) * M_PI / 180;
    if (g.end <= g.start) fail(in / "end_angle", "an end angle not above the start angle");
  };
  if (k == "point") {
    g.entity = kCurvePoint;
    g.points = {vec3(c, in, "at")};
  } else if (k == "line") {
    g.entity = kCurveLine;
    g.points = {vec3(c, in, "from"), vec3(c, in, "to")};
    // Only endpoints that are exactly equal are rejected. Two points that are merely very close
    // still make a line.
    if (g.points[0] == g.points[1]) fail(in / "to", "a line of length zero");
  } else if (k == "arc" || k == "circle") {
    // A circle is stored as an arc of kCurveArc spanning 0 to 2π; only an "arc" reads its angles.
    g.entity = kCurveArc;
    frame();
    g.radius = positive(c, in, "radius");
    if (k == "arc") {
      angles();
    } else {
      g.start = 0;
      g.end = 2 * M_PI;
    }
  } else if (k == "ellipse") {
    g.entity = kCurveEllipse;
    frame();
    g.radius = positive(c, in, "radius1");
    g.radius2 = positive(c, in, "radius2");
    // radius1 is kept as the larger radius: radius2 may equal it but must not exceed it.
    if (g.radius2 > g.radius) fail(in / "radius2", "a second radius above the first");
    angles();
  } else if (k == "polygon") {
    g.entity = kCurvePolygon;
    const json& pts = member(c, in, "points");
    // A polygon keeps its points as given. It is not closed here, so two points make one segment.
    if (!pts.is_array() || pts.size() < 2) fail(in / "points", "at least two points are needed");
    for (size_t i = 0; i < pts.size(); ++i) g.points.push_back(vec3(pts[i], in / "points" / i));
  } else {
    readSpline(c, in, &g);
  }
  return g;
}

}  // namespace vexhost
