// Face colours of an XCAF document: the styles XCAFPrs collects for each product, dealt to the
// faces from the most specific shape kind to the least, then the product and instance colours.
#include "StepColours.h"

#include <NCollection_DataMap.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <TDF_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>
#include <XCAFPrs_Style.hxx>

namespace vexhost {
namespace {

Rgb rgbOf(const Quantity_Color& c) {
  Rgb rgb;
  c.Values(rgb[0], rgb[1], rgb[2], Quantity_TOC_sRGB);
  return rgb;
}

std::string entryOf(const TDF_Label& label) {
  TCollection_AsciiString entry;
  TDF_Tool::Entry(label, entry);
  return entry.ToCString();
}

}  // namespace

std::optional<Rgb> commonColour(const FaceColourList& faces, int faceCount) {
  if (faces.empty() || int(faces.size()) != faceCount) return std::nullopt;
  for (const auto& face : faces)
    if (face.second != faces.front().second) return std::nullopt;
  return faces.front().second;
}

int faceCount(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  return faces.Extent();
}

std::optional<Rgb> StepColours::labelColour(const TDF_Label& label) const {
  Quantity_ColorRGBA c;
  if (tool_->GetColor(label, XCAFDoc_ColorSurf, c) || tool_->GetColor(label, XCAFDoc_ColorGen, c))
    return rgbOf(c.GetRGB());
  return std::nullopt;
}

const FaceColourList& StepColours::subShapeColours(const TDF_Label& product) {
  const std::string entry = entryOf(product);
  auto known = products_.find(entry);
  if (known != products_.end()) return known->second;
  FaceColourList& out = products_[entry];
  XCAFPrs_IndexedDataMapOfShapeStyle styles;
  XCAFPrs::CollectStyleSettings(product, TopLoc_Location(), styles);
  // The product's own style is the part's colour, not a face's.
  const TopoDS_Shape own = XCAFDoc_ShapeTool::GetShape(product);
  const bool ownColoured = labelColour(product).has_value();
  // A face styled without a surface colour keeps the product's colour: bound to none, so
  // that a less specific style does not reach it either.
  NCollection_DataMap<TopoDS_Shape, std::optional<Rgb>, TopTools_ShapeMapHasher> byFace;
  std::vector<TopoDS_Shape> order;
  for (int kind = TopAbs_FACE; kind >= TopAbs_COMPOUND; --kind) {
    for (int i = 1; i <= styles.Extent(); ++i) {
      const TopoDS_Shape& key = styles.FindKey(i);
      if (key.ShapeType() != kind || (ownColoured && key.IsSame(own))) continue;
      const XCAFPrs_Style& style = styles(i);
      std::optional<Rgb> colour;
      if (style.IsSetColorSurf()) colour = rgbOf(style.GetColorSurf());
      for (TopExp_Explorer face(key, TopAbs_FACE); face.More(); face.Next()) {
        if (kind != TopAbs_FACE && byFace.IsBound(face.Current())) continue;
        if (!byFace.IsBound(face.Current())) order.push_back(face.Current());
        byFace.Bind(face.Current(), colour);
      }
    }
  }
  for (const TopoDS_Shape& face : order)
    if (const std::optional<Rgb>& colour = byFace(face)) out.push_back({face, *colour});
  return out;
}

void StepColours::readDocument(const TDF_LabelSequence& roots, std::optional<Rgb>* colour,
                               FaceColourList* faces) {
  colour->reset();
  faces->clear();
  for (int i = 1; i <= roots.Length(); ++i) {
    TDF_Label product = roots(i);
    XCAFDoc_ShapeTool::GetReferredShape(roots(i), product);
    std::optional<Rgb> own = labelColour(roots(i));
    if (!own) own = labelColour(product);
    // The first root's colour is the whole shape's; another root's goes to its faces.
    if (i == 1) *colour = own;
    whole_ = *colour;
    readNode(roots(i), TopLoc_Location(), own, faces);
  }
  // One colour on every face (a coloured solid) is the whole shape's.
  if (*colour) return;
  int count = 0;
  for (int i = 1; i <= roots.Length(); ++i)
    count += faceCount(XCAFDoc_ShapeTool::GetShape(roots(i)));
  if ((*colour = commonColour(*faces, count))) faces->clear();
}

void StepColours::readNode(const TDF_Label& label, const TopLoc_Location& location,
                           const std::optional<Rgb>& inherited, FaceColourList* faces) {
  TDF_Label product = label;
  XCAFDoc_ShapeTool::GetReferredShape(label, product);
  if (XCAFDoc_ShapeTool::IsAssembly(product)) {
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(product, components, false);
    for (int i = 1; i <= components.Length(); ++i) {
      // An instance's colour overrides its product's; either overrides the one above.
      std::optional<Rgb> node = labelColour(components(i));
      TDF_Label referred;
      if (!node && XCAFDoc_ShapeTool::GetReferredShape(components(i), referred))
        node = labelColour(referred);
      readNode(components(i), location * XCAFDoc_ShapeTool::GetLocation(components(i)),
               node ? node : inherited, faces);
    }
    return;
  }
  // A product's own colour beats its instance's on the product's faces.
  std::optional<Rgb> fallback = labelColour(product);
  if (!fallback) fallback = inherited;
  const FaceColourList& styled = subShapeColours(product);
  NCollection_DataMap<TopoDS_Shape, Rgb, TopTools_ShapeMapHasher> byFace;
  for (const auto& [face, rgb] : styled) byFace.Bind(face, rgb);
  const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(product);
  // Faces of the whole shape's colour are left to it.
  const bool leftToWhole = !fallback || fallback == whole_;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    const Rgb* rgb = byFace.Seek(ex.Current());
    if (!rgb && leftToWhole) continue;
    faces->push_back({ex.Current().Moved(location), rgb ? *rgb : *fallback});
  }
}

}  // namespace vexhost
