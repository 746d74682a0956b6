// Item wrappers on host parts: curve data fetched once and freed with the wrapper, entity types
// and line patterns, datum-plane data, surface appearances through the owning part, and host
// data that is missing never read.
#include <ProCurve.h>
#include <ProFeature.h>
#include <ProModelitem.h>
#include <ProSolid.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CurveRecords.h"
#include "ProECurve.h"
#include "ProEDatumSurface.h"
#include "ProEDocument.h"
#include "ProEEdge.h"
#include "ProESurface.h"
#include "model_test_support.h"
#include "vex_control.h"

namespace {

using modeltest::example;
using modeltest::fixture;

class ItemTest : public modeltest::ModelTest {
 protected:
  ProCurve curve(ProMdl model, int id) {
    ProCurve c = nullptr;
    EXPECT_EQ(ProCurveInit(static_cast<ProSolid>(model), id, &c), PRO_TK_NO_ERROR) << id;
    return c;
  }
};

// The wrapper fetches its host curve record on the first getData and keeps it, so a second getData
// costs no host call; the record is freed only when the wrapper itself is destroyed.
TEST_F(ItemTest, CurveDataIsFetchedOnceAndFreedWithTheWrapper) {
  ProMdl model = load(example("datums.prt"));
  ProECurve* arc = ProEObject::getObject<ProECurve>(ProEObjectKey(curve(model, 121)));
  ASSERT_NE(arc, nullptr);
  ProCurvedata data;
  ASSERT_TRUE(arc->getData(data));
  EXPECT_EQ(getCurveEntityType(data), PRO_ENT_ARC);
  EXPECT_DOUBLE_EQ(data.arc.radius, 25.0);
  ASSERT_TRUE(arc->getData(data));
  // Two getData calls but one host fetch shows the second call was served from the kept record.
  EXPECT_EQ(vexctl::callCount("ProCurveDataGet"), 1);
  // A baseline is taken because loading the model may already have freed other host records.
  int freedBefore = vexctl::callCount("ProGeomitemdataFree");
  // Deleting every wrapper must free exactly one more host record, the arc's.
  ProEObjectRegistry::getInstance().deleteAll();
  EXPECT_EQ(vexctl::callCount("ProGeomitemdataFree"), freedBefore + 1);
}

// In datums.prt, curve 120 is a line, 121 an arc, 122 a spline and 123 a composite curve; the
// wrapper methods and the static overloads taking a raw handle must give the same answers.
TEST_F(ItemTest, CurveTypeAndLinePatternFollowTheHost) {
  ProMdl model = load(example("datums.prt"));
  ProECurve* line = ProEObject::getObject<ProECurve>(ProEObjectKey(curve(model, 120)));
  ProECurve* arc = ProEObject::getObject<ProECurve>(ProEObjectKey(curve(model, 121)));
  ProECurve* slot = ProEObject::getObject<ProECurve>(ProEObjectKey(curve(model, 123)));
  EXPECT_EQ(line->getType(), PRO_ENT_LINE);
  EXPECT_EQ(slot->getType(), PRO_ENT_CMP_CRV);
  EXPECT_EQ(arc->getLinePattern(), 4);   // centreline
  EXPECT_EQ(line->getLinePattern(), 0);  // dashed has no pattern of its own
  // The static overload answers from the raw handle, with no wrapper involved.
  EXPECT_EQ(ProECurve::getType(curve(model, 121)), PRO_ENT_ARC);
  ProCurvedata data;
  EXPECT_TRUE(ProECurve::getData(curve(model, 120), data));
  EXPECT_EQ(getCurveEntityType(data), PRO_ENT_LINE);
}

TEST_F(ItemTest, MissingHostDataIsNeverRead) {
  ProMdl model = load(example("datums.prt"));
  ProCurve handle = curve(model, 121);
  // With the host's curve-data call made to fail, neither the wrapper nor the static getData may
  // report data.
  vexctl::injectFailure("ProCurveDataGet", 0, PRO_TK_GENERAL_ERROR);
  ProCurvedata data;
  // A non-zero type is planted first, so the next check shows that a failed getData clears the
  // caller's record rather than leaving a stale type behind.
  data.type = 99;
  EXPECT_FALSE(ProEObject::getObject<ProECurve>(ProEObjectKey(handle))->getData(data));
  EXPECT_EQ(data.type, 0);
  EXPECT_FALSE(ProECurve::getData(handle, data));

  // Handles the host knows as no surface or edge give no data.
  int unknown[3] = {};
  // Addresses of a local array are handles the host knows nothing about; the datum surface reports
  // this as -1, where success is 0.
  ProSurfacedata surface;
  EXPECT_EQ(ProEObject::getObject<ProEDatumSurface>(ProEObjectKey(&unknown[0]))->getData(surface),
            -1);
  EXPECT_FALSE(ProEObject::getObject<ProEEdge>(ProEObjectKey(&unknown[1]))->getData(data));

  // A surface without its model's wrapper asks the host nothing.
  ProESurfaceProps props;
  // No setPart was called, so the surface has no owning part and getProps returns false before any
  // host query, as the zero call count confirms.
  EXPECT_FALSE(ProEObject::getObject<ProESurface>(ProEObjectKey(&unknown[2]))->getProps(props));
  EXPECT_EQ(vexctl::callCount("prodb_get_surface_props"), 0);
}

// A visit callback that keeps only the items the host converts to a surface. It always returns no
// error, so one item that fails to convert does not stop the visit.
ProError collectSurface(ProGeomitem* item, ProError, ProAppData data) {
  ProSurface surface = nullptr;
  if (ProGeomitemToSurface(item, &surface) == PRO_TK_NO_ERROR)
    static_cast<std::vector<ProSurface>*>(data)->push_back(surface);
  return PRO_TK_NO_ERROR;
}

// Keeps every surface the solid visit hands over.
ProError collectSolidSurface(ProSurface surface, ProError, ProAppData data) {
  static_cast<std::vector<ProSurface>*>(data)->push_back(surface);
  return PRO_TK_NO_ERROR;
}

// Feature 1 of plate1.prt must own exactly one surface, its datum plane; the plane's third axis
// lies along z and its origin sits at z = 0.
TEST_F(ItemTest, DatumPlaneGivesItsPlane) {
  ProMdl model = load(fixture("plate1.prt"));
  ProFeature top{};
  ASSERT_EQ(ProModelitemInit(model, 1, PRO_FEATURE, &top), PRO_TK_NO_ERROR);
  std::vector<ProSurface> surfaces;
  ProFeatureGeomitemVisit(&top, PRO_SURFACE, collectSurface, nullptr, &surfaces);
  ASSERT_EQ(surfaces.size(), 1u);
  ProSurfacedata data;
  auto* datum = ProEObject::getObject<ProEDatumSurface>(ProEObjectKey(surfaces[0]));
  ASSERT_EQ(datum->getData(data), 0);
  EXPECT_EQ(data.type, PRO_SRF_PLANE);
  // Squaring the z component accepts a normal pointing either way along z.
  EXPECT_NEAR(data.srf_shape.e3[2] * data.srf_shape.e3[2], 1.0, 1e-12);
  EXPECT_NEAR(data.srf_shape.origin[2], 0.0, 1e-12);
}

// Each surface asks its owning part for its appearance; faces without an appearance of their own
// return false and are not counted.
TEST_F(ItemTest, SurfaceAppearanceComesThroughTheOwningPart) {
  ProMdl model = load(example("bracket.prt"));
  ProEDocument* part = ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
  std::vector<ProSurface> surfaces;
  ProSolidSurfaceVisit(static_cast<ProSolid>(model), collectSolidSurface, nullptr, &surfaces);
  ASSERT_FALSE(surfaces.empty());
  int own = 0;
  for (ProSurface s : surfaces) {
    ProESurface* surface = ProEObject::getObject<ProESurface>(ProEObjectKey(s));
    // Without the owning part, getProps answers false and asks the host nothing.
    surface->setPart(part);
    ProESurfaceProps props{};
    if (!surface->getProps(props)) continue;
    ++own;
    EXPECT_GT(surface->getId(), 0);
  }
  // The base's top face is painted "warning", the upright "painted" and the gusset "glass".
  EXPECT_GT(own, 0);
  // At least one face must lack its own appearance, so a getProps that succeeded for every face
  // would fail here.
  EXPECT_LT(own, static_cast<int>(surfaces.size())) << "faces without their own appearance";
}

}  // namespace

