// The geometry kernel's part models: measures of a drilled plate, closed faces split in halves,
// STEP parts, and the faults a broken model file reports.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <filesystem>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>
#include <set>

#include "Measure.h"
#include "ModelFile.h"
#include "vex_test_support.h"

namespace vexhost {
namespace {

// A 100 x 60 x 20 steel box with a 16 mm through hole drilled down from the top centre at (50, 30,
// 20). Feature 1 is a datum plane lying on the top face. The density is in kg per cubic
// millimetre.
const char* kPlate = R"({
  "type": "part",
  "units": {"length": "mm", "mass": "kg"},
  "material": {"name": "STEEL", "density": 7.85e-6},
  "features": [
    {"id": 1, "type": "datum_plane", "name": "TOP", "origin": [50, 30, 20], "normal": [0, 0, 1], "size": [120, 80]},
    {"id": 5, "type": "protrusion", "name": "BASE", "add": {"box": {"corner": [0, 0, 0], "size": [100, 60, 20]}}},
    {"id": 6, "type": "hole", "name": "HOLE", "hole": {"point": [50, 30, 20], "direction": [0, 0, -1], "diameter": 16, "depth": "through"}}
  ]
})";

// Writes the text into a fresh folder and loads it. A failed load is only a non-fatal expectation
// that prints the error, and the null result is returned, so callers ASSERT on it.
std::unique_ptr<PartGeometry> load(const std::string& text, const std::string& name = "plate.prt") {
  auto dir = vextest::makeDir("kernel");
  vextest::writeFile(dir / name, text);
  LoadError error;
  auto part = loadPartFile((dir / name).string(), &error);
  EXPECT_TRUE(part) << error.text();
  return part;
}

TEST(KernelPart, DrilledPlateHasClosedFormVolumeAreaAndCentre) {
  auto part = load(kPlate);
  ASSERT_TRUE(part);
  MassProps m = massProperties(*part);
  // 100 * 60 * 20 = 120000 less the hole pi * 8^2 * 20 = 1280 pi (about 4021.24) gives 115978.76,
  // the value checked two lines below.
  const double volume = 100.0 * 60 * 20 - M_PI * 64 * 20;
  // The box's six faces total 2 * (6000 + 2000 + 1200) = 18400. The hole removes a disc of pi * 64
  // from both the top and the bottom, and adds its wall of 2 pi * 8 * 20.
  const double area = 2 * (100.0 * 60 + 100 * 20 + 60 * 20) - 2 * M_PI * 64 + 2 * M_PI * 8 * 20;
  EXPECT_NEAR(m.volume, 115978.76, 0.005);
  EXPECT_NEAR(m.volume / volume, 1.0, 1e-6);
  EXPECT_NEAR(m.area / area, 1.0, 1e-6);
  // The hole is centred on the box, so the centre of mass stays at the box's centre (50, 30, 10).
  EXPECT_NEAR(m.centre[0], 50, 1e-6);
  EXPECT_NEAR(m.centre[1], 30, 1e-6);
  EXPECT_NEAR(m.centre[2], 10, 1e-6);
  // Mass is volume times density, checked to a relative 1e-6.
  EXPECT_NEAR(m.mass, volume * 7.85e-6, 1e-6 * volume * 7.85e-6);
  // The centre tensor of a plate is diagonal; Izz = m (a² + b²) / 12 less the hole's share.
  EXPECT_NEAR(m.centreTensor[0][1], 0, 1e-6 * m.centreTensor[2][2]);
  Vec3 lo, hi;
  // The outline box spans the box's corners; the datum plane's 120 x 80 size is not checked to
  // stay inside it.
  ASSERT_TRUE(outlineBox(*part, &lo, &hi));
  EXPECT_NEAR(lo[0], 0, 1e-6);
  EXPECT_NEAR(hi[0], 100, 1e-6);
  EXPECT_NEAR(hi[1], 60, 1e-6);
  EXPECT_NEAR(hi[2], 20, 1e-6);
}

TEST(KernelPart, ThroughHoleGoesThroughMaterialAddedAfterEarlierHoles) {
  // The second hole is far longer than the body was when the first was drilled.
  auto part = load(R"({"features": [
    {"id": 1, "type": "protrusion", "add": {"box": {"corner": [0, 0, 0], "size": [10, 10, 10]}}},
    {"id": 2, "type": "hole", "hole": {"point": [5, 5, 10], "diameter": 2, "depth": "through"}},
    {"id": 3, "type": "protrusion", "add": {"box": {"corner": [10, 0, 0], "size": [10, 10, 200]}}},
    {"id": 4, "type": "hole", "hole": {"point": [15, 5, 200], "diameter": 2, "depth": "through"}}]})");
  ASSERT_TRUE(part);
  // Two holes of radius 1 each cost pi times their length: 10 through the cube and 200 through the
  // tall block. That holds only if the later hole cuts the whole 200 of material added after the
  // first hole.
  const double volume = 10.0 * 10 * 10 + 10.0 * 10 * 200 - M_PI * (10 + 200);
  EXPECT_NEAR(massProperties(*part).volume / volume, 1.0, 1e-6);
}

