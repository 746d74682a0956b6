// Feature-by-feature B-rep building with face ownership, and item indexing of the result.
#include "Topology.h"

#include <BOPTools_BoxTree.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Tools.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeUpgrade_ClosedFaceDivide.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <ShapeUpgrade_WireDivide.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <memory>
#include <vector>

namespace vexhost {
namespace {

// Stops at the first pair of overlapping boxes: one is enough to know the tools may meet.
class FirstOverlap : public BOPTools_BoxPairSelector {
 public:
  Standard_Boolean Stop() const override { return !Pairs().empty(); }
};

// The tools as one solid of many shells when they are solids whose boxes are apart: the kernel
// then classifies the faces against one tool instead of each face near every tool (a plate's
// faces are near all of its holes), and the cut is the same.
TopoDS_Shape joinedDisjointSolids(const std::vector<BodyTool>& tools) {
  if (tools.size() < 2) return {};
  BOPTools_BoxTree boxes;
  boxes.SetSize(tools.size());
  for (size_t i = 0; i < tools.size(); ++i) {
    if (tools[i].shape.IsNull() || tools[i].shape.ShapeType() != TopAbs_SOLID) return {};
    for (TopoDS_Iterator it(tools[i].shape); it.More(); it.Next())
      if (it.Value().ShapeType() != TopAbs_SHELL) return {};
    Bnd_Box box;
    BRepBndLib::Add(tools[i].shape, box);
    if (box.IsVoid()) return {};
    box.Enlarge(Precision::Confusion());  // touching tools share a face or an edge
    boxes.Add(int(i), Bnd_Tools::Bnd2BVH(box));
  }
  boxes.Build();
  FirstOverlap overlap;
  overlap.SetBVHSets(&boxes, &boxes);
  overlap.SetSame(Standard_True);
  overlap.Select();
  if (!overlap.Pairs().empty()) return {};
  BRep_Builder builder;
  TopoDS_Solid joined;
  builder.MakeSolid(joined);
  for (const BodyTool& t : tools)
    for (TopoDS_Iterator it(t.shape); it.More(); it.Next()) builder.Add(joined, it.Value());
  return joined;
}

TopTools_ListOfShape shapesOf(const std::vector<BodyTool>& tools) {
  TopTools_ListOfShape shapes;
  for (const BodyTool& t : tools) shapes.Append(t.shape);
  return shapes;
}

// The tools' shapes for a cut: joined in one solid when they are apart, else each on its own.
TopTools_ListOfShape cutToolShapes(const std::vector<BodyTool>& tools) {
  TopoDS_Shape joined = joinedDisjointSolids(tools);
  if (joined.IsNull()) return shapesOf(tools);
  TopTools_ListOfShape shapes;
  shapes.Append(joined);
  return shapes;
}

// Cuts or fuses every tool (given as `shapes`) into the body in one operation; each face of the
// result keeps the feature (and colour) of the face it came from, a face made by none the last
// tool's feature.
template <class Op>
bool runBoolean(OwnedBody& body, const std::vector<BodyTool>& tools,
                const TopTools_ListOfShape& shapes, std::string* fault) {
  Op op;
  TopTools_ListOfShape arguments;
  arguments.Append(body.shape);
  op.SetArguments(arguments);
  op.SetTools(shapes);
  op.Build();
  if (!op.IsDone() || op.HasErrors()) {
    *fault = "the boolean operation failed";
    return false;
  }
  TopoDS_Shape result = op.Shape();
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(result, TopAbs_FACE, faces);
  // Each face's value goes to the faces it became in the result.
  auto carry = [&](const TopoDS_Shape& f, int value, TopTools_DataMapOfShapeInteger& next) {
    if (op.IsDeleted(f)) return;
    const TopTools_ListOfShape& mods = op.Modified(f);
    if (mods.IsEmpty()) {
      if (faces.Contains(f) && !next.IsBound(f)) next.Bind(f, value);
      return;
    }
    for (TopTools_ListOfShape::Iterator it(mods); it.More(); it.Next())
      if (faces.Contains(it.Value()) && !next.IsBound(it.Value())) next.Bind(it.Value(), value);
  };
  TopTools_DataMapOfShapeInteger owners, colours;
  for (TopTools_DataMapOfShapeInteger::Iterator it(body.owner); it.More(); it.Next())
    carry(it.Key(), it.Value(), owners);
  for (const BodyTool& t : tools)
    for (TopExp_Explorer ex(t.shape, TopAbs_FACE); ex.More(); ex.Next())
      carry(ex.Current(), t.featureId, owners);
  for (int i = 1; i <= faces.Extent(); ++i)
    if (!owners.IsBound(faces(i))) owners.Bind(faces(i), tools.back().featureId);
  for (TopTools_DataMapOfShapeInteger::Iterator it(body.colours.index); it.More(); it.Next())
    carry(it.Key(), it.Value(), colours);
  for (const BodyTool& t : tools) {
    if (!t.colours) continue;
    int offset = int(body.colours.rgb.size());
    body.colours.rgb.insert(body.colours.rgb.end(), t.colours->rgb.begin(), t.colours->rgb.end());
    for (TopTools_DataMapOfShapeInteger::Iterator it(t.colours->index); it.More(); it.Next())
      carry(it.Key(), it.Value() + offset, colours);
  }
  body.shape = result;
  body.owner = owners;
  body.colours.index = colours;
  return true;
}

// Splits closed faces in halves; maps each resulting face to its feature and its group (one
// group per face before the split).
struct Split {
  TopoDS_Shape shape;
  TopTools_DataMapOfShapeInteger owner, group, colour;
};

// Marks each face of `after` with the index (in `before`) of the face it came from, following
// the split's own record of what each face was replaced by.
void traceSources(const ShapeBuild_ReShape& context, const TopoDS_Shape& face, int index,
                  const TopTools_IndexedMapOfShape& after, std::vector<int>* source,
                  int depth = 0) {
  if (int k = after.FindIndex(face)) {
    if (!(*source)[k]) (*source)[k] = index;
    return;
  }
  TopoDS_Shape next = context.Value(face);
  if (next.IsNull() || next.IsSame(face) || depth > 8) return;
  for (TopExp_Explorer ex(next, TopAbs_FACE); ex.More(); ex.Next())
    traceSources(context, ex.Current(), index, after, source, depth + 1);
}

// The kernel's closed-face split, its costly test of geometric closure skipped where the
// answer is known to be no: a face splits only along a seam (an edge twice in one wire) or when
// it spans its closed surface's whole u or v range, so a face with neither stays whole.
class ClosedFacesDivide : public ShapeUpgrade_ClosedFaceDivide {
 public:
  Standard_Boolean SplitSurface() override {
    if (myResult.IsNull() || myResult.ShapeType() != TopAbs_FACE ||
        hasSeam(TopoDS::Face(myResult)) || spansWholeRange(TopoDS::Face(myResult)))
      return ShapeUpgrade_ClosedFaceDivide::SplitSurface();
    return Standard_False;
  }

 private:
  static bool hasSeam(const TopoDS_Face& face) {
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
      if (w.Value().ShapeType() != TopAbs_WIRE) continue;
      TopTools_MapOfShape seen;
      for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
        if (!seen.Add(e.Value())) return true;
    }
    return false;
  }
  // The same measure the kernel takes (the face being divided against the surface's bounds).
  bool spansWholeRange(const TopoDS_Face& face) const {
    double uf, ul, vf, vl;
    ShapeAnalysis::GetFaceUVBounds(myFace, uf, ul, vf, vl);
    if (Precision::IsInfinite(uf) || Precision::IsInfinite(ul) || Precision::IsInfinite(vf) ||
        Precision::IsInfinite(vl))
      return false;
    TopLoc_Location location;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    double u1, u2, v1, v2;
    surface->Bounds(u1, u2, v1, v2);
    GeomAdaptor_Surface adaptor(surface);
    return (u2 - u1) - (ul - uf) < adaptor.UResolution(Precision()) ||
           (v2 - v1) - (vl - vf) < adaptor.VResolution(Precision());
  }
};

Split splitClosed(const OwnedBody& body, int* groupCounter) {
  Split out;
  ShapeUpgrade_ShapeDivideClosed divide(body.shape);
  Handle(ClosedFacesDivide) tool = new ClosedFacesDivide;
  tool->SetNbSplitPoints(1);
  tool->SetWireDivideTool(nullptr);  // edges are not split on their own
  divide.SetSplitFaceTool(tool);
  divide.Perform();
  out.shape = divide.Result();
  TopTools_IndexedMapOfShape before, after;
  TopExp::MapShapes(body.shape, TopAbs_FACE, before);
  TopExp::MapShapes(out.shape, TopAbs_FACE, after);
  // Halves of a split face and faces whose edges were replaced are in the split's record.
  std::vector<int> source(after.Extent() + 1, 0);
  Handle(ShapeBuild_ReShape) context = divide.GetContext();
  for (int i = 1; i <= before.Extent(); ++i) traceSources(*context, before(i), i, after, &source);
  std::vector<int> groups(before.Extent() + 1, 0);
  for (int k = 1; k <= after.Extent(); ++k) {
    const TopoDS_Shape& face = after(k);
    int index = source[k];
    if (!index) {
      out.owner.Bind(face, 0);
      out.group.Bind(face, ++*groupCounter);
      continue;
    }
    const int* owner = body.owner.Seek(before(index));
    if (!groups[index]) groups[index] = ++*groupCounter;
    out.owner.Bind(face, owner ? *owner : 0);
    out.group.Bind(face, groups[index]);
    if (const int* colour = body.colours.index.Seek(before(index))) out.colour.Bind(face, *colour);
  }
  return out;
}

void addContours(PartGeometry& part, SurfaceItem* s) {
  TopoDS_Wire outer = BRepTools::OuterWire(s->face);
  for (TopExp_Explorer ex(s->face, TopAbs_WIRE); ex.More(); ex.Next()) {
    auto c = std::make_unique<Contour>();
    c->surface = s;
    c->wire = TopoDS::Wire(ex.Current());
    c->outer = c->wire.IsSame(outer);
    for (BRepTools_WireExplorer we(c->wire, s->face); we.More(); we.Next())
      if (EdgeItem* e = part.edgeOf(we.Current())) c->edges.push_back(e);
    s->contours.push_back(std::move(c));
  }
}

}  // namespace

