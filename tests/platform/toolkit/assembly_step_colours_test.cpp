// The colours of a STEP assembly in the host, face by face, against Open CASCADE's own reading
// of the same file (its XCAF reader and the face styles its glTF writer uses): colours on
// products, solids, open shells, faces, layers and instances, written by Open CASCADE.
#include <ProMdl.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <RWMesh_FaceIterator.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs_DocumentExplorer.hxx>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "assembly/AssemblyModel.h"
#include "host/Text.h"
#include "host_fixture.h"
#include "vex_occt_step.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using Rgb = std::array<double, 3>;
using Point = std::array<long, 3>;  // a face's centre in thousandths of a millimetre

Point keyOf(const gp_Pnt& p) {
  return {std::lround(p.X() * 1000), std::lround(p.Y() * 1000), std::lround(p.Z() * 1000)};
}

gp_Pnt centreOf(const TopoDS_Shape& face) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  return props.CentreOfMass();
}

std::string text(const std::optional<Rgb>& c) {
  if (!c) return "none";
  std::ostringstream s;
  s << (*c)[0] << " " << (*c)[1] << " " << (*c)[2];
  return s.str();
}

TopoDS_Shape boxAt(double x, double y = 0) {
  return BRepPrimAPI_MakeBox(gp_Pnt(x, y, 0), 5, 5, 5).Shape();
}

TopoDS_Shape faceOf(const TopoDS_Shape& shape, int n) {
  TopExp_Explorer ex(shape, TopAbs_FACE);
  for (int i = 0; i < n; ++i) ex.Next();
  return ex.Current();
}