TEST(KernelPart, MassPropertiesFollowAReplacedSolid) {
  auto part = load(kPlate);
  ASSERT_TRUE(part);
  EXPECT_NEAR(massProperties(*part).volume, 115978.76, 0.005);
  // massProperties reads the solid at call time: a 1 x 2 x 3 box gives volume 6 and area 2 * (2 +
  // 3 + 6) = 22.
  part->solid = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  EXPECT_NEAR(massProperties(*part).volume, 6, 1e-9);
  EXPECT_NEAR(massProperties(*part).area, 22, 1e-9);
}

TEST(KernelPart, OutlineFollowsAReplacedShape) {
  auto part = load(kPlate);
  ASSERT_TRUE(part);
  Vec3 lo, hi;
  ASSERT_TRUE(outlineBox(*part, &lo, &hi));
  EXPECT_NEAR(hi[0], 100, 1e-6);
  // The outline follows the shape member, while mass properties follow the solid member above.
  part->shape = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  ASSERT_TRUE(outlineBox(*part, &lo, &hi));
  EXPECT_NEAR(lo[0], 0, 1e-9);
  EXPECT_NEAR(hi[0], 1, 1e-9);
  EXPECT_NEAR(hi[1], 2, 1e-9);
  EXPECT_NEAR(hi[2], 3, 1e-9);
}

// Spline and torus faces count with a box cheaper than the tight one that still holds the part
// and sizes it as the tight box does (the mesh fineness follows from its diagonal).
TEST(KernelPart, OutlineOfSplineSurfacesHoldsThePartAndSizesItAsTheTightBox) {
  // The torus centred at the origin reaches 25 in x and y and 5 in z. The cylinder stands from z 5
  // to 25, so the tight box is (-25, -25, -5) to (25, 25, 25).
  auto dir = vextest::makeDir("splines");
  // A torus of radii 20 and 5 and a cylinder of radius 10 and height 20 above it, as splines.
  TopoDS_Shape torus = BRepPrimAPI_MakeTorus(20, 5).Shape();
  TopoDS_Shape cylinder =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 5), gp::DZ()), 10, 20).Shape();
  BRepTools::Write(BRepBuilderAPI_NurbsConvert(torus).Shape(), (dir / "torus.brep").c_str());
  BRepTools::Write(BRepBuilderAPI_NurbsConvert(cylinder).Shape(), (dir / "can.brep").c_str());
  vextest::writeFile(dir / "splines.prt", R"({"features": [
    {"id": 1, "type": "import", "file": "torus.brep"},
    {"id": 2, "type": "import", "file": "can.brep"}]})");
  LoadError error;
  auto part = loadPartFile((dir / "splines.prt").string(), &error);
  ASSERT_TRUE(part) << error.text();
  int splines = 0;
  // The comparison adds 1 for each spline surface.
  for (auto* s : part->solidSurfaces()) splines += surfaceKind(s->face) == kSurfaceSpline;
  EXPECT_GT(splines, 0);
  Vec3 lo, hi;
  ASSERT_TRUE(outlineBox(*part, &lo, &hi));
  // The tight diagonal squared is 50^2 + 50^2 + 30^2 = 5900.
  const Vec3 tightLo{-25, -25, -5}, tightHi{25, 25, 25};
  double diagonal = 0, tight = 0;
  // The outline must hold the tight box on every axis, and its diagonal may exceed the tight one
  // by at most 2 percent.
  for (int k = 0; k < 3; ++k) {
    EXPECT_LE(lo[k], tightLo[k] + 1e-6) << k;
    EXPECT_GE(hi[k], tightHi[k] - 1e-6) << k;
    diagonal += (hi[k] - lo[k]) * (hi[k] - lo[k]);
    tight += (tightHi[k] - tightLo[k]) * (tightHi[k] - tightLo[k]);
  }
  // The kernel's quick box of these circles made of three arcs is a third larger.
  EXPECT_LE(std::sqrt(diagonal / tight), 1.02);
}

