// Drilled plates: a planar face with many holes is covered once around open holes, every node
// on its edges is in a triangle and is the node the hole's wall has there; the faces below the
// count of holes, and every face that is not such a plane, keep BRepMesh's own triangles; faces
// meshed side by side get the triangles of one thread.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ModelFile.h"
#include "ShapeMesher.h"
#include "vex_test_support.h"

namespace vexhost {
namespace {

// Millimetres: holes of 5 on a pitch of 10 in a plate 5 thick, as the drilled plate benchmark.
constexpr double kPitch = 10, kRadius = 2.5, kThickness = 5;
constexpr double kChord = 0.05, kAngle = 0.5;

struct DrilledPlate {
  const char* name;
  int holesPerSide;
  double depth;  // 0: through
};

void PrintTo(const DrilledPlate& plate, std::ostream* os) {
  *os << plate.name;
}

std::unique_ptr<PartGeometry> loadPlate(const DrilledPlate& plate) {
  int n = plate.holesPerSide;
  std::string model = R"({"features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [)" +
                      std::to_string(kPitch * n) + ", " + std::to_string(kPitch * n) + ", " +
                      std::to_string(kThickness) + "]}}}";
  std::string depth = plate.depth > 0 ? std::to_string(plate.depth) : "\"through\"";
  int id = 2;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c, ++id)
      model += R"(, {"id": )" + std::to_string(id) + R"(, "type": "hole", "hole": {"point": [)" +
               std::to_string(kPitch * c + kPitch / 2) + ", " +
               std::to_string(kPitch * r + kPitch / 2) + ", " + std::to_string(kThickness) +
               "], \"diameter\": " + std::to_string(2 * kRadius) + ", \"depth\": " + depth + "}}";
  model += "]}";
  auto dir = vextest::makeDir("holed_plane");
  vextest::writeFile(dir / "plate.prt", model);
  LoadError error;
  auto part = loadPartFile((dir / "plate.prt").string(), &error);
  EXPECT_TRUE(part) << error.text();
  return part;
}

std::vector<TopoDS_Face> facesOf(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Face> faces;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
    faces.push_back(TopoDS::Face(f.Current()));
  return faces;
}

int holesIn(const TopoDS_Face& face) {
  int wires = 0;
  for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) ++wires;
  return wires - 1;
}

bool isHoledPlane(const TopoDS_Face& face) {
  return BRepAdaptor_Surface(face, false).GetType() == GeomAbs_Plane && holesIn(face) > 0;
}

// A face's triangulation copied out, to set one meshing beside another.
struct FaceTriangles {
  std::vector<std::array<double, 3>> nodes;
  std::vector<std::array<int, 3>> triangles;
  bool operator==(const FaceTriangles& o) const {
    return nodes == o.nodes && triangles == o.triangles;
  }
};

FaceTriangles trianglesOf(const TopoDS_Face& face) {
  FaceTriangles out;
  TopLoc_Location loc;
  Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
  if (tri.IsNull()) return out;
  for (int i = 1; i <= tri->NbNodes(); ++i) {
    gp_Pnt p = tri->Node(i);
    out.nodes.push_back({p.X(), p.Y(), p.Z()});
  }
  for (int k = 1; k <= tri->NbTriangles(); ++k) {
    int a, b, c;
    tri->Triangle(k).Get(a, b, c);
    out.triangles.push_back({a, b, c});
  }
  return out;
}

// The plate of the row, loaded as the host loads it, without a mesh.
// Every face's triangles as they stand, then the shape's triangulations removed.
std::vector<FaceTriangles> takeTriangles(const TopoDS_Shape& shape) {
  std::vector<FaceTriangles> out;
  for (const TopoDS_Face& face : facesOf(shape)) out.push_back(trianglesOf(face));
  BRepTools::Clean(shape);
  return out;
}

class HoledPlaneMesh : public testing::TestWithParam<DrilledPlate> {
 protected:
  void SetUp() override {
    part_ = loadPlate(GetParam());
    ASSERT_TRUE(part_);
    BRepTools::Clean(part_->shape);
  }
  std::unique_ptr<PartGeometry> part_;
};

