// Meshing of a shape: BRepMesh's own context, whose face mesher sends planar faces with many
// holes to a constrained Delaunay triangulation (CGAL) of the nodes BRepMesh put on their edges,
// so the edges' nodes stay those of the neighbouring faces.
#include "ShapeMesher.h"

// Before Open CASCADE: its Handle(...) macro would rewrite CGAL's own Handle.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <BRepMesh_Context.hxx>
#include <BRepMesh_DataStructureOfDelaun.hxx>
#include <BRepMesh_DelaunayBaseMeshAlgo.hxx>
#include <BRepMesh_FaceDiscret.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_MeshAlgoFactory.hxx>
#include <IMeshData_Face.hxx>
#include <IMeshData_Wire.hxx>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "HoledPlaneHealer.h"

namespace vexhost {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

struct NodeOfVertex {
  int index = 0;  // the node in BRepMesh's structure; 0 until the vertex is placed
};
struct BoundariesCrossed {
  int count = -1;  // boundaries between the triangle and the outside; -1 until known
};
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<NodeOfVertex, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<
    Kernel, CGAL::Triangulation_face_base_with_info_2<BoundariesCrossed, Kernel>>;
// Boundaries that cross or touch a node make the triangulation throw: such a face goes back to
// BRepMesh's own triangulation.
using Triangulation = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>,
    CGAL::No_constraint_intersection_tag>;

// Counts for every triangle the boundaries crossed on the way from the outside, breadth first
// behind each boundary: triangles behind an odd count are in the face.
void countBoundariesCrossed(Triangulation& cdt) {
  for (Triangulation::Face_handle f : cdt.all_face_handles()) f->info().count = -1;
  std::vector<Triangulation::Face_handle> front{cdt.infinite_face()}, behind;
  cdt.infinite_face()->info().count = 0;
  for (int crossed = 0; !front.empty(); ++crossed) {
    behind.clear();
    while (!front.empty()) {
      Triangulation::Face_handle f = front.back();
      front.pop_back();
      for (int i = 0; i < 3; ++i) {
        Triangulation::Face_handle next = f->neighbor(i);
        if (next->info().count != -1) continue;
        if (cdt.is_constrained({f, i})) {
          behind.push_back(next);
          continue;
        }
        next->info().count = crossed;
        front.push_back(next);
      }
    }
    for (Triangulation::Face_handle f : behind) {
      if (f->info().count != -1) continue;
      f->info().count = crossed + 1;
      front.push_back(f);
    }
  }
}

// Nodes of a face by their place: a node within the merging tolerance of another is that one.
class NodesByPlace {
 public:
  // The node within the tolerance of `uv`, or 0.
  int find(const gp_XY& uv) const {
    const Cell at = cellOf(uv);
    for (int64_t du = -1; du <= 1; ++du)
      for (int64_t dv = -1; dv <= 1; ++dv) {
        auto found = cells_.find({at.first + du, at.second + dv});
        if (found == cells_.end()) continue;
        for (const auto& [place, node] : found->second)
          if ((place - uv).SquareModulus() <= kTolerance * kTolerance) return node;
      }
    return 0;
  }
  void add(const gp_XY& uv, int node) { cells_[cellOf(uv)].emplace_back(uv, node); }

 private:
  // BRepMesh's own merging tolerance in the face's parameters.
  static constexpr double kTolerance = 1e-7;
  using Cell = std::pair<int64_t, int64_t>;
  struct CellHash {
    size_t operator()(const Cell& c) const {
      return std::hash<int64_t>()(c.first * 0x9E3779B97F4A7C15ULL ^ c.second);
    }
  };
  static Cell cellOf(const gp_XY& uv) {
    return {int64_t(std::floor(uv.X() / kTolerance)), int64_t(std::floor(uv.Y() / kTolerance))};
  }
  std::unordered_map<Cell, std::vector<std::pair<gp_XY, int>>, CellHash> cells_;
};

// Triangulates the face over its boundary nodes as BRepMesh laid them (planar faces need no
// inner nodes); BRepMesh's own triangulation when the boundary does not make a plain region.
class HoledPlaneMeshAlgo : public BRepMesh_DelaunayBaseMeshAlgo {
 protected:
  // BRepMesh merges a face's coincident nodes through a cell filter whose cells hash by their row
  // alone, so the nodes of a row of equal holes share one chain. Its filter gets one cell here
  // and the nodes merge through a hash of cells of the merging tolerance instead.
  Standard_Boolean initDataStructure() override {
    getStructure()->Data()->SetCellSize(kOneCell);
    return BRepMesh_DelaunayBaseMeshAlgo::initDataStructure();
  }

  Standard_Integer addNodeToStructure(const gp_Pnt2d& point, const Standard_Integer location3d,
                                      const BRepMesh_DegreeOfFreedom movability,
                                      const Standard_Boolean isForceAdd) override {
    if (!isForceAdd) {
      if (int same = nodes_.find(point.XY())) return same;
    }
    int node = getStructure()->AddNode(BRepMesh_Vertex(point.XY(), location3d, movability), true);
    nodes_.add(point.XY(), node);
    return node;
  }