TEST(KernelPart, CylinderIsTwoHalvesSharingTwoStraightSeams) {
  auto part = load(kPlate);
  ASSERT_TRUE(part);
  std::vector<SurfaceItem*> cylinders;
  for (auto* s : part->solidSurfaces())
    if (surfaceGeom(s->face).kind == kSurfaceCylinder) cylinders.push_back(s);
  // The 16 mm hole's one round wall must come out as two faces that are grouped together.
  ASSERT_EQ(cylinders.size(), 2u);
  EXPECT_EQ(cylinders[0]->sameGroup, cylinders[1]->sameGroup);
  EXPECT_EQ(cylinders[0]->feature->id, 6);
  SurfaceGeom a = surfaceGeom(cylinders[0]->face), b = surfaceGeom(cylinders[1]->face);
  // Each half spans pi in u, so together they close the circle of radius 8.
  EXPECT_NEAR(a.umax - a.umin, M_PI, 1e-9);
  EXPECT_NEAR(b.umax - b.umin, M_PI, 1e-9);
  EXPECT_NEAR(a.radius, 8, 1e-9);
  int shared = 0;
  // Picks out the edges whose two faces are the two halves, in either order. Both must be straight
  // seams.
  for (auto* e : part->itemsOf<EdgeItem>(ItemType::Edge)) {
    bool joins = (e->faces[0] == cylinders[0] && e->faces[1] == cylinders[1]) ||
                 (e->faces[0] == cylinders[1] && e->faces[1] == cylinders[0]);
    if (!joins) continue;
    ++shared;
    EXPECT_EQ(edgeGeom(e->edge).entity, kCurveLine);
  }
  EXPECT_EQ(shared, 2);
  // Both halves' contours hold both seams.
  for (auto* c : cylinders) {
    ASSERT_EQ(c->contours.size(), 1u);
    int seams = 0;
    for (auto* e : c->contours[0]->edges) seams += edgeGeom(e->edge).entity == kCurveLine;
    EXPECT_EQ(seams, 2);
  }
  // The hole's axis runs from z 0 to z 20 through (50, 30).
  double u0, v0, u1, v1;
  // contourUvBox gives the half's v range. Evaluating at u 0 and u pi gives opposite points on the
  // circle, whose midpoint lies on the axis.
  contourUvBox(*cylinders[0]->contours[0], &u0, &v0, &u1, &v1);
  SurfacePoint p0 = evaluateSurface(*cylinders[0], 0, v0),
               p1 = evaluateSurface(*cylinders[0], M_PI, v0);
  EXPECT_NEAR((p0.point[0] + p1.point[0]) / 2, 50, 1e-9);
  EXPECT_NEAR((p0.point[1] + p1.point[1]) / 2, 30, 1e-9);
  // The v span equals the plate's 20 mm thickness.
  EXPECT_NEAR(std::abs(v1 - v0), 20, 1e-9);
  // Material is outside the hole: the normal points to the axis.
  SurfacePoint mid = evaluateSurface(*cylinders[0], (a.umin + a.umax) / 2, (v0 + v1) / 2);
  // A positive dot product of the vector toward the axis with the normal means the normal faces
  // into the hole, away from the material.
  double towardAxis = (50 - mid.point[0]) * mid.normal[0] + (30 - mid.point[1]) * mid.normal[1];
  EXPECT_GT(towardAxis, 0);
}

// Four holes at the corners of a 20 mm square, with ids 11 to 14 and diameters 2, 3, 4 and 5. Hole
// 12 is blind, 4 deep; the others go through the 5 mm plate.
const std::vector<std::string> kApartHoles = {
    R"({"id": 11, "type": "hole", "hole": {"point": [10, 10, 5], "diameter": 2, "depth": "through"}})",
    R"({"id": 12, "type": "hole", "hole": {"point": [30, 10, 5], "diameter": 3, "depth": 4}})",
    R"({"id": 13, "type": "hole", "hole": {"point": [10, 30, 5], "diameter": 4, "depth": "through"}})",
    R"({"id": 14, "type": "hole", "hole": {"point": [30, 30, 5], "diameter": 5, "depth": "through"}})"};

// A plate with holes, each hole alone after a feature that needs the body (a suppressed
// protrusion) or all consecutive.
std::string holesPlate(bool consecutive, const std::vector<std::string>& holes = kApartHoles) {
  std::string text = R"({"features": [
    {"id": 1, "type": "protrusion", "add": {"box": {"corner": [0, 0, 0], "size": [40, 40, 5]}}})";
  int spacer = 2;  // below the holes' ids: item ids are given out after the highest feature id
  for (const std::string& hole : holes) {
    // When the holes are not consecutive, a suppressed 1 mm box comes before each hole. It adds no
    // material but separates each hole from the one before. With four holes the spacers take ids 2
    // to 5.
    if (!consecutive)
      text +=
          R"(, {"id": )" + std::to_string(spacer++) +
          R"(, "type": "protrusion", "status": "suppressed", "add": {"box": {"corner": [0, 0, 0], "size": [1, 1, 1]}}})";
    text += ", ";
    text += hole;
  }
  return text + "]}";
}

