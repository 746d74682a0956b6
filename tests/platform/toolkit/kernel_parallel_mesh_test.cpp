// Meshing on several threads gives every surface the triangles one thread gives, in a part and in
// each part of a STEP assembly, and the thread count follows the machine, capped by
// VEXTRA_THREADS.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <OSD_ThreadPool.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <filesystem>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <string>
#include <vector>

#include "MeshThreads.h"
#include "ModelFile.h"
#include "ShapeFiles.h"
#include "Tessellate.h"
#include "vex_test_support.h"

namespace vexhost {
namespace {

namespace fs = std::filesystem;

// Many faces of every kind the kernel meshes apart: planes, split cylinders, a sphere, a cone,
// a torus and a quilt.
std::string manyFacesPart() {
  std::string holes;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      holes += R"(, {"id": )" + std::to_string(10 + 3 * i + j) +
               R"(, "type": "hole", "hole": {"point": [)" + std::to_string(15 + 22 * i) + ", " +
               std::to_string(12 + 18 * j) + R"(, 20], "diameter": )" + std::to_string(4 + i + j) +
               R"(, "depth": "through"}})";
  return R"({"features": [
    {"id": 1, "type": "protrusion", "add": {"box": {"size": [100, 60, 20]}}})" +
         holes + R"(,
    {"id": 2, "type": "protrusion", "add": {"sphere": {"centre": [0, 0, 20], "radius": 10}}},
    {"id": 3, "type": "protrusion", "add": {"cone": {"base": [100, 60, 20], "radius1": 8, "radius2": 3, "height": 12}}},
    {"id": 4, "type": "protrusion", "add": {"torus": {"centre": [50, 30, 0], "major": 30, "minor": 4}}},
    {"id": 5, "type": "quilt", "plane": {"origin": [50, 30, 60], "width": 40, "height": 20}}
  ]})";
}

std::unique_ptr<PartGeometry> load(const std::filesystem::path& file) {
  LoadError error;
  auto part = loadPartFile(file.string(), &error);
  EXPECT_TRUE(part) << error.text();
  return part;
}

// Four distinct parts, each a product of its own, under one assembly product: a drilled block,
// a sphere, a torus and a cone.
void writeSmallPartsAssembly(const fs::path& file) {
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  TopoDS_Shape block = BRepAlgoAPI_Cut(
      BRepPrimAPI_MakeBox(20, 10, 5).Shape(),
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 5, -1), gp_Dir(0, 0, 1)), 3, 7).Shape());
  const TopoDS_Shape parts[] = {block, BRepPrimAPI_MakeSphere(4).Shape(),
                                BRepPrimAPI_MakeTorus(6, 1.5).Shape(),
                                BRepPrimAPI_MakeCone(3, 1, 5).Shape()};
  TDF_Label top = shapes->NewShape();
  TDataStd_Name::Set(top, "top");
  int n = 0;
  for (const TopoDS_Shape& s : parts) {
    TDF_Label label = shapes->AddShape(s, false);
    TDataStd_Name::Set(label, ("part" + std::to_string(++n)).c_str());
    gp_Trsf away;
    away.SetTranslation(gp_Vec(30 * n, 0, 0));
    shapes->AddComponent(top, label, TopLoc_Location(away));
  }
  shapes->UpdateAssemblies();
  STEPCAFControl_Writer writer;
  ASSERT_TRUE(writer.Transfer(doc, STEPControl_AsIs));
  ASSERT_EQ(writer.Write(file.string().c_str()), IFSelect_RetDone);
  app->Close(doc);
}

// The same surfaces with the same vertices, normals, triangles and texture coordinates.
void expectSameMeshes(const std::vector<SurfaceMesh>& serial,
                      const std::vector<SurfaceMesh>& parallel) {
  ASSERT_EQ(parallel.size(), serial.size());
  for (size_t i = 0; i < serial.size(); ++i) {
    EXPECT_EQ(parallel[i].surface->id, serial[i].surface->id);
    EXPECT_EQ(parallel[i].vertices, serial[i].vertices) << "surface " << serial[i].surface->id;
    EXPECT_EQ(parallel[i].normals, serial[i].normals) << "surface " << serial[i].surface->id;
    EXPECT_EQ(parallel[i].triangles, serial[i].triangles) << "surface " << serial[i].surface->id;
    EXPECT_EQ(parallel[i].uv, serial[i].uv) << "surface " << serial[i].surface->id;
  }
}