namespace {

// Three colour channels, nominally 0..1, and the 24-bit value expected from them, red in the low
// byte.
struct ClampedColorCase {
  double red, green, blue;
  std::uint32_t packed;
};

class ClampedColor : public testing::TestWithParam<ClampedColorCase> {};

// The background colour: a value outside 0..1 is held to the nearest end of its byte.
TEST_P(ClampedColor, StaysInItsByte) {
  const ClampedColorCase& c = GetParam();
  EXPECT_EQ(packClampedColor(c.red, c.green, c.blue), c.packed);
}

// Each channel is multiplied by 255 and truncated: 0.8, 0.85 and 0.9 give 204 (CC), 216.75 to 216
// (D8) and 229.5 to 229 (E5), packed as 0xE5D8CC. -0.2 clamps to 0, 1.5 to 255, and NaN ends as 0.
INSTANTIATE_TEST_SUITE_P(Values, ClampedColor,
                         testing::Values(ClampedColorCase{0.8, 0.85, 0.9, 0xE5D8CCu},
                                         ClampedColorCase{1.0, 0.5, 0.0, 0x007FFFu},
                                         ClampedColorCase{-0.2, 1.5, 0.5, 0x7FFF00u},
                                         ClampedColorCase{-1e300, 1e300, std::nan(""), 0x00FF00u}));

// Host colour codes turn into the same red-low packing with truncation: 0.7, 0.55 and 0.1 give 178
// (B2), 140 (8C) and 25 (19). An unknown code gives 0.
TEST(ColorTest, HostColourIsPackedRedLowByteTruncated) {
  EXPECT_EQ(getColorRGB(14), 32767u);     // (1.0, 0.5, 0.0)
  EXPECT_EQ(getColorRGB(0), 0x00FFFFu);   // (1.0, 1.0, 0.0)
  EXPECT_EQ(getColorRGB(16), 0x198CB2u);  // (0.7, 0.55, 0.1): 178.5, 140.25, 25.5
  EXPECT_EQ(getColorRGB(99), 0u) << "a code the host does not have";
}

class CurveColorTest : public modeltest::ModelTest {};

// Spline 122 must take 0x198CB2, the colour of host code 16, through the wrapper and through the
// static overload alike.
TEST_F(CurveColorTest, CurveTakesItsColourFromTheMap) {
  ProMdl model = load(modeltest::example("datums.prt"));
  ProCurve spline = nullptr;
  ASSERT_EQ(ProCurveInit(static_cast<ProSolid>(model), 122, &spline), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProEObject::getObject<ProECurve>(ProEObjectKey(spline))->getColor(), 0x198CB2u);
  EXPECT_EQ(ProECurve::getColor(spline), 0x198CB2u);
}

}  // namespace

namespace {

// Every entity type a curve record names is moved whole by a transform (in-place curves of an
// assembly pass through it); a point 1 mm along x, scaled by 0.001 and moved 1 m along z.
TEST(CurveTransform, MovesEveryEntityTypeItsRecordNames) {
  // Scale 0.001 and then a move of 1 along z, so (1, 0, 0) becomes (0.001, 0, 1).
  Transform3d t(Matrix3d(), Point3d(0, 0, 1), 0.001);
  ProCurvedata text{};
  text.text.type = PRO_ENT_TEXT;
  text.text.position[0] = 1;
  transformCurveData(text, t);
  EXPECT_DOUBLE_EQ(text.text.position[0], 0.001);
  EXPECT_DOUBLE_EQ(text.text.position[2], 1);

  // Both points of the pair are moved: point2 (0, 2, 0) becomes (0, 0.002, 1).
  ProCurvedata pair{};
  pair.point_pair.type = PRO_ENT_POINT_PAIR;
  pair.point_pair.point1[0] = 1;
  pair.point_pair.point2[1] = 2;
  transformCurveData(pair, t);
  EXPECT_DOUBLE_EQ(pair.point_pair.point1[0], 0.001);
  EXPECT_DOUBLE_EQ(pair.point_pair.point2[1], 0.002);
  EXPECT_DOUBLE_EQ(pair.point_pair.point2[2], 1);

  // A ray's origin is moved and its length scaled (50 becomes 0.05), but its direction keeps its
  // value, so (0, 1, 0) stays a unit vector.
  ProCurvedata ray{};
  ray.ray.type = PRO_ENT_RAY;
  ray.ray.origin[0] = 1;
  ray.ray.direction[1] = 1;
  ray.ray.length = 50;
  transformCurveData(ray, t);
  EXPECT_DOUBLE_EQ(ray.ray.origin[2], 1);
  EXPECT_DOUBLE_EQ(ray.ray.direction[1], 1);
  EXPECT_DOUBLE_EQ(ray.ray.length, 0.05);
}

}  // namespace