// Consecutive holes are cut together: every item keeps the id, feature and geometry it has when
// the holes are cut one by one.
TEST(KernelPart, ConsecutiveHolesKeepTheItemsOfHolesCutOneByOne) {
  auto together = load(holesPlate(true), "together.prt");
  auto alone = load(holesPlate(false), "alone.prt");
  ASSERT_TRUE(together && alone);
  // Items are compared by position, so the two loads must also give the items out in the same
  // order.
  ASSERT_EQ(together->items().size(), alone->items().size());
  for (size_t i = 0; i < alone->items().size(); ++i) {
    const Item* a = alone->items()[i].get();
    const Item* b = together->items()[i].get();
    EXPECT_EQ(b->id, a->id);
    EXPECT_EQ(b->type, a->type);
    ASSERT_TRUE(a->feature && b->feature);
    EXPECT_EQ(b->feature->id, a->feature->id) << "item " << a->id;
    if (a->type != ItemType::Surface) continue;
    SurfaceGeom ga = surfaceGeom(static_cast<const SurfaceItem*>(a)->face);
    SurfaceGeom gb = surfaceGeom(static_cast<const SurfaceItem*>(b)->face);
    EXPECT_EQ(gb.kind, ga.kind) << "surface " << a->id;
    EXPECT_NEAR(gb.radius, ga.radius, 1e-9) << "surface " << a->id;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(gb.lo[k], ga.lo[k], 1e-6) << "surface " << a->id;
      EXPECT_NEAR(gb.hi[k], ga.hi[k], 1e-6) << "surface " << a->id;
    }
  }
  // Each hole owns the two halves of its own cylinder.
  for (int id = 11; id <= 14; ++id) {
    std::vector<SurfaceItem*> halves;
    for (auto* s : together->solidSurfaces())
      if (s->feature && s->feature->id == id && surfaceKind(s->face) == kSurfaceCylinder)
        halves.push_back(s);
    ASSERT_EQ(halves.size(), 2u) << "hole " << id;
    // Radius (id - 9) / 2 maps 11 to 1, 12 to 1.5, 13 to 2 and 14 to 2.5.
    EXPECT_NEAR(surfaceGeom(halves[0]->face).radius, (id - 9) / 2.0, 1e-9) << "hole " << id;
    EXPECT_EQ(halves[0]->sameGroup, halves[1]->sameGroup);
  }
  // Three holes through the plate, one 4 deep.
  const double volume = 40.0 * 40 * 5 - M_PI * (1 + 4 + 6.25) * 5 - M_PI * 2.25 * 4;
  // Through holes of squared radii 1, 4 and 6.25 each remove pi r^2 times 5, and the blind hole
  // removes pi * 2.25 times 4.
  EXPECT_NEAR(massProperties(*together).volume / volume, 1.0, 1e-6);
}

struct MeetingHoles {
  const char* name;
  std::vector<std::string> holes;
};

void PrintTo(const MeetingHoles& m, std::ostream* os) {
  *os << m.name;
}

class ConsecutiveMeetingHoles : public testing::TestWithParam<MeetingHoles> {};

// Holes that cut into one another or touch are cut together as they are one by one.
TEST_P(ConsecutiveMeetingHoles, CutAsHolesCutOneByOne) {
  auto together = load(holesPlate(true, GetParam().holes), "together.prt");
  auto alone = load(holesPlate(false, GetParam().holes), "alone.prt");
  ASSERT_TRUE(together && alone);
  // Surfaces, items, volume and area must all match the one-by-one cut, with volume and area to
  // 1e-9.
  EXPECT_EQ(together->solidSurfaces().size(), alone->solidSurfaces().size());
  EXPECT_EQ(together->items().size(), alone->items().size());
  EXPECT_NEAR(massProperties(*together).volume / massProperties(*alone).volume, 1.0, 1e-9);
  EXPECT_NEAR(massProperties(*together).area / massProperties(*alone).area, 1.0, 1e-9);
  // Far less material than the plate: the holes went in.
  EXPECT_LT(massProperties(*together).volume, 40.0 * 40 * 5 - 40);
}

