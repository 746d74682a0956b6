// The generated B-spline part of the STEP benchmarks: a lofted body with filleted edges and
// filleted bosses, built and written by Open CASCADE.
#include "bspline_part.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <gp_Ax2.hxx>
#include <vector>

namespace vexbench {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Millimetres: the body's sections (height and mean radius, tapering upwards).
constexpr int kSections = 4;
constexpr double kHeights[kSections] = {0, 12, 24, 32};
constexpr double kRadii[kSections] = {50, 48, 45, 40};
constexpr double kTop = 32, kBossHeight = 4, kStretch = 1.3;

// One section: a closed polygon of `sides` corners whose radius alternates (a fluted outline)
// and waves along the perimeter, so that the loft's sides meet at real angles.
TopoDS_Wire section(int k, int sides) {
  BRepBuilderAPI_MakePolygon polygon;
  for (int i = 0; i < sides; ++i) {
    double t = 2 * kPi * i / sides;
    double r = kRadii[k] * (i % 2 ? 0.94 : 1.0) * (1 + 0.04 * std::sin(3 * t + k));
    polygon.Add(gp_Pnt(kStretch * r * std::cos(t), r * std::sin(t), kHeights[k]));
  }
  polygon.Close();
  return polygon.Wire();
}

bool isCapEdge(const TopoDS_Edge& e, double z) {
  TopoDS_Vertex a, b;
  TopExp::Vertices(e, a, b);
  return !a.IsNull() && !b.IsNull() && std::abs(BRep_Tool::Pnt(a).Z() - z) < 1e-6 &&
         std::abs(BRep_Tool::Pnt(b).Z() - z) < 1e-6;
}

// Fillets the edges `pick` chooses at radius r; false when the kernel cannot.
template <class Pick>
bool fillet(TopoDS_Shape* shape, double r, Pick pick) {
  BRepFilletAPI_MakeFillet f(*shape);
  int n = 0;
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(*shape, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i)
    if (pick(TopoDS::Edge(edges(i)))) {
      f.Add(r, TopoDS::Edge(edges(i)));
      ++n;
    }
  if (n == 0) return true;
  f.Build();
  if (!f.IsDone()) return false;
  *shape = f.Shape();
  return true;
}

std::string kindOf(const TopoDS_Face& face) {
  switch (BRepAdaptor_Surface(face, false).GetType()) {
    case GeomAbs_Plane:
      return "plane";
    case GeomAbs_Cylinder:
      return "cylinder";
    case GeomAbs_Cone:
      return "cone";
    case GeomAbs_Sphere:
      return "sphere";
    case GeomAbs_Torus:
      return "torus";
    case GeomAbs_BSplineSurface:
      return "bspline";
    case GeomAbs_BezierSurface:
      return "bezier";
    default:
      return "other";
  }
}

bool build(int faces, TopoDS_Shape* out, std::string* error) {
  // About 4 faces per side of the body and 4 per boss; the bosses take two fifths.
  int grid = std::max(2, int(std::lround(std::sqrt(0.4 * faces / 4))));
  int sides = std::max(8, int(std::lround((faces - 2 - 4.0 * grid * grid) / 4)) / 2 * 2);
  BRepOffsetAPI_ThruSections loft(true, false);
  for (int k = 0; k < kSections; ++k) loft.AddWire(section(k, sides));
  loft.Build();
  if (!loft.IsDone()) {
    *error = "the loft failed";
    return false;
  }
  TopoDS_Shape body = loft.Shape();
  double side = 2 * kPi * kRadii[0] * kStretch / sides;
  // Blends along the flutes, then round the top rim.
  if (!fillet(&body, 0.15 * side,
              [](const TopoDS_Edge& e) { return !isCapEdge(e, 0) && !isCapEdge(e, kTop); })) {
    *error = "the fillets of the sides failed";
    return false;
  }
  if (!fillet(&body, 0.1 * side, [](const TopoDS_Edge& e) { return isCapEdge(e, kTop); })) {
    *error = "the fillet of the rim failed";
    return false;
  }
  // A grid of bosses on the top, well inside the rim.
  double a = 0.9 * kStretch * kRadii[kSections - 1], b = 0.9 * kRadii[kSections - 1];
  double pitchX = 1.2 * a / grid, pitchY = 1.2 * b / grid;
  double radius = 0.3 * std::min(pitchX, pitchY);
  TopTools_ListOfShape arguments, tools;
  arguments.Append(body);
  for (int i = 0; i < grid; ++i)
    for (int j = 0; j < grid; ++j) {
      gp_Pnt at(-0.6 * a + pitchX * (i + 0.5), -0.6 * b + pitchY * (j + 0.5), kTop - 1);
      tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(at, gp::DZ()), radius, kBossHeight + 1).Shape());
    }
  BRepAlgoAPI_Fuse fuse;
  fuse.SetArguments(arguments);
  fuse.SetTools(tools);
  fuse.Build();
  if (!fuse.IsDone() || fuse.HasErrors()) {
    *error = "the bosses could not be fused";
    return false;
  }
  body = fuse.Shape();
  auto circleAt = [](double z) {
    return [z](const TopoDS_Edge& e) {
      return BRepAdaptor_Curve(e).GetType() == GeomAbs_Circle && isCapEdge(e, z);
    };
  };
  if (!fillet(&body, 0.3 * radius, circleAt(kTop))) {
    *error = "the fillets at the feet of the bosses failed";
    return false;
  }
  if (!fillet(&body, 0.2 * radius, circleAt(kTop + kBossHeight))) {
    *error = "the fillets on top of the bosses failed";
    return false;
  }
  if (!BRepCheck_Analyzer(body).IsValid()) {
    *error = "the kernel made an invalid solid";
    return false;
  }
  *out = body;
  return true;
}

}  // namespace

bool writeBsplinePart(int faces, const std::filesystem::path& file, BsplinePartFigures* figures,
                      std::string* error) {
  TopoDS_Shape body;
  try {
    if (!build(std::max(faces, 60), &body, error)) return false;
  } catch (const Standard_Failure& e) {
    *error = std::string("the kernel failed: ") + e.GetMessageString();
    return false;
  }
  *figures = {};
  for (TopExp_Explorer ex(body, TopAbs_FACE); ex.More(); ex.Next()) {
    ++figures->faces;
    ++figures->facesByKind[kindOf(TopoDS::Face(ex.Current()))];
  }
  // The translator's statistics would mix with what the caller prints.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPControl_Writer writer;
  if (writer.Transfer(body, STEPControl_AsIs) != IFSelect_RetDone ||
      writer.Write(file.c_str()) != IFSelect_RetDone) {
    *error = "the STEP file could not be written";
    return false;
  }
  return true;
}

}  // namespace vexbench
