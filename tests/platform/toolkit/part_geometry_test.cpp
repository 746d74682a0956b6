// The geometry of part models through the toolkit: the visit rule, the halves of a drilled
// hole as the hole finder reads them, features, layers, curves, datum planes, data records,
// failure injection and handles of erased models.
#include <ProArray.h>
#include <ProCurve.h>
#include <ProEdge.h>
#include <ProFeature.h>
#include <ProLayer.h>
#include <ProMdl.h>
#include <ProModelitem.h>
#include <ProSimprep.h>
#include <ProSolid.h>
#include <prodb.h>
#include <vexwin/paths.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "host/Text.h"
#include "host_fixture.h"
#include "part_collect.h"

namespace {

namespace fs = std::filesystem;

// A 100 by 60 by 20 box with a 16 mm through hole at (50, 30) from its top face at z 20. The datum
// plane TOP sits on that face with item id 103. Feature 7 is a suppressed boss. Feature 8 is a
// hidden line curve numbered 10. Feature 9 is a composite curve numbered 9, and its arc component
// 111 is inactive. The hidden layer SKETCH lists item 109 and feature 8.
const char* kPart = R"({"units": {"length": "mm", "mass": "kg"},
  "features": [
    {"id": 3, "type": "datum_plane", "name": "TOP", "item_id": 103, "origin": [50, 30, 20], "normal": [0, 0, 1], "size": [120, 80]},
    {"id": 5, "type": "protrusion", "name": "BASE", "add": {"box": {"size": [100, 60, 20]}}},
    {"id": 6, "type": "hole", "name": "HOLE", "hole": {"point": [50, 30, 20], "diameter": 16, "depth": "through"}},
    {"id": 7, "type": "protrusion", "name": "BOSS", "status": "suppressed", "add": {"cylinder": {"base": [0, 0, 20], "radius": 5, "height": 5}}},
    {"id": 8, "type": "curve", "name": "LINE", "number": 10, "visible": false, "item_id": 108,
     "curve": {"line": {"from": [0, 0, 30], "to": [100, 0, 30]}, "line_style": "phantom", "color": "datum"}},
    {"id": 9, "type": "curve", "name": "OUTLINE", "number": 9, "hidden": true, "item_id": 109, "composite": [
      {"id": 110, "line": {"from": [0, 0, 40], "to": [10, 0, 40]}},
      {"id": 111, "arc": {"centre": [10, 5, 40], "x_direction": [0, -1, 0], "radius": 5, "start_angle": 0, "end_angle": 180}, "inactive": true}
    ]}
  ],
  "layers": [{"name": "SKETCH", "status": "hidden", "items": [109, 8]}, {"name": "ALL", "items": [5]}]
})";

// Each test gets a fresh directory holding this part, loaded as a part through a Windows-style
// wide path, with both the model and solid handles kept.
class PartGeometryTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fs::path dir = vextest::makeDir("geometry");
    vextest::writeFile(dir / "part.prt", kPart);
    std::wstring path = vexhost::widen(vexwin::toWindowsPath((dir / "part.prt").string()));
    // A fatal failure in SetUp keeps the test body from running, so the tests never see a null
    // model_.
    ASSERT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_PART, PRO_B_FALSE, &model_), PRO_TK_NO_ERROR);
    solid_ = static_cast<ProSolid>(model_);
  }
  // Collects every solid surface in visit order with no filter. The visit's status is dropped, so
  // a failed visit shows only as an empty vector.
  std::vector<ProSurface> surfaces() {
    std::vector<ProSurface> out;
    ProSolidSurfaceVisit(solid_, collectHandle<ProSurface>, nullptr, &out);
    return out;
  }
  ProMdl model_ = nullptr;
  ProSolid solid_ = nullptr;
};

// ---- the visit rule ----------------------------------------------------------------------