// Overlapping: centres 2 apart with radius 2. Touching: centres 4 apart, meeting at x 12. Nested:
// an 8 mm counterbore 3 deep around a 2 mm through hole on the same axis. Crossing: two sideways
// holes at mid-thickness 2.5 that meet at (20, 20).
INSTANTIATE_TEST_SUITE_P(
    KernelPart, ConsecutiveMeetingHoles,
    testing::Values(
        MeetingHoles{"overlapping",
                     {R"({"id": 11, "type": "hole", "hole": {"point": [10, 10, 5], "diameter": 4, "depth": "through"}})",
                      R"({"id": 12, "type": "hole", "hole": {"point": [12, 10, 5], "diameter": 4, "depth": "through"}})",
                      R"({"id": 13, "type": "hole", "hole": {"point": [30, 30, 5], "diameter": 4, "depth": "through"}})"}},
        MeetingHoles{"touching",
                     {R"({"id": 11, "type": "hole", "hole": {"point": [10, 10, 5], "diameter": 4, "depth": "through"}})",
                      R"({"id": 12, "type": "hole", "hole": {"point": [14, 10, 5], "diameter": 4, "depth": "through"}})"}},
        MeetingHoles{"nested",
                     {R"({"id": 11, "type": "hole", "hole": {"point": [10, 10, 5], "diameter": 8, "depth": 3}})",
                      R"({"id": 12, "type": "hole", "hole": {"point": [10, 10, 5], "diameter": 2, "depth": "through"}})",
                      R"({"id": 13, "type": "hole", "hole": {"point": [30, 10, 5], "diameter": 3, "depth": 2}})"}},
        MeetingHoles{"crossing",
                     {R"({"id": 11, "type": "hole", "hole": {"point": [0, 20, 2.5], "direction": [1, 0, 0], "diameter": 2, "depth": 40}})",
                      R"({"id": 12, "type": "hole", "hole": {"point": [20, 0, 2.5], "direction": [0, 1, 0], "diameter": 2, "depth": 40}})"}}),
    [](const testing::TestParamInfo<MeetingHoles>& info) { return std::string(info.param.name); });

TEST(KernelPart, ItemIdsAreUniqueAndStableAcrossLoads) {
  auto a = load(kPlate), b = load(kPlate);
  ASSERT_TRUE(a && b);
  std::set<int> ids;
  for (const auto& f : a->features) ids.insert(f->id);
  // Feature ids and item ids go into one set, so an item may not reuse any feature's id.
  for (const auto& i : a->items()) EXPECT_TRUE(ids.insert(i->id).second) << i->id;
  ASSERT_EQ(a->items().size(), b->items().size());
  for (size_t i = 0; i < a->items().size(); ++i) {
    EXPECT_EQ(a->items()[i]->id, b->items()[i]->id);
    EXPECT_EQ(a->items()[i]->type, b->items()[i]->type);
  }
  // The datum plane keeps its feature; the plate's faces belong to the box or the hole.
  for (auto* s : a->itemsOf<SurfaceItem>(ItemType::Surface)) {
    ASSERT_TRUE(s->feature);
    // datumPlane is set exactly for the surfaces of feature 1, the datum plane, and for no face of
    // the plate.
    EXPECT_EQ(s->datumPlane, s->feature->id == 1);
  }
}

TEST(KernelPart, VersionSuffixNamesTheModel) {
  // Both the version suffix ".3" and the ".prt" extension are dropped from the name.
  auto part = load(kPlate, "plate.prt.3");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->name, "plate");
}

TEST(KernelPart, BrepFileBesideThePartIsImportedInPartUnits) {
  auto dir = vextest::makeDir("brep");
  // The brep's numbers are taken as part units without conversion, so 10 * 20 * 30 gives 6000
  // cubic inches.
  BRepTools::Write(BRepPrimAPI_MakeBox(10, 20, 30).Shape(), (dir / "block.brep").c_str());
  vextest::writeFile(dir / "block.prt", R"({"units": {"length": "in", "mass": "lbm"},
    "features": [{"id": 1, "type": "import", "file": "block.brep"}]})");
  LoadError error;
  auto part = loadPartFile((dir / "block.prt").string(), &error);
  ASSERT_TRUE(part) << error.text();
  EXPECT_EQ(part->lengthUnit.name, "in");
  EXPECT_EQ(part->massUnit.name, "lbm");
  EXPECT_NEAR(massProperties(*part).volume, 6000, 1e-6);
  EXPECT_EQ(part->solidSurfaces().size(), 6u);
}

TEST(KernelPart, StepFileReportsItsOwnLengthUnit) {
  auto dir = vextest::makeDir("step");
  // The writer is made before the unit is set.
  STEPControl_Writer writer;  // defines the translator's parameters
  Interface_Static::SetCVal("write.step.unit", "INCH");
  // The file says inch and holds the numbers as they are: a 1 x 2 x 3 inch block.
  ASSERT_EQ(writer.Transfer(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), STEPControl_AsIs),
            IFSelect_RetDone);
  ASSERT_EQ(writer.Write((dir / "block.stp").c_str()), IFSelect_RetDone);
  // Interface_Static settings are global to the process, so the unit is set back to MM for any
  // STEP file written after this test.
  Interface_Static::SetCVal("write.step.unit", "MM");
  LoadError error;
  auto part = loadPartFile((dir / "block.stp").string(), &error);
  ASSERT_TRUE(part) << error.text();
  EXPECT_EQ(part->lengthUnit.name, "in");
  EXPECT_NEAR(massProperties(*part).volume, 6, 1e-6);
  // Imported into a millimetre part, the same file is converted.
  vextest::writeFile(dir / "holder.prt",
                     R"({"features": [{"id": 1, "type": "import", "file": "block.stp"}]})");
  auto holder = loadPartFile((dir / "holder.prt").string(), &error);
  ASSERT_TRUE(holder) << error.text();
  // Six cubic inches at 25.4 mm to the inch is 6 * 25.4^3, about 98322 cubic millimetres.
  EXPECT_NEAR(massProperties(*holder).volume, 6 * std::pow(25.4, 3), 1e-3);
}

