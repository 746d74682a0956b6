// Healing of planar faces with many holes apart from BRepMesh's healer (see the header).
#include "HoledPlaneHealer.h"

#include <BRepMesh_Deflection.hxx>
#include <BRepMesh_GeomTool.hxx>
#include <BRepMesh_ModelHealer.hxx>
#include <Bnd_Box2d.hxx>
#include <IMeshData_Edge.hxx>
#include <IMeshData_Face.hxx>
#include <IMeshData_Model.hxx>
#include <IMeshData_PCurve.hxx>
#include <IMeshData_Wire.hxx>
#include <NCollection_UBTree.hxx>
#include <NCollection_UBTreeFiller.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <array>
#include <vector>

namespace vexhost {
namespace {

// The model as BRepMesh's healer sees it: its edges, and only the faces given.
class FacesOfModel : public IMeshData_Model {
 public:
  // The faces the healer sees are only those added here. Edges, the maximum size and any additions
  // are passed to the whole model, so a healer run on this object still reaches every edge.
  explicit FacesOfModel(const Handle(IMeshData_Model) & whole)
      : IMeshData_Model(whole->GetShape()), whole_(whole) {}
  void add(const IMeshData::IFaceHandle& face) { faces_.push_back(face); }

  Standard_Real GetMaxSize() const override { return whole_->GetMaxSize(); }
  Standard_Integer FacesNb() const override { return Standard_Integer(faces_.size()); }
  const IMeshData::IFaceHandle& AddFace(const TopoDS_Face& face) override {
    return whole_->AddFace(face);
  }
  const IMeshData::IFaceHandle& GetFace(const Standard_Integer index) const override {
    // Faces are numbered in the order add was called, from 0 to FacesNb() - 1.
    return faces_[index];
  }
  Standard_Integer EdgesNb() const override { return whole_->EdgesNb(); }
  const IMeshData::IEdgeHandle& AddEdge(const TopoDS_Edge& edge) override {
    return whole_->AddEdge(edge);
  }
  const IMeshData::IEdgeHandle& GetEdge(const Standard_Integer index) const override {
    return whole_->GetEdge(index);
  }

 private:
  Handle(IMeshData_Model) whole_;
  std::vector<IMeshData::IFaceHandle> faces_;
};

const IMeshData::IPCurveHandle& pcurveOf(const IMeshData::IFaceHandle& face,
                                         const IMeshData::IWireHandle& wire, int edge) {
  // Gives the edge's 2D curve on this face, in the orientation the wire uses the edge.
  return wire->GetEdge(edge)->GetPCurve(face.get(), wire->GetEdgeOrientation(edge));
}

// Each edge of each wire shares a vertex with the next, as BRepMesh's healer asks.
bool wiresAreConnected(const IMeshData::IFaceHandle& face) {
  // Each edge is checked against the next, and the last against the first. A wire of one edge must
  // be closed on a single vertex. In a wire of two edges the same pair is checked twice.
  for (int w = 0; w < face->WiresNb(); ++w) {
    const IMeshData::IWireHandle& wire = face->GetWire(w);
    const int edges = wire->EdgesNb();
    for (int e = 0; e < edges; ++e) {
      const TopoDS_Edge& here = wire->GetEdge(e)->GetEdge();
      const TopoDS_Edge& next = wire->GetEdge((e + 1) % edges)->GetEdge();
      TopoDS_Vertex common, first, last;
      if (edges == 1) {
        TopExp::Vertices(here, first, last);
        if (first.IsNull() || !first.IsSame(last)) return false;
      } else if (!TopExp::CommonVertex(here, next, common)) {
        return false;
      }
    }
  }
  return true;
}

// A segment points at points held by the pcurves rather than copying them. It stays valid only
// while those pcurves keep their points.
struct Segment {
  const gp_Pnt2d* from;
  const gp_Pnt2d* to;
};

class CrossingFinder : public NCollection_UBTree<int, Bnd_Box2d>::Selector {
 public:
  explicit CrossingFinder(const std::vector<Segment>& segments) : segments_(segments) {}
  void aim(int segment, const Bnd_Box2d& box) {
    segment_ = segment;
    box_ = box;
  }
  bool found() const { return found_; }
  // Reject prunes any subtree whose box misses the aimed segment's box. Accept then tests the real
  // segments, and setting myStop ends the search at the first crossing.
  Standard_Boolean Reject(const Bnd_Box2d& box) const override { return box_.IsOut(box); }
  Standard_Boolean Accept(const int& other) override {
    if (other == segment_) return false;
    const Segment& a = segments_[segment_];
    const Segment& b = segments_[other];
    gp_Pnt2d at;
    // Segments meeting at their ends are neighbours along a wire, not a crossing.
    if (BRepMesh_GeomTool::IntSegSeg(a.from->XY(), a.to->XY(), b.from->XY(), b.to->XY(), false,
                                     false, at) != BRepMesh_GeomTool::Cross)
      return false;
    found_ = true;
    myStop = true;
    return true;
  }

