// Closed faces split in halves keep what their source face had: the feature that made it, its
// colour from the STEP file, and one group shared by the two halves alone. The split puts the
// halves on surfaces of their own (a drilled plate's holes, a revolved B-spline profile).
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <map>
#include <set>

#include "ModelFile.h"
#include "vex_test_support.h"

namespace vexhost {
namespace {

// A 40 x 20 x 5 plate with two drilled holes; the host drills a third at (30, 10).
TopoDS_Shape drilledPlate() {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(40, 20, 5).Shape();
  for (double x : {10.0, 20.0})
    plate = BRepAlgoAPI_Cut(
                plate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, 10, -1), gp::DZ()), 2, 7).Shape())
                .Shape();
  return plate;
}

// A B-spline profile turned about z: one closed revolved face between two flat discs.
TopoDS_Shape revolvedSpline() {
  TColgp_Array1OfPnt poles(1, 4);
  poles(1) = gp_Pnt(5, 0, 0);
  poles(2) = gp_Pnt(7, 0, 3);
  poles(3) = gp_Pnt(6, 0, 6);
  poles(4) = gp_Pnt(4, 0, 9);
  Handle(Geom_BSplineCurve) side = GeomAPI_PointsToBSpline(poles).Curve();
  TopoDS_Wire profile = BRepBuilderAPI_MakeWire(
      BRepBuilderAPI_MakeEdge(side), BRepBuilderAPI_MakeEdge(gp_Pnt(4, 0, 9), gp_Pnt(0, 0, 9)),
      BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 9), gp_Pnt(0, 0, 0)),
      BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0)));
  return BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(profile, true),
                               gp_Ax1(gp_Pnt(0, 0, 0), gp::DZ()))
      .Shape();
}

bool isClosedFace(const TopoDS_Shape& face) {
  TopLoc_Location loc;
  Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(face), loc);
  return s->IsUClosed() || s->IsVClosed();
}

// Writes the shape as STEP with every closed face in a red of its own (0.5, 0.6, ...).
int writePainted(const TopoDS_Shape& shape, const std::filesystem::path& file) {
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  TDF_Label label = shapes->AddShape(shape, false);
  int painted = 0;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    if (!isClosedFace(ex.Current())) continue;
    TDF_Label face = shapes->AddSubShape(label, ex.Current());
    colours->SetColor(face, Quantity_Color(0.5 + 0.1 * painted++, 0, 0, Quantity_TOC_sRGB),
                      XCAFDoc_ColorSurf);
  }
  STEPCAFControl_Writer writer;
  EXPECT_TRUE(writer.Transfer(doc, STEPControl_AsIs));
  EXPECT_EQ(writer.Write(file.c_str()), IFSelect_RetDone);
  XCAFApp_Application::GetApplication()->Close(doc);
  return painted;
}

struct SplitCase {
  const char* name;
  TopoDS_Shape (*shape)();
  const char* hostHoles;  // features after the import, or ""
  int hostHalves;         // surfaces the host's own features make and split
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitFaces : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitFaces, HalvesKeepTheirSourceFacesOwnerColourAndGroup) {
  const SplitCase& c = GetParam();
  auto dir = vextest::makeDir(c.name);
  int painted = writePainted(c.shape(), dir / "source.stp");
  ASSERT_GT(painted, 0);
  vextest::writeFile(
      dir / "part.prt",
      std::string(R"({"features": [{"id": 7, "type": "import", "file": "source.stp"})") +
          c.hostHoles + "]}");
  LoadError error;
  auto part = loadPartFile((dir / "part.prt").string(), &error);
  ASSERT_TRUE(part) << error.text();

  std::map<int, std::vector<SurfaceItem*>> byGroup;
  std::map<long, std::vector<SurfaceItem*>> byColour;
  for (auto* s : part->solidSurfaces()) {
    byGroup[s->sameGroup].push_back(s);
    if (s->appearance && s->appearance->color[0] > 0.45 && s->appearance->color[1] < 0.01)
      byColour[std::lround(s->appearance->color[0] * 10)].push_back(s);
  }
  // Each painted face became two halves of its colour, made by the import, sharing one group
  // that no other surface has.
  ASSERT_EQ(byColour.size(), size_t(painted));
  std::set<int> paintedGroups;
  for (const auto& [colour, halves] : byColour) {
    ASSERT_EQ(halves.size(), 2u) << "colour " << colour;
    for (auto* h : halves) {
      ASSERT_TRUE(h->feature);
      EXPECT_EQ(h->feature->id, 7);
    }
    EXPECT_EQ(halves[0]->sameGroup, halves[1]->sameGroup);
    EXPECT_EQ(byGroup[halves[0]->sameGroup].size(), 2u);
    EXPECT_TRUE(paintedGroups.insert(halves[0]->sameGroup).second);
  }
  // The host's own hole: two unpainted halves of its feature, in a group of their own.
  int hostHalves = 0;
  for (const auto& [group, members] : byGroup) {
    if (!members[0]->feature || members[0]->feature->id != 8) continue;
    hostHalves += int(members.size());
    EXPECT_EQ(members.size(), 2u);
    for (auto* m : members) EXPECT_FALSE(m->appearance && m->appearance->color[1] < 0.01);
  }
  EXPECT_EQ(hostHalves, c.hostHalves);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, SplitFaces,
    testing::Values(
        SplitCase{
            "DrilledPlate", drilledPlate,
            R"(, {"id": 8, "type": "hole", "hole": {"point": [30, 10, 5], "diameter": 4, "depth": "through"}})",
            2},
        SplitCase{"RevolvedSpline", revolvedSpline, "", 0}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexhost
