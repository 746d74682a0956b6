// Tessellation of the kernel's parts: clockwise seen from outside, at the chord asked for, and
// one triangulation shared by the whole-part and the per-surface meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelFile.h"
#include "Tessellate.h"
#include "vex_test_support.h"

namespace vexhost {
namespace {

const char* kPart = R"({
  "features": [
    {"id": 1, "type": "protrusion", "add": {"box": {"size": [100, 60, 20]}}},
    {"id": 2, "type": "hole", "hole": {"point": [50, 30, 20], "diameter": 16, "depth": "through"}},
    {"id": 3, "type": "protrusion", "add": {"sphere": {"centre": [0, 0, 20], "radius": 10}}},
    {"id": 4, "type": "quilt", "plane": {"origin": [50, 30, 60], "width": 40, "height": 20}}
  ]
})";

// Loads kPart through a fresh folder. It uses EXPECT and not ASSERT because gtest's ASSERT macros
// only work in functions returning void, so each caller must still ASSERT_TRUE on the returned
// pointer.
std::unique_ptr<PartGeometry> load() {
  auto dir = vextest::makeDir("mesh");
  vextest::writeFile(dir / "part.prt", kPart);
  LoadError error;
  auto part = loadPartFile((dir / "part.prt").string(), &error);
  EXPECT_TRUE(part) << error.text();
  return part;
}

// Vector helpers for the winding test: with n = (v1 - v0) × (v2 - v0), the right-hand rule points
// n along the direction about which v0, v1, v2 run counter-clockwise.
Vec3 sub(const Vec3& a, const Vec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

TEST(KernelTessellation, TrianglesRunClockwiseSeenFromOutside) {
  auto part = load();
  ASSERT_TRUE(part);
  std::vector<SurfaceMesh> meshes;
  ASSERT_TRUE(tessellatePart(*part, 0.05, 0.3, false, &meshes));
  ASSERT_EQ(meshes.size(), part->solidSurfaces().size());
  int checked = 0;
  for (const auto& m : meshes) {
    ASSERT_FALSE(m.triangles.empty());
    for (const auto& t : m.triangles) {
      Vec3 n =
          cross(sub(m.vertices[t[1]], m.vertices[t[0]]), sub(m.vertices[t[2]], m.vertices[t[0]]));
      // A sliver with near-zero area has no reliable direction, so it is skipped and not counted.
      if (std::sqrt(dot(n, n)) < 1e-9) continue;
      // The first corner's vertex normal stands for the outward side of the whole triangle.
      Vec3 out = m.normals[t[0]];
      // Counter-clockwise about the inward direction is clockwise seen from outside.
      EXPECT_LT(dot(n, out), 0) << "surface " << m.surface->id;
      ++checked;
    }
  }
  // Guards against a pass that only skipped triangles or saw none.
  EXPECT_GT(checked, 100);
  // The hole's normals point to its axis, out of the material.
  for (const auto& m : meshes) {
    if (m.surface->feature->id != 2) continue;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      // The horizontal part of (axis - vertex) · normal. A vertex at (58, 30, z) with normal (-1,
      // 0, 0) gives (50 - 58) · (-1) = 8.
      double toAxis =
          (50 - m.vertices[i][0]) * m.normals[i][0] + (30 - m.vertices[i][1]) * m.normals[i][1];
      EXPECT_NEAR(toAxis, 8, 1e-6);  // unit normal, radius 8: the full distance to the axis
    }
  }
}

TEST(KernelTessellation, ChordHeightBoundsTheDeviation) {
  auto part = load();
  ASSERT_TRUE(part);
  for (double chord : {0.5, 0.01}) {
    std::vector<SurfaceMesh> meshes;
    ASSERT_TRUE(tessellatePart(*part, chord, 1.0, false, &meshes));
    for (const auto& m : meshes) {
      if (m.surface->feature->id != 2) continue;
      for (const auto& t : m.triangles) {
        // A flat triangle's centroid lies inside the cylinder, so 8 - r is how far the mesh sags
        // below the surface there. At chord 0.5 the centroid must stay at r ≥ 7.495, which is 0.5
        // with the 1% slack.
        Vec3 c{0, 0, 0};
        for (int k : t)
          for (int i = 0; i < 3; ++i) c[i] += m.vertices[k][i] / 3;
        double r = std::hypot(c[0] - 50, c[1] - 30);
        EXPECT_LE(8 - r, chord * 1.01);
      }
    }
  }
}