 private:
  const std::vector<Segment>& segments_;
  int segment_ = -1;
  Bnd_Box2d box_;
  bool found_ = false;
};

Bnd_Box2d boxOf(const Segment& s) {
  Bnd_Box2d box;
  box.Add(*s.from);
  box.Add(*s.to);
  // The enlargement gives boxes of axis-parallel segments some width. Without it, segments that
  // only touch could have boxes that miss each other.
  box.Enlarge(Precision::Confusion());
  return box;
}

// Any two segments of the face's wires that cross, found through one tree of their boxes.
bool wiresCross(const IMeshData::IFaceHandle& face) {
  // Segments join consecutive discretisation points of each edge's pcurve. An edge of n points
  // gives n - 1 segments.
  std::vector<Segment> segments;
  for (int w = 0; w < face->WiresNb(); ++w) {
    const IMeshData::IWireHandle& wire = face->GetWire(w);
    for (int e = 0; e < wire->EdgesNb(); ++e) {
      const IMeshData::IPCurveHandle& pcurve = pcurveOf(face, wire, e);
      for (int i = 1; i < pcurve->ParametersNb(); ++i)
        segments.push_back({&pcurve->GetPoint(i - 1), &pcurve->GetPoint(i)});
    }
  }
  NCollection_UBTree<int, Bnd_Box2d> tree;
  {
    // The filler adds its boxes to the tree when it is destroyed, so the tree is complete only
    // after this scope closes.
    NCollection_UBTreeFiller<int, Bnd_Box2d> filler(tree);
    for (size_t i = 0; i < segments.size(); ++i) filler.Add(int(i), boxOf(segments[i]));
  }
  CrossingFinder finder(segments);
  // Each segment queries the tree once, and the loop stops at the first crossing found.
  for (size_t i = 0; i < segments.size() && !finder.found(); ++i) {
    Bnd_Box2d box = boxOf(segments[i]);
    finder.aim(int(i), box);
    tree.Select(finder);
  }
  return finder.found();
}

// Returns a reference into the pcurve, so assigning to the result moves that point of the
// discretised curve.
gp_Pnt2d& firstOf(const IMeshData::IPCurveHandle& p) {
  return p->GetPoint(0);
}
gp_Pnt2d& lastOf(const IMeshData::IPCurveHandle& p) {
  return p->GetPoint(p->ParametersNb() - 1);
}

// Makes the nearest ends of `before` and `after` one point, `before`'s; with `bothEnds` the
// other two ends too (a wire of two edges).
void joinEnds(const IMeshData::IPCurveHandle& before, const IMeshData::IPCurveHandle& after,
              bool bothEnds) {
  // Picks the closest of the four end pairs and copies `before`'s end onto `after`'s. For example,
  // with before (0,0)–(1,0) and after (1.001,0)–(2,0), after's first point becomes (1,0). With
  // bothEnds, after's last point then becomes (0,0).
  std::array<gp_Pnt2d*, 2> ours{&firstOf(before), &lastOf(before)};
  std::array<gp_Pnt2d*, 2> theirs{&firstOf(after), &lastOf(after)};
  int bestOurs = 0, bestTheirs = 0;
  double best = -1;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      double d = ours[i]->SquareDistance(*theirs[j]);
      if (best < 0 || d < best) {
        best = d;
        bestOurs = i;
        bestTheirs = j;
      }
    }
  *theirs[bestTheirs] = *ours[bestOurs];
  if (bothEnds) *theirs[1 - bestTheirs] = *ours[1 - bestOurs];
}

// What BRepMesh's healer does to a face whose wires neither gap nor cross: the wires' ends
// made one point and the deflections worked out.
void closeWires(const IMeshData::IFaceHandle& face, const IMeshTools_Parameters& parameters) {
  for (int w = 0; w < face->WiresNb(); ++w) {
    const IMeshData::IWireHandle& wire = face->GetWire(w);
    // Deflection is worked out for each wire here and for the face at the end. An outdated edge
    // marks the whole face outdated.
    BRepMesh_Deflection::ComputeDeflection(wire, parameters);
    const int edges = wire->EdgesNb();
    for (int e = 0; e < edges; ++e) {
      if (wire->GetEdge(e)->IsSet(IMeshData_Outdated)) face->SetStatus(IMeshData_Outdated);
      const IMeshData::IPCurveHandle& pcurve = pcurveOf(face, wire, e);
      if (edges == 1) {
        firstOf(pcurve) = lastOf(pcurve);
      } else if (edges == 2) {
        // A wire of two edges is joined only once, at its second edge, with both ends joined at
        // the same time.
        if (e == 1) joinEnds(pcurveOf(face, wire, 0), pcurve, true);
      } else {
        // With three or more edges, each edge's start is joined to the previous edge, and edge 0
        // is joined to the wire's last edge. The joins run in wire order, so an end moved for one
        // edge is not moved back by the next.
        joinEnds(pcurveOf(face, wire, (e + edges - 1) % edges), pcurve, false);
      }
    }
  }
  BRepMesh_Deflection::ComputeDeflection(face, parameters);
}

class HoledPlaneHealer : public IMeshTools_ModelAlgo {
 protected:
  Standard_Boolean performInternal(const Handle(IMeshData_Model) & model,
                                   const IMeshTools_Parameters& parameters,
                                   const Message_ProgressRange& range) override {
    // A face gets this own handling only when it is a plane with many holes, its wires are
    // connected, and no two of its segments cross. Every other face goes to BRepMesh's healer
    // through the narrowed model.
    Handle(FacesOfModel) usual = new FacesOfModel(model);
    std::vector<IMeshData::IFaceHandle> own;
    for (int f = 0; f < model->FacesNb(); ++f) {
      const IMeshData::IFaceHandle& face = model->GetFace(f);
      if (isPlaneWithManyHoles(face) && wiresAreConnected(face) && !wiresCross(face))
        own.push_back(face);
      else
        usual->add(face);
    }
    Handle(IMeshTools_ModelAlgo) healer = new BRepMesh_ModelHealer;
    // When no face qualifies, the standard healer runs on the whole model, exactly as without this
    // class.
    if (own.empty()) return healer->Perform(model, parameters, range);
    std::vector<int> statusBefore;
    // The status masks are saved first so that only Failure flags the healer adds afterwards are
    // cleared. A face that had already failed keeps its flag.
    for (const IMeshData::IFaceHandle& face : own) statusBefore.push_back(face->GetStatusMask());
    bool healed = healer->Perform(usual, parameters, range);
    for (size_t i = 0; i < own.size(); ++i) {
      // BRepMesh's healer fails a face it was not given when it refines an edge the face
      // shares; the face's wires are closed again below.
      if (!(statusBefore[i] & IMeshData_Failure)) own[i]->UnsetStatus(IMeshData_Failure);
      closeWires(own[i], parameters);
    }
    return healed;
  }
};

}  // namespace

