// Variants of part models: family table instances as models of their own, and simplified
// representations that rebuild the part without some features.
#include <ProFamtable.h>
#include <ProFeature.h>
#include <ProMdl.h>
#include <ProModelitem.h>
#include <ProSimprep.h>
#include <ProSolid.h>
#include <ProSurface.h>
#include <vexwin/paths.h>

#include <cmath>

#include "host/Text.h"
#include "host_fixture.h"
#include "part_collect.h"

// Retrieves by name and type with no folder, so the file is looked up in the working directory
// that SetUp sets first.
extern "C" ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model);

namespace {

namespace fs = std::filesystem;

// A 100 x 60 x 20 mm plate with a 16 mm through hole at the centre of its top, plus a datum plane.
// PLATE_SMALL shortens the box to 80 and moves the hole to stay centred, and PLATE_SOLID
// suppresses the hole. The two simplified reps leave out the hole or the datum.
const char* kPart = R"({"units": {"length": "mm", "mass": "kg"},
  "features": [
    {"id": 1, "type": "datum_plane", "name": "TOP", "origin": [0, 0, 20]},
    {"id": 5, "type": "protrusion", "name": "BASE", "add": {"box": {"size": [100, 60, 20]}}},
    {"id": 6, "type": "hole", "name": "HOLE", "hole": {"point": [50, 30, 20], "diameter": 16, "depth": "through"}}
  ],
  "family_table": {"instances": [
    {"name": "PLATE_SMALL", "features": {"5": {"add": {"box": {"size": [80, 60, 20]}}}, "6": {"hole": {"point": [40, 30, 20]}}}},
    {"name": "PLATE_SOLID", "features": {"6": {"status": "suppressed"}}}
  ]},
  "simplified_reps": [{"name": "NO_HOLE", "exclude": [6]}, {"name": "NO_DATUM", "exclude": [1]}]
})";

class PartVariantTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fs::path dir = vextest::makeDir("variants");
    vextest::writeFile(dir / "plate.prt", kPart);
    ASSERT_TRUE(session().changeWorkingDirectory(vexwin::toWindowsPath(dir.string())));
    ASSERT_EQ(ProMdlRetrieve(L"plate", PRO_MDL_PART, &model_), PRO_TK_NO_ERROR);
    solid_ = static_cast<ProSolid>(model_);
  }
  // Volume from the solid's mass properties, with a null coordinate system.
  static double volume(ProMdl m) {
    ProMassProperty mp{};
    EXPECT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(m), nullptr, &mp), PRO_TK_NO_ERROR);
    return mp.volume;
  }
  // The callback counts through the comma operator and returns 0, so every surface is visited.
  int surfaceCount() {
    int n = 0;
    ProSolidSurfaceVisit(
        solid_,
        [](ProSurface, ProError, ProAppData d) -> ProError { return ++*static_cast<int*>(d), 0; },
        nullptr, &n);
    return n;
  }
  ProMdl model_ = nullptr;
  ProSolid solid_ = nullptr;
};