TEST(KernelPart, StepOfSurfacesOnlyIsAPartOfQuilts) {
  auto dir = vextest::makeDir("surfaces");
  STEPControl_Writer writer;
  TopoDS_Face face =
      BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 10, 0, 5).Face();
  ASSERT_EQ(writer.Transfer(face, STEPControl_AsIs), IFSelect_RetDone);
  ASSERT_EQ(writer.Write((dir / "sheet.stp").c_str()), IFSelect_RetDone);
  LoadError error;
  auto part = loadPartFile((dir / "sheet.stp").string(), &error);
  ASSERT_TRUE(part) << error.text();
  EXPECT_TRUE(part->solid.IsNull());
  auto quilts = part->itemsOf<QuiltItem>(ItemType::Quilt);
  ASSERT_EQ(quilts.size(), 1u);
  ASSERT_EQ(quilts[0]->surfaces.size(), 1u);
  EXPECT_TRUE(part->solidSurfaces().empty());
  EXPECT_EQ(massProperties(*part).volume, 0);
  Vec3 lo, hi;
  ASSERT_TRUE(outlineBox(*part, &lo, &hi));
  EXPECT_NEAR(hi[0] - lo[0], 10, 1e-6);
}

TEST(KernelPart, StepColoursBecomeThePartsAndTheFacesAppearances) {
  auto dir = vextest::makeDir("colours");
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
  TDF_Label label = shapes->AddShape(box, false);
  // The colour set on the whole shape becomes the part's appearance; its green 0.4 is checked
  // after loading.
  colours->SetColor(label, Quantity_Color(0.2, 0.4, 0.6, Quantity_TOC_sRGB), XCAFDoc_ColorGen);
  TopoDS_Shape top;
  // Finds the top face by the point at its mid-parameters: only the face at z 30 of the 30 mm box
  // passes 29.9.
  for (TopExp_Explorer ex(box, TopAbs_FACE); ex.More(); ex.Next()) {
    BRepGProp_Face props(TopoDS::Face(ex.Current()));
    gp_Pnt centre;
    gp_Vec normal;
    double u0, u1, v0, v1;
    props.Bounds(u0, u1, v0, v1);
    props.Normal((u0 + u1) / 2, (v0 + v1) / 2, centre, normal);
    if (centre.Z() > 29.9) top = ex.Current();
  }
  ASSERT_FALSE(top.IsNull());
  TDF_Label face = shapes->AddSubShape(label, top);
  colours->SetColor(face, Quantity_Color(1, 0, 0, Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
  STEPCAFControl_Writer writer;
  ASSERT_TRUE(writer.Transfer(doc, STEPControl_AsIs));
  ASSERT_EQ(writer.Write((dir / "painted.stp").c_str()), IFSelect_RetDone);
  // The document is closed once the file is written; the load reads only the file.
  XCAFApp_Application::GetApplication()->Close(doc);

  LoadError error;
  auto part = loadPartFile((dir / "painted.stp").string(), &error);
  ASSERT_TRUE(part) << error.text();
  ASSERT_TRUE(part->appearance);
  EXPECT_NEAR(part->appearance->color[1], 0.4, 1e-6);
  int red = 0;
  for (auto* s : part->solidSurfaces()) {
    if (!s->appearance) continue;
    ++red;
    EXPECT_NEAR(s->appearance->color[0], 1, 1e-6);
    // The one coloured surface must be the top face, whose lower z is 30.
    EXPECT_NEAR(surfaceGeom(s->face).lo[2], 30, 1e-6);
  }
  EXPECT_EQ(red, 1);
  // Imported into a part model, the face keeps its colour through the booleans.
  vextest::writeFile(dir / "holder.prt", R"({"features": [
    {"id": 1, "type": "import", "file": "painted.stp"},
    {"id": 2, "type": "hole", "hole": {"point": [5, 10, 30], "diameter": 4, "depth": "through"}}]})");
  auto holder = loadPartFile((dir / "holder.prt").string(), &error);
  ASSERT_TRUE(holder) << error.text();
  red = 0;
  for (auto* s : holder->solidSurfaces())
    if (s->appearance && s->appearance->color[0] > 0.99 && s->appearance->color[1] < 0.01) ++red;
  EXPECT_EQ(red, 1);
}

TEST(KernelPart, StepSampleLoadsAsOneSolidPart) {
  std::filesystem::path step = vextest::sharedStepFile("face_recognition_sample_part.stp");
  if (!std::filesystem::exists(step))
    GTEST_SKIP() << "the shared STEP sample " << step << " is not on this machine";
  LoadError error;
  auto part = loadPartFile(step.string(), &error);
  ASSERT_TRUE(part) << error.text();
  EXPECT_FALSE(part->solid.IsNull());
  EXPECT_GT(massProperties(*part).volume, 0);
  EXPECT_GT(part->solidSurfaces().size(), 10u);
  EXPECT_EQ(part->itemsOf<QuiltItem>(ItemType::Quilt).size(), 0u);
  EXPECT_EQ(part->name, "face_recognition_sample_part");
}

TEST(KernelPart, EveryTruncatedFileFailsWithAnErrorAndNothingLoaded) {
  auto dir = vextest::makeDir("truncated");
  const std::string text = kPlate;
  // Cuts the plate at every seventh length, starting with an empty file. The full text is never
  // written, and each shorter prefix must fail with a fault.
  for (size_t n = 0; n < text.size(); n += 7) {
    vextest::writeFile(dir / "cut.prt", text.substr(0, n));
    LoadError error;
    auto part = loadPartFile((dir / "cut.prt").string(), &error);
    EXPECT_FALSE(part) << n;
    EXPECT_FALSE(error.fault.empty()) << n;
  }
}

TEST(KernelPart, KernelFailuresAreFaultsOfTheFile) {
  auto dir = vextest::makeDir("kernel");
  // A box side of 1e300 or 1e-300 must fail with more than just the bare prefix "the geometry
  // kernel failed: ".
  for (const char* size : {"1e300", "1e-300"}) {
    vextest::writeFile(
        dir / "huge.prt",
        std::string(R"({"features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [)") +
            size +
            R"(, 1, 1]}}}, {"id": 2, "type": "hole", "hole": {"point": [0.5, 0.5, 1], "diameter": 0.2, "depth": "through"}}]})");
    LoadError error;
    EXPECT_FALSE(loadPartFile((dir / "huge.prt").string(), &error)) << size;
    EXPECT_NE(error.fault, "the geometry kernel failed: ") << size;
  }
}

// place is a JSON pointer such as "/features/0/id" or a "line L, column C" position, and fault
// only has to be contained in the message.
struct BrokenCase {
  const char* name;
  std::string text;
  const char* place;
  const char* fault;  // a part of the fault's text
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.name;
}

class BrokenModelFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenModelFile, NamesFilePlaceAndFaultAndLoadsNothing) {
  const BrokenCase& c = GetParam();
  auto dir = vextest::makeDir("broken");
  vextest::writeFile(dir / "broken.prt", c.text);
  LoadError error;
  auto part = loadPartFile((dir / "broken.prt").string(), &error);
  EXPECT_FALSE(part);
  EXPECT_EQ(error.file, (dir / "broken.prt").string());
  EXPECT_EQ(error.place, c.place);
  EXPECT_NE(error.fault.find(c.fault), std::string::npos) << error.fault;
  // The error's full text must name the file, followed by ": ".
  EXPECT_NE(error.text().find(error.file + ": "), std::string::npos);
}

// A valid 1 x 2 x 3 box with id 1, so each case fails only on the part it adds.
const char* kBox = R"({"id": 1, "type": "protrusion", "add": {"box": {"size": [1, 2, 3]}}})";

// Pointer indices count from 0: "/layers/0/items/1" is the entry 99. The id 4294967297 is 2^32 +
// 1, which does not fit in 32 bits. Box, hole and cut sizes above 1e6 are refused at the named
// member before the kernel runs.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenModelFile,
    ::testing::Values(
        BrokenCase{"BadJson", "{\n  \"features\": [\n    {\"id\": 1,, }\n  ]\n}",
                   "line 3, column 14", "bad JSON"},
        BrokenCase{"MissingStepFile",
                   R"({"features": [{"id": 1, "type": "import", "file": "nowhere.stp"}]})",
                   "/features/0/file", "does not exist"},
        BrokenCase{
            "NegativeSize",
            R"({"features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [10, -2, 3]}}}]})",
            "/features/0/add/box/size/1", "a negative size"},
        BrokenCase{"UnknownLengthUnit", R"({"units": {"length": "furlong"}, "features": []})",
                   "/units/length", "an unknown length unit \"furlong\""},
        BrokenCase{"UnknownMassUnit",
                   R"({"units": {"length": "mm", "mass": "stone"}, "features": []})", "/units/mass",
                   "an unknown mass unit \"stone\""},
        BrokenCase{"LayerNamesMissingItem",
                   (std::string(R"({"features": [)") + kBox +
                    R"(], "layers": [{"name": "L", "status": "hidden", "items": [1, 99]}]})"),
                   "/layers/0/items/1", "the layer item 99 names no feature or item"},
        BrokenCase{
            "FeatureNamesMissingAppearance",
            R"({"features": [{"id": 1, "type": "protrusion", "appearance": "red", "add": {"box": {"size": [1, 1, 1]}}}]})",
            "/features/0/appearance", "no appearance is named \"red\""},
        BrokenCase{
            "DuplicateId",
            R"({"features": [{"id": 1, "type": "datum_plane"}, {"id": 1, "type": "datum_plane"}]})",
            "/features/1/id", "the id 1 is used twice"},
        BrokenCase{
            "CutWithoutSolid",
            R"({"features": [{"id": 1, "type": "cut", "cut": {"sphere": {"centre": [0, 0, 0], "radius": 1}}}]})",
            "/features/0", "a cut with no solid before it"},
        BrokenCase{
            "MisspeltMember",
            R"({"features": [{"id": 1, "type": "protrusion", "apperance": "red", "add": {"box": {"size": [1, 1, 1]}}}]})",
            "/features/0/apperance", "an unknown member \"apperance\""},
        BrokenCase{
            "InstanceChangesMissingFeature",
            (std::string(R"({"features": [)") + kBox +
             R"(], "family_table": {"instances": [{"name": "A", "features": {"9": {"status": "suppressed"}}}]}})"),
            "/family_table/instances/0/features/9", "names no feature"},
        BrokenCase{"RepresentationExcludesMissingFeature",
                   (std::string(R"({"features": [)") + kBox +
                    R"(], "simplified_reps": [{"name": "R", "exclude": [1, 9]}]})"),
                   "/simplified_reps/0/exclude/1", "the exclusion names no feature"},
        BrokenCase{"UnknownFeatureType", R"({"features": [{"id": 1, "type": "weld"}]})",
                   "/features/0/type", "an unknown feature type \"weld\""},
        BrokenCase{"NumberBeyondTheDoubleRange", "1e3030=", "line 1, column 1",
                   "a number beyond the range"},
        BrokenCase{"DensityBeyondTheDoubleRange",
                   "{\"material\": {\"name\": \"STEEL\",\n  \"density\": -1e400}, \"features\": []}",
                   "line 2, column 14", "a number beyond the range"},
        BrokenCase{"WholeNumberBeyondItsRange",
                   R"({"features": [{"id": 4294967297, "type": "datum_plane"}]})", "/features/0/id",
                   "a whole number out of range"},
        BrokenCase{"NestingDeeperThanAModelNeeds",
                   std::string(R"({"features": [], "family_table": {"instances": [{"name": "A", )"
                               R"("features": {"1": {"x": )") +
                       std::string(100000, '[') + std::string(100000, ']') + "}}}]}}",
                   "line 1, column 181", "nested deeper than"},
        // Sizes near 1e9 sent the kernel's cut into an endless search.
        BrokenCase{"HoleWiderThanTheKernelCuts",
                   (std::string(R"({"features": [)") + kBox +
                    R"(, {"id": 2, "type": "hole", "hole": {"point": [0.5, 1, 3], "diameter": 1e9, "depth": 1}}]})"),
                   "/features/1/hole/diameter",
                   "a size of 1000000000 beyond the geometry kernel's limit of 1e6"},
        BrokenCase{"HoleDeeperThanTheKernelCuts",
                   (std::string(R"({"features": [)") + kBox +
                    R"(, {"id": 2, "type": "hole", "hole": {"point": [0.5, 1, 3], "diameter": 0.5, "depth": 1000000.5}}]})"),
                   "/features/1/hole/depth",
                   "a size of 1000000.5 beyond the geometry kernel's limit of 1e6"},
        BrokenCase{
            "CutCylinderWiderThanTheKernelCuts",
            (std::string(R"({"features": [)") + kBox +
             R"(, {"id": 2, "type": "cut", "cut": {"cylinder": {"base": [0, 0, 3], "axis": [0, 0, -1], "radius": 5e8, "height": 1}}}]})"),
            "/features/1/cut/cylinder/radius",
            "a size of 500000000 beyond the geometry kernel's limit of 1e6"},
        BrokenCase{
            "BoxLargerThanTheKernelBuilds",
            R"({"features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [1, 2e6, 1]}}}]})",
            "/features/0/add/box/size/1",
            "a size of 2000000 beyond the geometry kernel's limit of 1e6"},
        BrokenCase{
            "SurfaceAppearanceOffThePart",
            (std::string(R"({"features": [)") + kBox +
             R"(], "surface_appearances": [{"at": [5, 5, 5], "appearance": {"color": [1, 0, 0]}}]})"),
            "/surface_appearances/0/at", "no surface passes through"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexhost
