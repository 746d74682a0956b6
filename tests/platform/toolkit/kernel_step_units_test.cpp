// A STEP file in inches is translated straight into inches: its mesh at a chord in inches is
// the mesh of the same part written in millimetres at that chord in millimetres, scaled.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <gp_Ax2.hxx>

#include "ModelFile.h"
#include "Tessellate.h"
#include "vex_test_support.h"

namespace vexhost {
namespace {

constexpr double kMmPerInch = 25.4;

// A drilled block with a dome, in millimetres.
TopoDS_Shape domedBlock() {
  TopoDS_Shape s = BRepPrimAPI_MakeBox(60, 40, 20).Shape();
  for (double x : {15.0, 45.0})
    s = BRepAlgoAPI_Cut(
            s, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, 20, -1), gp::DZ()), 5, 22).Shape())
            .Shape();
  return BRepAlgoAPI_Fuse(s, BRepPrimAPI_MakeSphere(gp_Pnt(30, 20, 20), 8).Shape()).Shape();
}

// The writer keeps the shape's numbers and names the unit they are in.
void writeStep(const TopoDS_Shape& shape, const std::filesystem::path& file, const char* unit) {
  STEPControl_Writer writer;
  Interface_Static::SetCVal("write.step.unit", unit);
  IFSelect_ReturnStatus transferred = writer.Transfer(shape, STEPControl_AsIs);
  IFSelect_ReturnStatus written = writer.Write(file.c_str());
  Interface_Static::SetCVal("write.step.unit", "MM");
  ASSERT_EQ(transferred, IFSelect_RetDone);
  ASSERT_EQ(written, IFSelect_RetDone);
}

TEST(KernelStepUnits, AnInchPartMeshesAsItsMillimetreTwinScaled) {
  auto dir = vextest::makeDir("step_units");
  TopoDS_Shape shape = domedBlock();
  writeStep(shape, dir / "mm.stp", "MM");
  gp_Trsf toInches;
  toInches.SetScale(gp_Pnt(0, 0, 0), 1 / kMmPerInch);
  writeStep(BRepBuilderAPI_Transform(shape, toInches, true).Shape(), dir / "in.stp", "INCH");
  LoadError error;
  auto mm = loadPartFile((dir / "mm.stp").string(), &error);
  ASSERT_TRUE(mm) << error.text();
  auto in = loadPartFile((dir / "in.stp").string(), &error);
  ASSERT_TRUE(in) << error.text();
  EXPECT_EQ(in->lengthUnit.name, "in");
  for (double chordMm : {0.5, 0.05}) {
    std::vector<SurfaceMesh> inMm, inInch;
    ASSERT_TRUE(tessellatePart(*mm, chordMm, 0.3, false, &inMm));
    ASSERT_TRUE(tessellatePart(*in, chordMm / kMmPerInch, 0.3, false, &inInch));
    ASSERT_EQ(inInch.size(), inMm.size());
    ASSERT_GT(inMm.size(), 10u);
    for (size_t i = 0; i < inMm.size(); ++i) {
      // The files' numbers are rounded as text: the same points to a tenth of the chord, and
      // as many triangles (a flat face's diagonals may fall the other way).
      EXPECT_EQ(inInch[i].triangles.size(), inMm[i].triangles.size()) << "surface " << i;
      ASSERT_EQ(inInch[i].vertices.size(), inMm[i].vertices.size()) << "surface " << i;
      for (size_t v = 0; v < inMm[i].vertices.size(); ++v)
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(inInch[i].vertices[v][k] * kMmPerInch, inMm[i].vertices[v][k], chordMm / 10);
    }
  }
}

}  // namespace
}  // namespace vexhost