bool combineBody(OwnedBody& body, const TopoDS_Shape& tool, int featureId, bool cut,
                 std::string* fault, const FaceColours* toolColours) {
  std::vector<BodyTool> tools{{tool, featureId, toolColours}};
  if (cut) return cutBody(body, tools, fault);
  if (body.shape.IsNull()) {
    body.shape = tool;
    for (TopExp_Explorer ex(tool, TopAbs_FACE); ex.More(); ex.Next())
      body.owner.Bind(ex.Current(), featureId);
    if (toolColours) body.colours = *toolColours;
    return true;
  }
  return runBoolean<BRepAlgoAPI_Fuse>(body, tools, shapesOf(tools), fault);
}

bool cutBody(OwnedBody& body, const std::vector<BodyTool>& tools, std::string* fault) {
  if (tools.empty()) return true;
  if (body.shape.IsNull()) {
    *fault = "a cut with no solid before it";
    return false;
  }
  return runBoolean<BRepAlgoAPI_Cut>(body, tools, cutToolShapes(tools), fault);
}

void indexGeometry(PartGeometry& part, const OwnedBody& solid,
                   const std::vector<QuiltPiece>& quilts, int* nextId) {
  int groups = 0;
  struct Piece {
    Split split;
    QuiltItem* quilt = nullptr;
    const std::vector<std::array<double, 3>>* rgb = nullptr;
  };
  std::vector<Piece> pieces;
  if (!solid.shape.IsNull())
    pieces.push_back({splitClosed(solid, &groups), nullptr, &solid.colours.rgb});
  for (const auto& q : quilts) {
    OwnedBody b;
    b.shape = q.shape;
    b.colours = q.colours;
    for (TopExp_Explorer ex(q.shape, TopAbs_FACE); ex.More(); ex.Next())
      b.owner.Bind(ex.Current(), q.featureId);
    auto quilt = std::make_unique<QuiltItem>();
    quilt->id = q.itemId ? q.itemId : (*nextId)++;
    quilt->feature = part.feature(q.featureId);
    if (quilt->feature) quilt->feature->items.push_back(quilt.get());
    Piece p{splitClosed(b, &groups), quilt.get(), &q.colours.rgb};
    part.addItem(std::move(quilt));
    pieces.push_back(std::move(p));
  }

  BRep_Builder builder;
  TopoDS_Compound all, unsplit;
  builder.MakeCompound(all);
  builder.MakeCompound(unsplit);
  if (!solid.shape.IsNull()) builder.Add(unsplit, solid.shape);
  for (const auto& q : quilts) builder.Add(unsplit, q.shape);
  std::vector<SurfaceItem*> surfaces;
  for (auto& p : pieces) {
    builder.Add(all, p.split.shape);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(p.split.shape, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
      auto s = std::make_unique<SurfaceItem>();
      s->id = (*nextId)++;
      s->face = TopoDS::Face(faces(i));
      const int* owner = p.split.owner.Seek(faces(i));
      const int* group = p.split.group.Seek(faces(i));
      s->feature = part.feature(owner ? *owner : 0);
      s->sameGroup = group ? *group : ++groups;
      if (p.quilt) {
        s->quiltId = p.quilt->id;
        p.quilt->surfaces.push_back(s.get());
      }
      if (s->feature) {
        s->feature->items.push_back(s.get());
        s->appearance = s->feature->appearance;
      }
      const int* colour = p.split.colour.Seek(faces(i));
      if (colour && *colour >= 0 && *colour < int(p.rgb->size())) {
        // A surface of a feature with an appearance keeps its factors, in the file's colour.
        Appearance own = s->appearance.value_or(appearanceOfFileColour((*p.rgb)[*colour]));
        own.color = (*p.rgb)[*colour];
        s->appearance = own;
      }
      surfaces.push_back(static_cast<SurfaceItem*>(part.addItem(std::move(s))));
    }
  }
  if (!solid.shape.IsNull()) part.solid = pieces.front().split.shape;
  part.shape = all;
  part.unsplit = unsplit;

  for (auto& p : pieces) {
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(p.split.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(i));
      if (BRep_Tool::Degenerated(edge)) continue;
      auto e = std::make_unique<EdgeItem>();
      e->id = (*nextId)++;
      e->edge = edge;
      int n = 0;
      for (TopTools_ListOfShape::Iterator it(edgeFaces(i)); it.More() && n < 2; it.Next()) {
        SurfaceItem* s = part.surfaceOf(TopoDS::Face(it.Value()));
        if (s && (n == 0 || s != e->faces[0])) e->faces[n++] = s;
      }
      if (e->faces[0]) e->feature = e->faces[0]->feature;
      if (e->feature) e->feature->items.push_back(e.get());
      part.addItem(std::move(e));
    }
  }
  for (auto* s : surfaces) addContours(part, s);
}

}  // namespace vexhost
