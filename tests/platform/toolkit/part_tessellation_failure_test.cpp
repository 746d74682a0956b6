// Tessellation requests the kernel cannot mesh: the host calls answer a status instead of
// letting the kernel's exception out, and the part meshes again afterwards. A failure injected
// into the plug-in's array calls never reaches the arrays the host builds and frees itself.
#include <ProArray.h>
#include <ProMdl.h>
#include <ProSolid.h>
#include <ProSurface.h>
#include <ProTessellation.h>
#include <prodb.h>
#include <vexwin/paths.h>

#include "host/Text.h"
#include "host_fixture.h"

namespace {

// A ball on a block.
const char* kPart = R"({"units": {"length": "mm", "mass": "kg"},
  "features": [
    {"id": 5, "type": "protrusion", "add": {"box": {"corner": [-60, -60, -80], "size": [120, 120, 40]}}},
    {"id": 6, "type": "protrusion", "add": {"sphere": {"centre": [0, 0, 0], "radius": 50}}}
  ]})";

// A chord far beyond the part's size with an angle near 0: Open CASCADE's mesher throws.
constexpr double kChord = 1000.0;
constexpr double kAngle = 2.8e-13;

class PartTessellationFailure : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    auto dir = vextest::makeDir("tess failure");
    vextest::writeFile(dir / "ball.prt", kPart);
    std::wstring path = vexhost::widen(vexwin::toWindowsPath((dir / "ball.prt").string()));
    ASSERT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_PART, PRO_B_FALSE, &model_), PRO_TK_NO_ERROR);
  }
  ProPart part() const { return static_cast<ProPart>(model_); }
  ProMdl model_ = nullptr;
};

TEST_F(PartTessellationFailure, MeshTheKernelCannotMakeGivesAStatusAndTheNextOneWorks) {
  ProSurfaceTessellationData* tessellation = nullptr;
  ASSERT_EQ(ProPartTessellate(part(), 0.5, 0.5, PRO_B_TRUE, &tessellation), PRO_TK_NO_ERROR);
  ProPartTessellationFree(&tessellation);

  ProError status = PRO_TK_NO_ERROR;
  EXPECT_NO_THROW(status = ProPartTessellate(part(), kChord, kAngle, PRO_B_TRUE, &tessellation));
  EXPECT_EQ(status, PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(tessellation, nullptr);

  // The earlier parameters mesh again: nothing half-made is taken for their mesh.
  ASSERT_EQ(ProPartTessellate(part(), 0.5, 0.5, PRO_B_TRUE, &tessellation), PRO_TK_NO_ERROR);
  int count = 0;
  ProArraySizeGet(tessellation, &count);
  ASSERT_GT(count, 0);
  int id = -1;
  ASSERT_EQ(ProSurfaceIdGet(tessellation[0].surface, &id), PRO_TK_NO_ERROR);
  EXPECT_GT(tessellation[0].n_facets, 0);
  ProPartTessellationFree(&tessellation);

  int vertices = 0, facets = 0;
  Pro3dPnt* v = nullptr;
  ProVector* n = nullptr;
  float(*uv)[2] = nullptr;
  int(*f)[3] = nullptr;
  int answer = 0;
  EXPECT_NO_THROW(answer = prodb_surface_tessellation(model_, id, kChord, kAngle, nullptr,
                                                      &vertices, &v, &n, &uv, &facets, &f));
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(v, nullptr);
}

TEST_F(PartTessellationFailure, InjectedArrayFailuresLeaveTheHostsOwnArraysWhole) {
  for (const char* call : {"ProArrayAlloc", "ProArrayFree", "ProArraySizeGet", "ProArrayObjectAdd"})
    vexctl::injectFailure(call, 0, PRO_TK_GENERAL_ERROR);
  ProSurfaceTessellationData* tessellation = nullptr;
  ASSERT_EQ(ProPartTessellate(part(), 0.5, 0.5, PRO_B_TRUE, &tessellation), PRO_TK_NO_ERROR);
  ASSERT_NE(tessellation, nullptr);
  EXPECT_GT(tessellation[0].n_facets, 0);
  // Freed whole (the sanitizer build sees a leak otherwise).
  EXPECT_EQ(ProPartTessellationFree(&tessellation), PRO_TK_NO_ERROR);
  EXPECT_EQ(tessellation, nullptr);

  // The halves of the ball's split faces: the count is what the array holds.
  ProSurface* found = nullptr;
  int count = 0;
  int visits = 0;
  struct Data {
    ProMdl model;
    ProSurface** found;
    int* count;
    int* visits;
  } data{model_, &found, &count, &visits};
  ProSolidSurfaceVisit(
      static_cast<ProSolid>(model_),
      [](ProSurface surface, ProError, ProAppData app) -> ProError {
        auto* d = static_cast<Data*>(app);
        ProSrftype type = PRO_SRF_NONE;
        if (ProSurfaceTypeGet(surface, &type) != PRO_TK_NO_ERROR || type == PRO_SRF_PLANE)
          return PRO_TK_NO_ERROR;
        ++*d->visits;
        return ProSurfaceSameSrfsFind(static_cast<ProSolid>(d->model), surface, d->found, d->count);
      },
      nullptr, &data);
  ASSERT_GT(visits, 0);
  ASSERT_NE(found, nullptr);
  vexctl::clearInjections();
  int held = -1;
  ASSERT_EQ(ProArraySizeGet(found, &held), PRO_TK_NO_ERROR);
  EXPECT_EQ(held, count);
  EXPECT_GT(count, 0);
  ProArray array = found;
  ProArrayFree(&array);
}

}  // namespace