// The coloured assembly, every product placed apart from the others:
//   BODY     a product colour, one face of its own colour; twice, once with an instance colour
//   SKIN     two open shells, one coloured as a shell (a styled surface model), nothing else
//   CRATE    two solids, one coloured as a solid; its instance coloured
//   FACED    a product colour, its shell's colour and one face's: the face's, then the shell's
//   LAYERED  no colour of its own, on a coloured layer
//   SUB      an assembly with a product colour holding PLAIN, which has no colour of its own;
//            PLAIN also placed in the top assembly, once with an instance colour, once without
//   WRAPPED  a product colour, wrapping one solid that has a face colour (one part to the
//            host); once with an instance colour, once without
void writeColouredAssembly(const fs::path& file) {
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
  auto colour = [](double r, double g, double b) {
    return Quantity_Color(r, g, b, Quantity_TOC_sRGB);
  };
  auto product = [&](const TopoDS_Shape& s, const char* name) {
    TDF_Label l = shapes->AddShape(s, false);
    TDataStd_Name::Set(l, name);
    return l;
  };
  auto place = [&](const TDF_Label& into, const TDF_Label& what, double x, double y = 0) {
    gp_Trsf t;
    t.SetTranslation(gp_Vec(x, y, 0));
    return shapes->AddComponent(into, what, TopLoc_Location(t));
  };
  TDF_Label top = shapes->NewShape();
  TDataStd_Name::Set(top, "painted");

  TopoDS_Shape bodyShape = boxAt(0);
  TDF_Label body = product(bodyShape, "BODY");
  colours->SetColor(body, colour(0.1, 0.6, 0.1), XCAFDoc_ColorGen);
  colours->SetColor(shapes->AddSubShape(body, faceOf(bodyShape, 5)), colour(0.9, 0.1, 0.1),
                    XCAFDoc_ColorSurf);
  place(top, body, 0);
  colours->SetColor(place(top, body, 20), colour(0.1, 0.1, 0.9), XCAFDoc_ColorSurf);

  // Two open shells, so that each is a shell-based surface model of its own in the file.
  TopoDS_Shell open, other;
  BRep_Builder builder;
  builder.MakeShell(open);
  builder.MakeShell(other);
  TopoDS_Shape skinBox = boxAt(0);
  for (int i = 0; i < 3; ++i) builder.Add(open, faceOf(skinBox, i));
  for (int i = 3; i < 5; ++i) builder.Add(other, faceOf(skinBox, i));
  TopoDS_Compound skinShape;
  builder.MakeCompound(skinShape);
  builder.Add(skinShape, open);
  builder.Add(skinShape, other);
  TDF_Label skin = product(skinShape, "SKIN");
  colours->SetColor(shapes->AddSubShape(skin, open), colour(0, 0, 0), XCAFDoc_ColorSurf);
  place(top, skin, 40);

  TopoDS_Compound crateShape;
  builder.MakeCompound(crateShape);
  TopoDS_Shape painted = boxAt(0), bare = boxAt(10);
  builder.Add(crateShape, painted);
  builder.Add(crateShape, bare);
  TDF_Label crate = product(crateShape, "CRATE");
  colours->SetColor(shapes->AddSubShape(crate, painted), colour(1, 0.5, 0), XCAFDoc_ColorSurf);
  colours->SetColor(place(top, crate, 60), colour(0.5, 0, 0.5), XCAFDoc_ColorSurf);

  TopoDS_Shape facedShape = boxAt(0);
  TDF_Label faced = product(facedShape, "FACED");
  colours->SetColor(faced, colour(0.4, 0.3, 0.2), XCAFDoc_ColorSurf);
  TopExp_Explorer shell(facedShape, TopAbs_SHELL);
  colours->SetColor(shapes->AddSubShape(faced, shell.Current()), colour(0.3, 0.3, 0.3),
                    XCAFDoc_ColorSurf);
  colours->SetColor(shapes->AddSubShape(faced, faceOf(facedShape, 2)), colour(1, 0, 1),
                    XCAFDoc_ColorSurf);
  place(top, faced, 90);

  TDF_Label layered = product(boxAt(0), "LAYERED");
  TDF_Label layer = layers->AddLayer("PAINT");
  colours->SetColor(layer, colour(0.9, 0.9, 0), XCAFDoc_ColorGen);
  layers->SetLayer(layered, layer);
  place(top, layered, 110);

  TDF_Label plain = product(boxAt(0), "PLAIN");
  TDF_Label sub = shapes->NewShape();
  TDataStd_Name::Set(sub, "SUB");
  colours->SetColor(sub, colour(0, 0.5, 0.5), XCAFDoc_ColorSurf);
  place(sub, plain, 0);
  place(top, sub, 130);
  colours->SetColor(place(top, plain, 150), colour(0, 0.9, 0.9), XCAFDoc_ColorSurf);
  place(top, plain, 170);

  TDF_Label wrapped = shapes->NewShape();
  TDataStd_Name::Set(wrapped, "WRAPPED");
  colours->SetColor(wrapped, colour(0.2, 0.2, 0.8), XCAFDoc_ColorSurf);
  TopoDS_Shape wrappedShape = boxAt(0);
  TDF_Label solid = product(wrappedShape, "SOLID");
  colours->SetColor(shapes->AddSubShape(solid, faceOf(wrappedShape, 1)), colour(0.6, 0.6, 0),
                    XCAFDoc_ColorSurf);
  place(wrapped, solid, 1, 2);
  colours->SetColor(place(top, wrapped, 190), colour(0.8, 0.2, 0.2), XCAFDoc_ColorSurf);
  place(top, wrapped, 210);

  shapes->UpdateAssemblies();
  STEPCAFControl_Writer writer;
  ASSERT_TRUE(writer.Transfer(doc, STEPControl_AsIs));
  ASSERT_EQ(writer.Write(file.string().c_str()), IFSelect_RetDone);
  app->Close(doc);
}

// Each face's colour as Open CASCADE's STEP to glTF pipeline gives it: the XCAF reader, the
// document explorer's instance styles and the glTF writer's face iterator; none when it gives
// none.
std::map<Point, std::optional<Rgb>> occtFaceColours(const fs::path& file) {
  std::map<Point, std::optional<Rgb>> out;
  vextest::OcctStepDocument occt(file, 1);
  if (occt.document().IsNull()) return out;
  for (XCAFPrs_DocumentExplorer ex(occt.document(), XCAFPrs_DocumentExplorerFlags_OnlyLeafNodes);
       ex.More(); ex.Next()) {
    const XCAFPrs_DocumentNode& node = ex.Current();
    for (RWMesh_FaceIterator face(node.RefLabel, node.Location, true, node.Style); face.More();
         face.Next()) {
      std::optional<Rgb> c;
      if (face.HasFaceColor()) {
        c.emplace();
        face.FaceColor().GetRGB().Values((*c)[0], (*c)[1], (*c)[2], Quantity_TOC_sRGB);
      }
      out[keyOf(centreOf(face.Face()))] = c;
    }
  }
  return out;
}

gp_Pnt placed(const gp_Pnt& p, const vexhost::Matrix4& m) {
  double c[3];
  for (int k = 0; k < 3; ++k) c[k] = p.X() * m[0][k] + p.Y() * m[1][k] + p.Z() * m[2][k] + m[3][k];
  return gp_Pnt(c[0], c[1], c[2]);
}

// Each face's colour as the host gives it to the plug-in: the surface's own appearance, else
// the nearest component's (or assembly's) up the path, else the part's.
void hostFaceColours(const vexhost::Model* model, const vexhost::Matrix4& frame,
                     std::optional<Rgb> above, std::map<Point, std::optional<Rgb>>* out) {
  if (const auto* a = dynamic_cast<const vexhost::AssemblyModel*>(model)) {
    if (!above && a->geometry->appearance) above = a->geometry->appearance->color;
    for (const vexhost::AssemblyComponent& c : a->components) {
      std::optional<Rgb> node = above;
      if (c.appearance) node = c.appearance->color;
      hostFaceColours(c.model, vexhost::then(c.placement, frame), node, out);
    }
    return;
  }
  const auto* part = dynamic_cast<const vexhost::PartModel*>(model);
  ASSERT_NE(part, nullptr);
  std::optional<Rgb> fallback = above;
  if (!fallback && part->geometry->appearance) fallback = part->geometry->appearance->color;
  for (const auto& item : part->geometry->items()) {
    const auto* s = dynamic_cast<const vexhost::SurfaceItem*>(item.get());
    if (!s || s->face.IsNull()) continue;
    std::optional<Rgb> c = s->appearance ? std::optional<Rgb>(s->appearance->color) : fallback;
    (*out)[keyOf(placed(centreOf(s->face), frame))] = c;
  }
}

class StepColoursTest : public HostTest {};

TEST_F(StepColoursTest, EveryFaceHasTheColourOpenCascadeGivesIt) {
  fs::path dir = vextest::makeDir("step_colours");
  writeColouredAssembly(dir / "painted.stp");
  const auto occt = occtFaceColours(dir / "painted.stp");
  ProMdl root = nullptr;
  ASSERT_EQ(ProMdlLoad(vexhost::widen(vextest::windowsForm(dir / "painted.stp")).c_str(),
                       PRO_MDL_UNUSED, PRO_B_FALSE, &root),
            PRO_TK_NO_ERROR);
  std::map<Point, std::optional<Rgb>> ours;
  hostFaceColours(static_cast<vexhost::Model*>(root), vexhost::identityMatrix(), std::nullopt,
                  &ours);
  ASSERT_EQ(ours.size(), occt.size());
  int coloured = 0;
  for (const auto& [at, colour] : occt) {
    auto mine = ours.find(at);
    ASSERT_NE(mine, ours.end()) << "no face of the host at " << at[0] << " " << at[1] << " "
                                << at[2];
    EXPECT_EQ(mine->second.has_value(), colour.has_value())
        << "at " << at[0] << " " << at[1] << " " << at[2] << ": ours " << text(mine->second)
        << ", Open CASCADE's " << text(colour);
    if (!colour || !mine->second) continue;
    ++coloured;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR((*mine->second)[k], (*colour)[k], 1e-6)
          << "at " << at[0] << " " << at[1] << " " << at[2] << ": ours " << text(mine->second)
          << ", Open CASCADE's " << text(colour);
  }
  EXPECT_GT(coloured, 0);
}

}  // namespace