TEST_F(PartVariantTest, FamilyInstancesAreModelsOfTheirOwn) {
  ProFamtable table;
  ASSERT_EQ(ProFamtableInit(model_, &table), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProFamtableCheck(&table), PRO_TK_NO_ERROR);
  std::vector<ProFaminstance> instances;
  ASSERT_EQ(ProFamtableInstanceVisit(&table, collectRecord<ProFaminstance>, nullptr, &instances),
            PRO_TK_NO_ERROR);
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_EQ(std::wstring(instances[0].name), L"PLATE_SMALL");
  EXPECT_EQ(instances[0].parent, model_);

  ProMdl small = nullptr;
  EXPECT_EQ(ProFaminstanceMdlGet(&instances[0], &small), PRO_TK_E_NOT_FOUND);  // not retrieved yet
  ASSERT_EQ(ProFaminstanceRetrieve(&instances[0], &small), PRO_TK_NO_ERROR);
  ProMdl inSession = nullptr;
  ASSERT_EQ(ProFaminstanceMdlGet(&instances[0], &inSession), PRO_TK_NO_ERROR);
  EXPECT_EQ(inSession, small);
  EXPECT_NE(small, model_);
  ProName name;
  ASSERT_EQ(ProMdlNameGet(small, name), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(name), L"PLATE_SMALL");
  // 80 * 60 * 20 - pi * 8^2 * 20 = 96000 - 4021.2, about 91978.8.
  EXPECT_NEAR(volume(small), 80 * 60 * 20 - M_PI * 64 * 20, 1e-3);
  EXPECT_NEAR(volume(model_), 100 * 60 * 20 - M_PI * 64 * 20, 1e-3);  // the generic is unchanged
  ProMdl again = nullptr;
  // Retrieving an instance that is already in session hands back the same model, not a new one.
  ASSERT_EQ(ProFaminstanceRetrieve(&instances[0], &again), PRO_TK_NO_ERROR);
  EXPECT_EQ(again, small);
  ProFamtable instanceTable;
  ASSERT_EQ(ProFamtableInit(small, &instanceTable), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProFamtableCheck(&instanceTable), PRO_TK_E_NOT_FOUND);

  ProMdl solid = nullptr;
  ASSERT_EQ(ProFaminstanceRetrieve(&instances[1], &solid), PRO_TK_NO_ERROR);
  // With the hole suppressed, the volume is the full box, 120000.
  EXPECT_NEAR(volume(solid), 100 * 60 * 20, 1e-3);
  // The session holds the generic plus the two retrieved instances. Erasing one leaves two, and a
  // second erase of it finds nothing.
  EXPECT_EQ(session().models().size(), 3u);
  ASSERT_EQ(ProFaminstanceErase(&instances[0]), PRO_TK_NO_ERROR);
  EXPECT_EQ(session().models().size(), 2u);
  EXPECT_EQ(ProFaminstanceErase(&instances[0]), PRO_TK_E_NOT_FOUND);
  ProFaminstance unknown = instances[0];
  // A copy that keeps the parent but names an instance the table lacks.
  wcscpy(unknown.name, L"PLATE_HUGE");
  EXPECT_EQ(ProFaminstanceRetrieve(&unknown, &again), PRO_TK_E_NOT_FOUND);
}