TEST_P(HoledPlaneMesh, PlanarFacesCoverThePlateOnceAroundOpenHolesAndMeetTheWalls) {
  const DrilledPlate& plate = GetParam();
  const TopoDS_Shape& shape = part_->shape;
  ASSERT_TRUE(meshShape(shape, kChord, kAngle, false));
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
  const int n = plate.holesPerSide;
  const double side = kPitch * n;
  int planes = 0;
  for (const TopoDS_Face& face : facesOf(shape)) {
    if (!isHoledPlane(face)) continue;
    ++planes;
    EXPECT_EQ(holesIn(face), n * n);
    TopLoc_Location loc;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    ASSERT_FALSE(tri.IsNull());
    std::vector<bool> inTriangle(tri->NbNodes() + 1, false);
    double area = 0;
    for (int k = 1; k <= tri->NbTriangles(); ++k) {
      int a, b, c;
      tri->Triangle(k).Get(a, b, c);
      inTriangle[a] = inTriangle[b] = inTriangle[c] = true;
      // Counter-clockwise in the face's parameters, as BRepMesh lays them: none folded over.
      gp_XY ab = tri->UVNode(b).XY() - tri->UVNode(a).XY();
      gp_XY ac = tri->UVNode(c).XY() - tri->UVNode(a).XY();
      EXPECT_GT(ab.Crossed(ac), 0) << "triangle " << k;
      gp_Pnt pa = tri->Node(a), pb = tri->Node(b), pc = tri->Node(c);
      area += gp_Vec(pa, pb).Crossed(gp_Vec(pa, pc)).Magnitude() / 2;
      // No triangle over a hole: its centre keeps out of the nearest hole's circle.
      double x = (pa.X() + pb.X() + pc.X()) / 3, y = (pa.Y() + pb.Y() + pc.Y()) / 3;
      double cx = kPitch * std::floor(x / kPitch) + kPitch / 2;
      double cy = kPitch * std::floor(y / kPitch) + kPitch / 2;
      EXPECT_GE(std::hypot(x - cx, y - cy), kRadius - kChord) << "triangle " << k;
      for (const gp_Pnt& p : {pa, pb, pc}) EXPECT_NEAR(p.Z(), tri->Node(1).Z(), 1e-9);
    }
    for (int i = 1; i <= tri->NbNodes(); ++i) EXPECT_TRUE(inTriangle[i]) << "node " << i;
    // The plate less its holes' polygons, which lie within the chord inside each circle.
    const double exact = side * side - n * n * M_PI * kRadius * kRadius;
    EXPECT_NEAR(area, exact, n * n * 2 * M_PI * kRadius * kChord);
    EXPECT_LE(std::abs(area - exact), exact * 1e-2);
    // Each edge's nodes are the other face's nodes along it, in order: no crack.
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      Handle(Poly_PolygonOnTriangulation) here = BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
      ASSERT_FALSE(here.IsNull());
      for (TopoDS_Shape other : facesOfEdge.FindFromKey(edge)) {
        if (other.IsSame(face)) continue;
        TopLoc_Location otherLoc;
        Handle(Poly_Triangulation) wall = BRep_Tool::Triangulation(TopoDS::Face(other), otherLoc);
        ASSERT_FALSE(wall.IsNull());
        Handle(Poly_PolygonOnTriangulation) there =
            BRep_Tool::PolygonOnTriangulation(edge, wall, otherLoc);
        ASSERT_FALSE(there.IsNull());
        ASSERT_EQ(here->NbNodes(), there->NbNodes());
        for (int i = 1; i <= here->NbNodes(); ++i) {
          EXPECT_TRUE(inTriangle[here->Node(i)]);
          EXPECT_LT(tri->Node(here->Node(i)).Distance(wall->Node(there->Node(i))), 1e-9);
        }
      }
    }
  }
  EXPECT_EQ(planes, plate.depth > 0 ? 1 : 2);
}

TEST_P(HoledPlaneMesh, OtherFacesKeepBRepMeshsOwnTriangles) {
  const DrilledPlate& plate = GetParam();
  const TopoDS_Shape& shape = part_->shape;
  BRepMesh_IncrementalMesh own(shape, kChord, false, kAngle, false);
  ASSERT_TRUE(own.IsDone());
  std::vector<FaceTriangles> before = takeTriangles(shape);
  ASSERT_TRUE(meshShape(shape, kChord, kAngle, false));
  std::vector<TopoDS_Face> faces = facesOf(shape);
  ASSERT_EQ(faces.size(), before.size());
  int kept = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    FaceTriangles after = trianglesOf(faces[i]);
    ASSERT_FALSE(after.triangles.empty()) << "face " << i;
    if (isHoledPlane(faces[i]) && holesIn(faces[i]) >= kInnerWiresForOwnPlaneMesh) {
      EXPECT_FALSE(after == before[i]) << "face " << i << " was left to BRepMesh";
      continue;
    }
    EXPECT_TRUE(after == before[i]) << "face " << i;
    ++kept;
  }
  EXPECT_GT(kept, plate.holesPerSide * plate.holesPerSide);
}

// Faces meshed side by side, the planes with many holes among them, get the triangles one
// thread gives.
TEST_P(HoledPlaneMesh, FacesSideBySideGetTheTrianglesOfOneThread) {
  const TopoDS_Shape& shape = part_->shape;
  ASSERT_TRUE(meshShape(shape, kChord, kAngle, false));
  std::vector<FaceTriangles> serial = takeTriangles(shape);
  ASSERT_TRUE(meshShape(shape, kChord, kAngle, true));
  std::vector<FaceTriangles> sideBySide = takeTriangles(shape);
  ASSERT_EQ(sideBySide.size(), serial.size());
  for (size_t i = 0; i < serial.size(); ++i) {
    EXPECT_FALSE(serial[i].triangles.empty()) << "face " << i;
    EXPECT_TRUE(sideBySide[i] == serial[i]) << "face " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(DrilledPlates, HoledPlaneMesh,
                         testing::Values(DrilledPlate{"FewThroughHoles", 6, 0},
                                         DrilledPlate{"ManyThroughHoles", 9, 0},
                                         DrilledPlate{"ManyBlindHoles", 9, 3}),
                         [](const testing::TestParamInfo<DrilledPlate>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace vexhost