class ParallelMesh : public ::testing::Test {
 protected:
  void TearDown() override { setMeshingThreads(0); }
};

TEST_F(ParallelMesh, FourThreadsGiveTheTrianglesOfOne) {
  auto dir = vextest::makeDir("parallel_mesh");
  vextest::writeFile(dir / "part.prt", manyFacesPart());
  for (double chord : {0.5, 0.02}) {
    // Each run meshes a part of its own: a mesh once made is kept with its geometry.
    setMeshingThreads(1);
    auto serialPart = load(dir / "part.prt");
    ASSERT_TRUE(serialPart);
    std::vector<SurfaceMesh> serial, parallel;
    ASSERT_TRUE(tessellatePart(*serialPart, chord, 0.3, true, &serial));
    setMeshingThreads(4);
    auto parallelPart = load(dir / "part.prt");
    ASSERT_TRUE(parallelPart);
    ASSERT_TRUE(tessellatePart(*parallelPart, chord, 0.3, true, &parallel));
    EXPECT_EQ(OSD_ThreadPool::DefaultPool()->NbThreads(), 4);
    ASSERT_GT(serial.size(), 30u);
    expectSameMeshes(serial, parallel);
  }
}

// An assembly of distinct small parts, as a STEP file brings them: each part meshed on four
// threads has the triangles it has on one.
TEST_F(ParallelMesh, EveryPartOfASteppedAssemblyMeshesAsOnOneThread) {
  auto dir = vextest::makeDir("parallel_mesh_assembly");
  const fs::path file = dir / "parts.stp";
  writeSmallPartsAssembly(file);
  std::vector<std::vector<SurfaceMesh>> meshes[2];
  std::vector<std::unique_ptr<PartGeometry>> parts;  // the meshes point at their surfaces
  for (int run = 0; run < 2; ++run) {
    setMeshingThreads(run == 0 ? 1 : 4);
    ShapeFile read;
    std::string fault;
    ASSERT_TRUE(readShapeFile(file.string(), &read, &fault)) << fault;
    for (const ShapeFile::Product& p : read.products) {
      if (p.assembly) continue;
      ShapeFile one;
      one.shape = p.shape;
      auto part = partFromShape(p.name, one, *read.unit);
      ASSERT_TRUE(part);
      meshes[run].emplace_back();
      ASSERT_TRUE(tessellatePart(*part, 0.05, 0.3, true, &meshes[run].back()));
      parts.push_back(std::move(part));
    }
  }
  ASSERT_EQ(meshes[0].size(), 4u);
  ASSERT_EQ(meshes[1].size(), meshes[0].size());
  for (size_t i = 0; i < meshes[0].size(); ++i) {
    SCOPED_TRACE("part " + std::to_string(i));
    ASSERT_FALSE(meshes[0][i].empty());
    expectSameMeshes(meshes[0][i], meshes[1][i]);
  }
}

TEST(MeshThreads, TheCapLimitsTheProcessorsWhenItIsAPositiveNumber) {
  struct Case {
    const char* cap;
    int processors, threads;
  };
  const Case cases[] = {{nullptr, 8, 8},
                        {"", 8, 8},
                        {"3", 8, 3},
                        {"1", 8, 1},
                        {"64", 8, 8},
                        {"0", 8, 8},
                        {"-2", 8, 8},
                        {"two", 8, 8},
                        {"2x", 8, 8},
                        {"4", 1, 1},
                        {"99999999999999999999", 8, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(cappedThreads(c.processors, c.cap), c.threads) << (c.cap ? c.cap : "(unset)");
}

}  // namespace
}  // namespace vexhost