TEST_F(PartVariantTest, RepresentationLeavesItsFeaturesOutUntilTheMasterReturns) {
  std::vector<ProSimprep> reps;
  ASSERT_EQ(ProSolidSimprepVisit(solid_, nullptr, collectRecord<ProSimprep>, &reps),
            PRO_TK_NO_ERROR);
  ASSERT_EQ(reps.size(), 2u);
  ProName name;
  // A simplified rep's name is read through a model item of type PRO_SIMP_REP.
  ProModelitem item{PRO_SIMP_REP, reps[0].id, model_};
  ASSERT_EQ(ProModelitemNameGet(&item, name), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(name), L"NO_HOLE");

  ProSimprep active;
  ProSimprepType type;
  ASSERT_EQ(ProSimprepActiveGet(solid_, &active), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSimprepTypeGet(&active, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_SIMPREP_MASTER_REP);
  item = ProModelitem{PRO_SIMP_REP, active.id, model_};
  ASSERT_EQ(ProModelitemNameGet(&item, name), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(name), L"Master Rep");
  // The master has six planes plus two half cylinders from the hole.
  EXPECT_EQ(surfaceCount(), 8);

  ProSurface before = nullptr;
  ProSolidSurfaceVisit(
      solid_,
      [](ProSurface s, ProError, ProAppData d) -> ProError {
        *static_cast<ProSurface*>(d) = s;
        // Whether or not the visit stops here, before holds a surface of the master geometry.
        return 1;
      },
      nullptr, &before);
  ProSimprep noHole;
  // The lower-case name still finds NO_HOLE, so rep names match in any case.
  ASSERT_EQ(ProSimprepInit(L"no_hole", 0, solid_, &noHole), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSimprepActivate(solid_, &noHole), PRO_TK_NO_ERROR);
  EXPECT_EQ(surfaceCount(), 6);
  // Without the hole the volume is the plain box: 100 * 60 * 20 = 120000.
  EXPECT_NEAR(volume(model_), 120000, 1e-3);
  int id;
  EXPECT_EQ(ProSurfaceIdGet(before, &id), PRO_TK_BAD_INPUTS);  // a surface of the former geometry
  ASSERT_EQ(ProSimprepActiveGet(solid_, &active), PRO_TK_NO_ERROR);
  EXPECT_EQ(active.id, noHole.id);
  ASSERT_EQ(ProSimprepTypeGet(&active, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_SIMPREP_USER_DEFINED);

  ProSimprep master;
  // A null name with id -1 selects the master, as the eight surfaces after activation show.
  ASSERT_EQ(ProSimprepInit(nullptr, -1, solid_, &master), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSimprepActivate(solid_, &master), PRO_TK_NO_ERROR);
  EXPECT_EQ(surfaceCount(), 8);
  EXPECT_EQ(ProSimprepInit(L"NO_SUCH", 0, solid_, &master), PRO_TK_E_NOT_FOUND);

  ProPart part = nullptr;
  // Retrieving by name a part already in session returns that same model and activates the named
  // rep, matched in any case.
  ASSERT_EQ(ProPartSimprepRetrieve(L"PLATE", PRO_SIMPREP_USER_DEFINED, L"No_Hole", &part),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(static_cast<ProMdl>(part), model_);
  EXPECT_EQ(surfaceCount(), 6);
  ASSERT_EQ(ProPartSimprepRetrieve(L"plate", PRO_SIMPREP_MASTER_REP, nullptr, &part),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(surfaceCount(), 8);
  EXPECT_EQ(ProPartSimprepRetrieve(L"plate", PRO_SIMPREP_USER_DEFINED, L"NO_SUCH", &part),
            PRO_TK_E_NOT_FOUND);
}

TEST_F(PartVariantTest, RepresentationSwitchInsideAVisitSkipsTheFormerItems) {
  struct State {
    ProSolid solid;
    int visited = 0;
  } state{solid_};
  ProError result = ProSolidSurfaceVisit(
      solid_,
      [](ProSurface s, ProError, ProAppData d) -> ProError {
        auto* st = static_cast<State*>(d);
        ++st->visited;
        int id;
        EXPECT_EQ(ProSurfaceIdGet(s, &id), PRO_TK_NO_ERROR);  // never a former surface
        ProSimprep rep;
        // The switch is made only on the first visit.
        if (st->visited == 1 && ProSimprepInit(L"NO_HOLE", 0, st->solid, &rep) == PRO_TK_NO_ERROR) {
          EXPECT_EQ(ProSimprepActivate(st->solid, &rep), PRO_TK_NO_ERROR);
        }
        return PRO_TK_NO_ERROR;
      },
      nullptr, &state);
  EXPECT_EQ(result, PRO_TK_NO_ERROR);
  // The switch drops the surfaces not yet visited, so the visit ends after the first one and still
  // reports success.
  EXPECT_EQ(state.visited, 1);
  // Features are visited by id, so a switch inside a feature visit goes on with the new items.
  int features = 0;
  EXPECT_EQ(ProSolidFeatVisit(
                solid_,
                [](ProFeature* f, ProError, ProAppData d) -> ProError {
                  ++*static_cast<int*>(d);
                  ProSimprep master;
                  // Every feature callback reactivates the master, and the visit must still reach
                  // all three features: the datum, the base and the hole.
                  ProSimprepInit(nullptr, -1, static_cast<ProSolid>(f->owner), &master);
                  ProSimprepActivate(static_cast<ProSolid>(f->owner), &master);
                  ProFeatStatus status;
                  return ProFeatureStatusGet(f, &status);
                },
                nullptr, &features),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(features, 3);
}

}  // namespace
