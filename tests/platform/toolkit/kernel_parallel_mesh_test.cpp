// Meshing on several threads gives every surface the triangles one thread gives, and the thread
// count follows the machine, capped by VEXTRA_THREADS.
#include <gtest/gtest.h>

#include <OSD_ThreadPool.hxx>
#include <string>

#include "MeshThreads.h"
#include "ModelFile.h"
#include "Tessellate.h"
#include "vex_test_support.h"

namespace vexhost {
namespace {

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
    ASSERT_EQ(parallel.size(), serial.size());
    for (size_t i = 0; i < serial.size(); ++i) {
      EXPECT_EQ(parallel[i].surface->id, serial[i].surface->id);
      EXPECT_EQ(parallel[i].vertices, serial[i].vertices) << "surface " << serial[i].surface->id;
      EXPECT_EQ(parallel[i].normals, serial[i].normals) << "surface " << serial[i].surface->id;
      EXPECT_EQ(parallel[i].triangles, serial[i].triangles) << "surface " << serial[i].surface->id;
      EXPECT_EQ(parallel[i].uv, serial[i].uv) << "surface " << serial[i].surface->id;
    }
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