struct VisitCase {
  const char* name;
  ProError filterAnswer;  // for every surface
  // Checked from the third call on, so it answers for every later surface too, not just the third.
  ProError actionAnswer;  // for the surface visited third; 0 before it
  // What ProSolidSurfaceVisit itself is expected to return.
  ProError result;
  // How many times the action is expected to run.
  int visited;
};

class VisitRule : public PartGeometryTest, public ::testing::WithParamInterface<VisitCase> {};

// Expects the visit to go on while the action answers NO_ERROR or CONTINUE, and to stop and return
// any other status, positive ones included. When the filter skips every surface, the visit returns
// E_NOT_FOUND without running the action.
TEST_P(VisitRule, ActionStatusGoesOnOrStopsAndFilterSkips) {
  const VisitCase& c = GetParam();
  struct State {
    const VisitCase* c;
    int visited = 0;
    std::vector<ProError> statuses;
  } state{&c, 0, {}};
  ProError result = ProSolidSurfaceVisit(
      solid_,
      [](ProSurface, ProError status, ProAppData d) -> ProError {
        auto* s = static_cast<State*>(d);
        s->statuses.push_back(status);
        // The counter reaches 1 and 2 with NO_ERROR, then answers actionAnswer from 3 on. With
        // GENERAL_ERROR or 5 the visit stops there with visited at 3. With CONTINUE it runs on
        // through all 8 surfaces.
        return ++s->visited >= 3 ? s->c->actionAnswer : PRO_TK_NO_ERROR;
      },
      [](ProSurface, ProAppData d) -> ProError { return static_cast<State*>(d)->c->filterAnswer; },
      &state);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(state.visited, c.visited);
  for (ProError s : state.statuses)
    EXPECT_EQ(s, c.filterAnswer);  // the filter's answer reaches the action
}