TEST(KernelTessellation, SurfaceMeshIsTheSameTriangulationWithTextureCoordinates) {
  auto part = load();
  ASSERT_TRUE(part);
  std::vector<SurfaceMesh> whole;
  ASSERT_TRUE(tessellatePart(*part, 0.1, 0.4, true, &whole));
  // Passing true adds the quilt's plane, which solidSurfaces() does not list.
  EXPECT_EQ(whole.size(), part->solidSurfaces().size() + 1);  // the quilt's plane
  for (const auto& w : whole) {
    SurfaceMesh one;
    // The per-surface call must give exactly the whole-part vertices and triangles, plus one uv
    // pair per vertex lying in [0, 1] to within 1e-9.
    ASSERT_TRUE(tessellateSurface(*part, w.surface, 0.1, 0.4, &one));
    EXPECT_EQ(one.vertices, w.vertices);
    EXPECT_EQ(one.triangles, w.triangles);
    ASSERT_EQ(one.uv.size(), one.vertices.size());
    for (const auto& uv : one.uv) {
      EXPECT_GE(uv[0], -1e-9);
      EXPECT_LE(uv[0], 1 + 1e-9);
      EXPECT_GE(uv[1], -1e-9);
      EXPECT_LE(uv[1], 1 + 1e-9);
    }
  }
}

TEST(KernelTessellation, ZeroMeansTheDefaultFineness) {
  auto part = load();
  ASSERT_TRUE(part);
  std::vector<SurfaceMesh> zero, fine;
  // Chord and angle of 0 must give the same triangles as the explicit values defaultFineness
  // reports.
  ASSERT_TRUE(tessellatePart(*part, 0, 0, false, &zero));
  double chord, angle;
  defaultFineness(*part, &chord, &angle);
  ASSERT_TRUE(tessellatePart(*part, chord, angle, false, &fine));
  ASSERT_EQ(zero.size(), fine.size());
  for (size_t i = 0; i < zero.size(); ++i) EXPECT_EQ(zero[i].triangles, fine[i].triangles);
}

// Surfaces asked for at two finenesses in turn, as the per-surface route does, mesh the part
// once per fineness, and each surface's mesh stays the whole part's at that fineness.
TEST(KernelTessellation, AlternatingFinenessesMeshThePartOncePerFineness) {
  auto part = load();
  ASSERT_TRUE(part);
  std::vector<SurfaceMesh> whole, wholeDefault;
  ASSERT_TRUE(tessellatePart(*part, 0.1, 0.4, true, &whole));
  ASSERT_TRUE(tessellatePart(*part, 0, 0, true, &wholeDefault));
  // One meshing for 0.1/0.4 and one for the default, each done once.
  EXPECT_EQ(meshingCount(*part), 2);
  ASSERT_EQ(whole.size(), wholeDefault.size());
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < whole.size(); ++i) {
      SurfaceMesh atQuality, atDefault;
      ASSERT_TRUE(tessellateSurface(*part, whole[i].surface, 0.1, 0.4, &atQuality));
      ASSERT_TRUE(tessellateSurface(*part, whole[i].surface, 0, 0, &atDefault));
      EXPECT_EQ(atQuality.vertices, whole[i].vertices);
      EXPECT_EQ(atQuality.triangles, whole[i].triangles);
      EXPECT_EQ(atDefault.triangles, wholeDefault[i].triangles);
    }
  }
  // Asking for the default's explicit values reuses the mesh made for 0, so the count stays 2 even
  // after the alternating rounds above. Only the new chord 0.2 makes a third meshing.
  double chord, angle;
  defaultFineness(*part, &chord, &angle);
  SurfaceMesh same;
  ASSERT_TRUE(tessellateSurface(*part, whole[0].surface, chord, angle, &same));
  EXPECT_EQ(meshingCount(*part), 2) << "0 is the default fineness, meshed already";
  ASSERT_TRUE(tessellateSurface(*part, whole[0].surface, 0.2, 0.4, &same));
  EXPECT_EQ(meshingCount(*part), 3);
}

}  // namespace
}  // namespace vexhost