bool isPlaneWithManyHoles(const IMeshData::IFaceHandle& face) {
  // The first wire is the outer one, so WiresNb() - 1 is the number of holes.
  if (face->WiresNb() - 1 < kInnerWiresForOwnPlaneMesh) return false;
  if (face->GetSurface()->GetType() != GeomAbs_Plane) return false;
  for (int w = 0; w < face->WiresNb(); ++w) {
    const IMeshData::IWireHandle& wire = face->GetWire(w);
    for (int e = 0; e < wire->EdgesNb(); ++e) {
      // Edges that are INTERNAL or EXTERNAL to the face rule it out; only FORWARD and REVERSED
      // edges are accepted.
      TopAbs_Orientation o = wire->GetEdgeOrientation(e);
      if (o != TopAbs_FORWARD && o != TopAbs_REVERSED) return false;
    }
  }
  // Vertices inside the face are nodes BRepMesh adds to the triangulation.
  for (TopoDS_Iterator it(face->GetFace()); it.More(); it.Next())
    if (it.Value().ShapeType() == TopAbs_VERTEX) return false;
  return true;
}

Handle(IMeshTools_ModelAlgo) makeHoledPlaneHealer() {
  // Each call makes a new healer, which shares no state with other healers.
  return new HoledPlaneHealer;
}

}  // namespace vexhost