// The plate with a hole has 8 surfaces: six planes and two half cylinders.
INSTANTIATE_TEST_SUITE_P(
    Visits, VisitRule,
    ::testing::Values(VisitCase{"GoesOnAfterNoError", 0, PRO_TK_NO_ERROR, PRO_TK_NO_ERROR, 8},
                      VisitCase{"GoesOnAfterContinue", 0, PRO_TK_CONTINUE, PRO_TK_NO_ERROR, 8},
                      VisitCase{"StopsAndReturnsOtherStatus", 0, PRO_TK_GENERAL_ERROR,
                                PRO_TK_GENERAL_ERROR, 3},
                      VisitCase{"StopsOnPositiveStatus", 0, 5, 5, 3},
                      VisitCase{"FilterSkipsAllGivesNotFound", PRO_TK_CONTINUE, PRO_TK_NO_ERROR,
                                PRO_TK_E_NOT_FOUND, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With no quilts the visit returns E_NOT_FOUND, the same answer as a filter that skips everything.
TEST_F(PartGeometryTest, QuiltVisitOfAPartWithoutQuiltsFindsNothing) {
  EXPECT_EQ(ProSolidQuiltVisit(
                solid_, [](ProQuilt, ProError, ProAppData) -> ProError { return PRO_TK_NO_ERROR; },
                nullptr, nullptr),
            PRO_TK_E_NOT_FOUND);
}

// ---- the two halves of a hole, as the hole finder reads them ------------------------------

TEST_F(PartGeometryTest, HoleIsTwoHalvesWithTwoSharedStraightSeams) {
  std::vector<ProSurface> cylinders;
  for (ProSurface s : surfaces()) {
    ProSrftype type;
    ASSERT_EQ(ProSurfaceTypeGet(s, &type), PRO_TK_NO_ERROR);
    if (type == PRO_SRF_CYL) cylinders.push_back(s);
  }
  // A through hole is expected as two half cylinders, not one closed surface.
  ASSERT_EQ(cylinders.size(), 2u);
  ProArray same = nullptr;
  // An empty array of surface handles. ProSurfaceSameSrfsFind writes the found surfaces through
  // the pointer to it.
  ASSERT_EQ(ProArrayAlloc(0, sizeof(ProSurface), 1, &same), PRO_TK_NO_ERROR);
  int count = 0;
  ProSurface* sameSurfaces = static_cast<ProSurface*>(same);
  ASSERT_EQ(ProSurfaceSameSrfsFind(solid_, cylinders[0], &sameSurfaces, &count), PRO_TK_NO_ERROR);
  ASSERT_EQ(count, 2);
  // Compared as sets, because the order of the two halves is not fixed.
  EXPECT_EQ(std::set<ProSurface>(sameSurfaces, sameSurfaces + 2),
            std::set<ProSurface>(cylinders.begin(), cylinders.end()));
  // The result is a toolkit array, so it goes back through ProArrayFree once its contents are
  // copied.
  ProArray back = sameSurfaces;
  ProArrayFree(&back);

  // Collects each contour of a surface; the visit status is ignored.
  auto contoursOf = [](ProSurface s) {
    std::vector<ProContour> out;
    ProSurfaceContourVisit(s, collectHandle<ProContour>, nullptr, &out);
    return out;
  };
  // The filter passes only edges whose type reads as a line and skips the rest with CONTINUE. With
  // no straight edges the visit would return E_NOT_FOUND and fail the EXPECT.
  auto lineEdges = [](ProSurface s, ProContour c) {
    std::vector<ProEdge> out;
    EXPECT_EQ(ProContourEdgeVisit(
                  s, c, collectHandle<ProEdge>,
                  [](ProEdge e, ProAppData) -> ProError {
                    ProEnttype t;
                    return ProEdgeTypeGet(e, &t) == PRO_TK_NO_ERROR && t == PRO_ENT_LINE
                               ? PRO_TK_NO_ERROR
                               : PRO_TK_CONTINUE;
                  },
                  &out),
              PRO_TK_NO_ERROR);
    return out;
  };
  ProSurface a = cylinders[0], b = cylinders[1];
  auto ca = contoursOf(a), cb = contoursOf(b);
  ASSERT_EQ(ca.size(), 1u);
  ASSERT_EQ(cb.size(), 1u);
  auto ea = lineEdges(a, ca[0]), eb = lineEdges(b, cb[0]);
  // Each half has two straight seams, one at each side where the halves meet.
  ASSERT_EQ(ea.size(), 2u);
  int shared = 0;
  // For each seam, both neighbouring surfaces must be the two halves. A seam counts as shared when
  // the same edge handle is also among b's straight edges.
  for (ProEdge e : ea) {
    Pro3dPnt* points = nullptr;
    double* params = nullptr;
    ProSurface neighbours[2] = {nullptr, nullptr};
    int n = 0;
    ASSERT_EQ(ProEdgeTessellationGet(e, &points, neighbours, &params, &n), PRO_TK_NO_ERROR);
    EXPECT_GE(n, 2);
    EXPECT_EQ(std::set<ProSurface>(neighbours, neighbours + 2), (std::set<ProSurface>{a, b}));
    if (std::find(eb.begin(), eb.end(), e) != eb.end()) ++shared;
    // Points and parameters come back as toolkit arrays and are freed here. The neighbour pair is
    // a plain local array.
    ProArray pa = points, ta = params;
    ProArrayFree(&pa);
    ProArrayFree(&ta);
  }
  EXPECT_EQ(shared, 2);

  // Evaluated at u 0 and π over the contour's v range: diameter 16, axis ends (50, 30, 0|20).
  ProUvParam box[2];
  // box[0] and box[1] are the contour's low and high uv corners; index 1 holds the v bounds used
  // below.
  ASSERT_EQ(ProContourBoundbox2dCompute(ca[0], a, box), PRO_TK_NO_ERROR);
  Pro3dPnt p[4];
  // u 0 and π are opposite points across the half. So at each v end the pair lies one diameter
  // apart in x and y, and its midpoint lies on the axis.
  double uv[4][2] = {{0, box[0][1]}, {M_PI, box[0][1]}, {0, box[1][1]}, {M_PI, box[1][1]}};
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(ProSurfaceXyzdataEval(a, uv[i], p[i], nullptr, nullptr, nullptr), PRO_TK_NO_ERROR);
  // A radius of 8 puts the opposite points 2 × 8 = 16 apart.
  EXPECT_NEAR(std::hypot(p[1][0] - p[0][0], p[1][1] - p[0][1]), 16, 1e-9);
  std::set<double> ends;
  for (int k : {0, 2}) {
    EXPECT_NEAR((p[k][0] + p[k + 1][0]) / 2, 50, 1e-9);
    EXPECT_NEAR((p[k][1] + p[k + 1][1]) / 2, 30, 1e-9);
    // Midpoint heights are rounded to six decimals so tiny floating error still matches the set
    // {0, 20}.
    ends.insert(std::round((p[k][2] + p[k + 1][2]) / 2 * 1e6) / 1e6);
  }
  EXPECT_EQ(ends, (std::set<double>{0, 20}));
}

// ---- features, items and layers ----------------------------------------------------------

TEST_F(PartGeometryTest, FeaturesComeInNumberOrderWithStatusVisibilityAndItems) {
  // One record per visited feature. Zero-initialised, so items starts at 0 and name stays empty
  // when the name lookup fails.
  struct Seen {
    int id, number, status, visible, hidden, type, items;
    std::wstring name;
  };
  std::vector<Seen> seen;
  ASSERT_EQ(ProSolidFeatVisit(
                solid_,
                [](ProFeature* f, ProError, ProAppData d) -> ProError {
                  Seen s{};
                  s.id = f->id;
                  ProBoolean b;
                  ProFeatureNumberGet(f, &s.number);
                  ProFeatureStatusGet(f, &s.status);
                  ProFeatureVisibilityGet(f, &b);
                  s.visible = b;
                  ProModelitemIsHidden(f, &b);
                  s.hidden = b;
                  ProFeatureTypeGet(f, &s.type);
                  ProName name;
                  if (ProModelitemNameGet(f, name) == PRO_TK_NO_ERROR) s.name = name;
                  // Nested visit: all the feature's items.
                  ProFeatureGeomitemVisit(
                      f, PRO_TYPE_UNUSED,
                      [](ProGeomitem*, ProError, ProAppData n) -> ProError {
                        // The comma expression bumps the counter and returns 0 (NO_ERROR), so
                        // every item is visited. The nested visit's own status is dropped, which
                        // lets a feature with no items just keep 0.
                        return ++*static_cast<int*>(n), 0;
                      },
                      nullptr, &s.items);
                  static_cast<std::vector<Seen>*>(d)->push_back(s);
                  return PRO_TK_NO_ERROR;
                },
                nullptr, &seen),
            PRO_TK_NO_ERROR);
  // All six features are visited, the suppressed boss included.
  ASSERT_EQ(seen.size(), 6u);
  std::vector<int> order;
  for (const auto& s : seen) order.push_back(s.id);
  // 9 comes before 8 because their numbers are 9 and 10, even though the file lists 8 first.
  EXPECT_EQ(order, (std::vector<int>{3, 5, 6, 7, 9, 8}));
  std::map<int, Seen> byId;
  for (const auto& s : seen) byId[s.id] = s;
  EXPECT_EQ(byId[7].status, PRO_FEAT_SUPPRESSED);
  EXPECT_EQ(byId[7].items, 0);
  EXPECT_EQ(byId[8].visible, PRO_B_FALSE);
  EXPECT_EQ(byId[9].hidden, PRO_B_TRUE);
  EXPECT_EQ(byId[5].status, PRO_FEAT_ACTIVE);
  EXPECT_EQ(byId[5].type, PRO_FEAT_PROTRUSION);
  EXPECT_EQ(byId[3].type, PRO_FEAT_DATUM);
  EXPECT_EQ(byId[6].name, L"HOLE");
  EXPECT_EQ(byId[3].items, 1);  // the datum plane
  EXPECT_EQ(byId[9].items, 1);  // the composite curve, not its components
  EXPECT_GT(byId[6].items, 2);  // two half cylinders and their edges
}

TEST_F(PartGeometryTest, DatumPlaneIsASurfaceOfItsFeatureWithPlaneData) {
  // A feature handle built by hand from type, id and owner model, here the datum plane TOP.
  ProFeature top{PRO_FEATURE, 3, model_};
  std::vector<ProGeomitem> items;
  // Only surface items pass the type filter. collectRecord copies each item record.
  ASSERT_EQ(ProFeatureGeomitemVisit(&top, PRO_SURFACE, collectRecord<ProGeomitem>, nullptr, &items),
            PRO_TK_NO_ERROR);
  ASSERT_EQ(items.size(), 1u);
  // 103 is the datum plane's item_id from the file.
  EXPECT_EQ(items[0].id, 103);
  ProSurface plane;
  ASSERT_EQ(ProGeomitemToSurface(&items[0], &plane), PRO_TK_NO_ERROR);
  ProEdge notAnEdge;
  // A surface item is refused as an edge.
  EXPECT_EQ(ProGeomitemToEdge(&items[0], &notAnEdge), PRO_TK_BAD_INPUTS);
  ProBoolean datum = PRO_B_FALSE;
  ASSERT_EQ(ProSurfaceIsDatumPlane(model_, plane, &datum), PRO_TK_NO_ERROR);
  EXPECT_EQ(datum, PRO_B_TRUE);
  // The first solid surface is a face of the box, not a datum plane.
  ASSERT_EQ(ProSurfaceIsDatumPlane(model_, surfaces()[0], &datum), PRO_TK_NO_ERROR);
  EXPECT_EQ(datum, PRO_B_FALSE);
  for (ProSurface s : surfaces()) EXPECT_NE(s, plane);  // not a surface of the solid

  ProGeomitemdata* data = nullptr;
  ASSERT_EQ(ProSurfaceDataGet(plane, &data), PRO_TK_NO_ERROR);
  ASSERT_EQ(data->obj_type, PRO_SURFACE);
  const ProSurfacedata& sd = *data->p_surface_data;
  EXPECT_EQ(sd.type, PRO_SRF_PLANE);
  // The plane's normal lies along z, with either sign accepted.
  EXPECT_NEAR(std::fabs(sd.srf_shape.e3[2]), 1, 1e-12);
  // The 120 by 80 plane is centred at (50, 30, 20): x runs 50 − 60 = −10 to 110, y runs 30 − 40 =
  // −10 to 70, and z stays at 20.
  EXPECT_NEAR(sd.xyz_min[0], -10, 1e-6);
  EXPECT_NEAR(sd.xyz_max[1], 70, 1e-6);
  EXPECT_NEAR(sd.xyz_max[2], 20, 1e-6);
  EXPECT_EQ(ProGeomitemdataFree(&data), PRO_TK_NO_ERROR);
  // The free clears the caller's pointer.
  EXPECT_EQ(data, nullptr);
}

TEST_F(PartGeometryTest, HiddenLayerListsItsItemsAndCompositeComponents) {
  struct Layers {
    // Each layer's display status paired with a copy of its items.
    std::vector<std::pair<int, std::vector<ProLayerItem>>> seen;
  } layers;
  ASSERT_EQ(ProMdlLayerVisit(
                model_,
                [](ProLayer* l, ProAppData d) -> ProError {
                  ProLayerDisplay status;
                  ProLayerDisplaystatusGet(l, &status);
                  ProLayerItem* items = nullptr;
                  int n = 0;
                  // The items array is copied, then freed with ProArrayFree before the next layer.
                  EXPECT_EQ(ProLayerItemsGet(l, &items, &n), PRO_TK_NO_ERROR);
                  static_cast<Layers*>(d)->seen.push_back(
                      {status, std::vector<ProLayerItem>(items, items + n)});
                  ProArray a = items;
                  ProArrayFree(&a);
                  return PRO_TK_NO_ERROR;
                },
                nullptr, &layers),
            PRO_TK_NO_ERROR);
  // Layers come in file order: SKETCH (hidden), then ALL.
  ASSERT_EQ(layers.seen.size(), 2u);
  EXPECT_EQ(layers.seen[0].first, PRO_LAYER_TYPE_HIDDEN);
  EXPECT_EQ(layers.seen[1].first, PRO_LAYER_TYPE_NORMAL);
  // SKETCH lists 109 as a curve item and 8 as a feature, keeping the file's order.
  ASSERT_EQ(layers.seen[0].second.size(), 2u);
  EXPECT_EQ(layers.seen[0].second[0].type, PRO_CURVE);
  EXPECT_EQ(layers.seen[0].second[0].id, 109);
  EXPECT_EQ(layers.seen[0].second[1].type, PRO_FEATURE);

  ProCurve composite;
  // 109 is the item id of the composite curve, feature 9.
  ASSERT_EQ(ProCurveInit(solid_, 109, &composite), PRO_TK_NO_ERROR);
  ProEnttype type;
  ASSERT_EQ(ProCurveTypeGet(composite, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_ENT_CMP_CRV);
  std::vector<int> ids;
  ASSERT_EQ(ProCurveCompVisit(
                composite,
                [](ProCurve c, ProCurve, int, ProBoolean, ProError, ProAppData d) -> ProError {
                  int id = -1;
                  ProCurveIdGet(c, &id);
                  static_cast<std::vector<int>*>(d)->push_back(id);
                  return PRO_TK_NO_ERROR;
                },
                nullptr, &ids),
            PRO_TK_NO_ERROR);
  // Components come in the composite's own order.
  EXPECT_EQ(ids, (std::vector<int>{110, 111}));
  ProCurve arc;
  ASSERT_EQ(ProCurveInit(solid_, 111, &arc), PRO_TK_NO_ERROR);
  // An item handle built by hand for component 111; the file marks it inactive.
  ProGeomitem arcItem{PRO_CURVE, 111, model_};
  ProBoolean inactive = PRO_B_FALSE;
  ASSERT_EQ(ProGeomitemIsInactive(&arcItem, &inactive), PRO_TK_NO_ERROR);
  EXPECT_EQ(inactive, PRO_B_TRUE);
  ProCurve line;
  ASSERT_EQ(ProCurveInit(solid_, 108, &line), PRO_TK_NO_ERROR);
  // A plain line has no components, so the component visit is refused.
  EXPECT_EQ(
      ProCurveCompVisit(
          line,
          [](ProCurve, ProCurve, int, ProBoolean, ProError, ProAppData) -> ProError { return 0; },
          nullptr, nullptr),
      PRO_TK_BAD_CONTEXT);
  // 5 is the protrusion's feature id, and no curve has that id.
  EXPECT_EQ(ProCurveInit(solid_, 5, &line), PRO_TK_E_NOT_FOUND);  // a feature id, no curve
}

TEST_F(PartGeometryTest, ActiveRepresentationOfAPartIsTheMaster) {
  ProSimprep rep;
  ASSERT_EQ(ProSimprepActiveGet(solid_, &rep), PRO_TK_NO_ERROR);
  ProSimprepType type = -1;
  ASSERT_EQ(ProSimprepTypeGet(&rep, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_SIMPREP_MASTER_REP);
  ASSERT_EQ(ProMdlErase(model_), PRO_TK_NO_ERROR);
  // After the model is erased, the representation record taken from it is refused.
  EXPECT_EQ(ProSimprepTypeGet(&rep, &type), PRO_TK_BAD_INPUTS);
}

// ---- curve data -------------------------------------------------------------------------------

TEST_F(PartGeometryTest, CurveDataAndItsNurbsFormMeetAtTheEnds) {
  ProCurve line, arc;
  ASSERT_EQ(ProCurveInit(solid_, 108, &line), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProCurveInit(solid_, 111, &arc), PRO_TK_NO_ERROR);
  ProLinestyle style;
  ProColortype colour;
  ASSERT_EQ(ProCurveLinestyleGet(line, &style), PRO_TK_NO_ERROR);
  EXPECT_EQ(style, PRO_LINESTYLE_PHANTOM);
  ASSERT_EQ(ProCurveColorGet(line, &colour), PRO_TK_NO_ERROR);
  // The line's style and colour come from its line_style and color entries in the file.
  EXPECT_EQ(colour, 16);  // the colour map's datum entry

  ProGeomitemdata* data = nullptr;
  ASSERT_EQ(ProCurveDataGet(line, &data), PRO_TK_NO_ERROR);
  ASSERT_EQ(data->p_curve_data->type, PRO_ENT_LINE);
  // end2 is the file's "to" point, whose x is 100.
  EXPECT_EQ(data->p_curve_data->line.end2[0], 100);
  ProGeomitemdataFree(&data);

  ASSERT_EQ(ProCurveDataGet(arc, &data), PRO_TK_NO_ERROR);
  // A by-value copy, so its fields stay readable after the record is freed below.
  const ProArcdata a = data->p_curve_data->arc;
  EXPECT_EQ(a.type, PRO_ENT_ARC);
  EXPECT_NEAR(a.radius, 5, 1e-12);
  // The file's 0 to 180 degrees comes back in radians, a span of π.
  EXPECT_NEAR(a.end_angle - a.start_angle, M_PI, 1e-12);
  ProGeomitemdata* copy = data;
  EXPECT_EQ(ProGeomitemdataFree(&data), PRO_TK_NO_ERROR);
  // copy still points at the freed record, so the second free is refused.
  EXPECT_EQ(ProGeomitemdataFree(&copy), PRO_TK_BAD_INPUTS);  // freed once only

  ProCurvedata* nurbs = nullptr;
  ASSERT_EQ(ProCurveToNURBS(arc, &nurbs), PRO_TK_NO_ERROR);
  const ProBsplinedata& b = nurbs->b_spline;
  ASSERT_EQ(b.type, PRO_ENT_B_SPLINE);
  // The standard B-spline count: a degree-2 curve with 7 control points would need 7 + 2 + 1 = 10
  // knots.
  EXPECT_EQ(b.num_knots, b.num_c_points + b.degree + 1);
  ASSERT_NE(b.weights, nullptr);  // a circle is rational
  // Evaluates the arc from its own data: the origin plus the radius times (cos t along vector1 +
  // sin t along vector2).
  auto at = [&](double t) {
    std::array<double, 3> p;
    for (int i = 0; i < 3; ++i)
      p[i] = a.origin[i] + a.radius * (std::cos(t) * a.vector1[i] + std::sin(t) * a.vector2[i]);
    return p;
  };
  // The ends of the NURBS form must land on the arc's ends. From the file's centre (10, 5, 40), x
  // direction (0, −1, 0) and radius 5, angle 0 gives (10, 5 − 5, 40).
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.c_pnts[0][i], at(a.start_angle)[i], 1e-9);
    EXPECT_NEAR(b.c_pnts[b.num_c_points - 1][i], at(a.end_angle)[i], 1e-9);
  }
  EXPECT_NEAR(b.c_pnts[0][1], 0, 1e-9);  // the arc starts at (10, 0, 40)
  ProCurvedata* again = nullptr;
  ASSERT_EQ(ProCurveToNURBS(arc, &again), PRO_TK_NO_ERROR);
  // Each call hands out a separate record, and each must be freed on its own.
  EXPECT_NE(again, nurbs);  // a new record each call
  EXPECT_EQ(ProCurveDataFree(&again), PRO_TK_NO_ERROR);
  ProCurvedata* stale = nurbs;
  EXPECT_EQ(ProCurveDataFree(&nurbs), PRO_TK_NO_ERROR);
  // stale still holds the freed address, so the free is refused.
  EXPECT_EQ(ProCurveDataFree(&stale), PRO_TK_BAD_INPUTS);

  ProCurve composite;
  ASSERT_EQ(ProCurveInit(solid_, 109, &composite), PRO_TK_NO_ERROR);
  // A composite curve has no NURBS form through this call.
  EXPECT_EQ(ProCurveToNURBS(composite, &nurbs), PRO_TK_BAD_CONTEXT);
}

// ---- failure injection and erased models ----------------------------------------------------

TEST_F(PartGeometryTest, InjectedFailureAnswersTheNamedCall) {
  ProSurface s = surfaces()[0];
  int id = 0;
  // The three calls show the count picks which later call fails: the first succeeds, the second
  // returns the injected error, and the third succeeds again.
  vexctl::injectFailure("ProSurfaceIdGet", 2, PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(ProSurfaceIdGet(s, &id), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProSurfaceIdGet(s, &id), PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(ProSurfaceIdGet(s, &id), PRO_TK_NO_ERROR);
  // With count 0 the next visit returns the injected status at once, and the action never runs
  // (calls stays 0).
  vexctl::injectFailure("ProSolidFeatVisit", 0, PRO_TK_E_NOT_FOUND);
  int calls = 0;
  EXPECT_EQ(ProSolidFeatVisit(
                solid_,
                [](ProFeature*, ProError, ProAppData d) -> ProError {
                  return ++*static_cast<int*>(d), 0;
                },
                nullptr, &calls),
            PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(calls, 0);
  // The count covers all three calls, the failed one included.
  EXPECT_EQ(vexctl::callCount("ProSurfaceIdGet"), 3);
  // The appearance call answers with the injected answer, here "no appearance of its own".
  ProSurfaceProps props;
  int modelId = 0;
  ASSERT_EQ(ProMdlIdGet(model_, &modelId), PRO_TK_NO_ERROR);
  vexctl::injectFailure("prodb_get_surface_props", 1, 0);
  // Only the return value is checked here; props is not read.
  EXPECT_EQ(prodb_get_surface_props(model_, PRODB_SOLID, modelId, 0, &props), 0);
}

TEST_F(PartGeometryTest, HandlesOfAnErasedModelAreRefused) {
  // Handles and a data record taken while the model is still in session.
  ProSurface s = surfaces()[0];
  ProCurve c;
  ASSERT_EQ(ProCurveInit(solid_, 108, &c), PRO_TK_NO_ERROR);
  ProGeomitemdata* data = nullptr;
  ASSERT_EQ(ProCurveDataGet(c, &data), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlErase(model_), PRO_TK_NO_ERROR);
  int id;
  // After erasing, surface and curve handles and visits on the solid are all refused with
  // BAD_INPUTS.
  EXPECT_EQ(ProSurfaceIdGet(s, &id), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(ProCurveIdGet(c, &id), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(
      ProSolidSurfaceVisit(
          solid_, [](ProSurface, ProError, ProAppData) -> ProError { return 0; }, nullptr, nullptr),
      PRO_TK_BAD_INPUTS);
  EXPECT_EQ(data->p_curve_data->line.end1[2], 30);  // handed-out data outlives the model
  // The record handed out before erasing can still be freed after it.
  EXPECT_EQ(ProGeomitemdataFree(&data), PRO_TK_NO_ERROR);
}

}  // namespace