  void generateMesh(const Message_ProgressRange& range) override {
    std::vector<std::array<int, 3>> triangles;
    bool made = false;
    try {
      made = triangulate(&triangles);
    } catch (const std::exception&) {  // crossing boundaries
      made = false;
    }
    if (!made) {
      BRepMesh_DelaunayBaseMeshAlgo::generateMesh(range);
      return;
    }
    const Handle(BRepMesh_DataStructureOfDelaun)& structure = getStructure();
    for (const std::array<int, 3>& t : triangles) {
      int links[3];
      bool sameWay[3];
      for (int k = 0; k < 3; ++k) {
        int link = structure->AddLink(BRepMesh_Edge(t[k], t[(k + 1) % 3], BRepMesh_Free));
        links[k] = std::abs(link);
        sameWay[k] = link > 0;
      }
      structure->AddElement(BRepMesh_Triangle(links, sameWay, BRepMesh_Free));
    }
  }

 private:
  // Counter-clockwise triangles in the face's parameters, each node of the boundary in one at
  // least; false when nodes coincide or a node would be left out.
  bool triangulate(std::vector<std::array<int, 3>>* triangles) {
    const Handle(BRepMesh_DataStructureOfDelaun)& structure = getStructure();
    const int nodes = structure->NbNodes();
    std::vector<std::pair<Point, int>> points;
    points.reserve(nodes);
    for (int i = 1; i <= nodes; ++i) {
      const gp_XY& uv = structure->GetNode(i).Coord();
      points.emplace_back(Point(uv.X(), uv.Y()), i);
    }
    // Inserted in spatial order, each beside the one before: n log n in all.
    using ByPoint = CGAL::First_of_pair_property_map<std::pair<Point, int>>;
    CGAL::spatial_sort(points.begin(), points.end(),
                       CGAL::Spatial_sort_traits_adapter_2<Kernel, ByPoint>());
    Triangulation cdt;
    std::vector<Triangulation::Vertex_handle> vertexOf(nodes + 1);
    Triangulation::Face_handle hint;
    for (const auto& [point, node] : points) {
      Triangulation::Vertex_handle v = cdt.insert(point, hint);
      if (v->info().index != 0) return false;
      v->info().index = node;
      vertexOf[node] = v;
      hint = v->face();
    }
    for (IMeshData::IteratorOfMapOfInteger it(structure->LinksOfDomain()); it.More(); it.Next()) {
      const BRepMesh_Edge& link = structure->GetLink(it.Key());
      cdt.insert_constraint(vertexOf[link.FirstNode()], vertexOf[link.LastNode()]);
    }
    countBoundariesCrossed(cdt);
    std::vector<bool> used(nodes + 1, false);
    for (Triangulation::Face_handle f : cdt.finite_face_handles()) {
      if (f->info().count % 2 == 0) continue;
      std::array<int, 3> t;
      for (int k = 0; k < 3; ++k) used[t[k] = f->vertex(k)->info().index] = true;
      triangles->push_back(t);
    }
    for (int i = 1; i <= nodes; ++i)
      if (!used[i]) return false;
    return true;
  }

  static constexpr double kOneCell = 1e30;
  NodesByPlace nodes_;
};

// A planar face with many holes whose wires the healing left closed and apart: an open or
// crossing wire would let the inside of a hole join the face.
bool takesOwnPlaneMesh(const IMeshData::IFaceHandle& face) {
  if (!isPlaneWithManyHoles(face)) return false;
  for (int w = 0; w < face->WiresNb(); ++w) {
    const IMeshData::IWireHandle& wire = face->GetWire(w);
    if (wire->IsSet(IMeshData_SelfIntersectingWire) || wire->IsSet(IMeshData_OpenWire))
      return false;
  }
  return true;
}

class PlaneMeshChooser : public IMeshTools_MeshAlgo {
 public:
  explicit PlaneMeshChooser(Handle(IMeshTools_MeshAlgo) usual) : usual_(std::move(usual)) {}

  void Perform(const IMeshData::IFaceHandle& face, const IMeshTools_Parameters& parameters,
               const Message_ProgressRange& range) override {
    if (takesOwnPlaneMesh(face))
      Handle(IMeshTools_MeshAlgo)(new HoledPlaneMeshAlgo)->Perform(face, parameters, range);
    else
      usual_->Perform(face, parameters, range);
  }

 private:
  Handle(IMeshTools_MeshAlgo) usual_;
};

class HoledPlaneAlgoFactory : public BRepMesh_MeshAlgoFactory {
 public:
  Handle(IMeshTools_MeshAlgo) GetAlgo(const GeomAbs_SurfaceType type,
                                      const IMeshTools_Parameters& parameters) const override {
    Handle(IMeshTools_MeshAlgo) usual = BRepMesh_MeshAlgoFactory::GetAlgo(type, parameters);
    if (type != GeomAbs_Plane || usual.IsNull()) return usual;
    return new PlaneMeshChooser(usual);
  }
};

}  // namespace

bool meshShape(const TopoDS_Shape& shape, double chord, double angle, bool parallel) {
  BRepMesh_IncrementalMesh mesh;
  mesh.SetShape(shape);
  IMeshTools_Parameters& parameters = mesh.ChangeParameters();
  parameters.Deflection = chord;
  parameters.Angle = angle;
  parameters.Relative = false;
  parameters.InParallel = parallel;
  Handle(BRepMesh_Context) context = new BRepMesh_Context(parameters.MeshAlgo);
  context->SetModelHealer(makeHoledPlaneHealer());
  context->SetFaceDiscret(new BRepMesh_FaceDiscret(new HoledPlaneAlgoFactory));
  mesh.Perform(context);
  return mesh.IsDone();
}

}  // namespace vexhost
