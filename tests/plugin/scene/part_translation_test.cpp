// Parts of the examples and a STEP part translated as published parts (ProEDocument::
// populateScene), written as viewer files and read back: bodies, faces by colour index, metres,
// winding, curves, datum planes, SI mass properties, hole records and the tessellation request.
#include <ProArray.h>
#include <ProMdl.h>
#include <ProSolid.h>
#include <ProSurface.h>
#include <gtest/gtest.h>
#include <vexcore/VXScene.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "ProEApp.h"
#include "ProEBodyHolder.h"
#include "ProEDocument.h"
#include "ProEExportSettings.h"
#include "ProEObjectRegistry.h"
#include "file/ViewerFile.h"
#include "model/SceneModel.h"
#include "model_test_support.h"
#include "part/TessellationLog.h"
#include "vex_control.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using vexcore::model::Body;
using vexcore::model::Face;
using vexcore::model::Scene;
using vexcore::model::Vec3;

constexpr double kPi = 3.141592653589793;

bool isDatumFace(const Face& face) {
  return face.appearance && face.appearance->flags == 35 && face.appearance->diffuse[0] == 0 &&
         face.appearance->diffuse[1] == 0 && face.appearance->diffuse[2] == 0;
}

Vec3 vertex(const Face& face, uint32_t i) {
  return {face.positions[3 * i], face.positions[3 * i + 1], face.positions[3 * i + 2]};
}

// The volume the triangles enclose, counted positive when they run counter-clockwise seen from
// outside.
double signedVolume(const Body& body) {
  double volume = 0;
  for (const Face& face : body.faces) {
    if (isDatumFace(face)) continue;
    for (size_t t = 0; t + 2 < face.indices.size(); t += 3) {
      Vec3 a = vertex(face, face.indices[t]), b = vertex(face, face.indices[t + 1]),
           c = vertex(face, face.indices[t + 2]);
      volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                 a.z * (b.x * c.y - b.y * c.x)) /
                6.0;
    }
  }
  return volume;
}

// The normal of the triangle a b c by its winding, dotted with the normal of its corner a.
double windingAlongNormal(const Face& face, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 p = vertex(face, a), q = vertex(face, b), r = vertex(face, c);
  const Vec3 u{q.x - p.x, q.y - p.y, q.z - p.z}, v{r.x - p.x, r.y - p.y, r.z - p.z};
  const float* n = &face.normals[3 * a];
  return (u.y * v.z - u.z * v.y) * n[0] + (u.z * v.x - u.x * v.z) * n[1] +
         (u.x * v.y - u.y * v.x) * n[2];
}

double distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

const Body* findBody(const Scene& scene, const std::string& name) {
  for (const Body& body : scene.bodies)
    if (body.name == name) return &body;
  return nullptr;
}

class PartTranslation : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    vexhost::clearTessellationRequests();
    ProEExportSettings* settings = ProEExportSettings::getInstance();
    settings->setQuality(25);
    settings->setDocumentType(PRO_MDL_PART);
    settings->setExportDatums(true, 2);
    settings->setExportMassProperty(true, 2);
    settings->setDatumTransparency(95);
  }

  // Publishes the model as a part and reads the written viewer file back.
  Scene publish(ProMdl model, const std::string& name) {
    ProEApp::getInstance().setCurrent(model);
    ProEBodyHolder::getInstance().clear();
    ProEDocument* document = ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
    EXPECT_NE(document, nullptr);
    VXScene* scene = nullptr;
    EXPECT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene), 1);
    Scene result;
    if (!document || !scene) return result;
    EXPECT_TRUE(document->populateScene(scene, "Default", ""));
    file_ = vextest::makeDir(name) / (name + ".vPRT");
    EXPECT_EQ(scene->serialize(file_.c_str(), ExportParams()), 1);
    VXScene::destroyScene(scene);
    std::string error;
    EXPECT_TRUE(vexcore::file::readViewerFile(file_.string(), "", &result, &error)) << error;
    return result;
  }

  // Metres per model length unit.
  double metres(ProMdl model) {
    ProEDocument* document = ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
    return document->getLengthUnit().factor / 39.37007874015748;
  }

  fs::path file_;
};

// ---- Every example part and the STEP part ---------------------------------------------------

fs::path partPath(const std::string& name) {
  if (name.find(".stp") != std::string::npos) return vextest::sharedStepFile(name);
  return modeltest::example(name);
}

class EveryPart : public PartTranslation, public testing::WithParamInterface<std::string> {};

TEST_P(EveryPart, TranslatesIntoAValidFileOfClosedBodiesInMetresWithSIMassProperties) {
  fs::path path = partPath(GetParam());
  if (GetParam().find(".stp") != std::string::npos && !fs::exists(path))
    GTEST_SKIP() << "the shared STEP sample " << path << " is not on this machine";
  ProMdl model = load(path);
  ASSERT_NE(model, nullptr);
  Scene scene = publish(model, fs::path(GetParam()).stem().string());
  double L = metres(model);
  ASSERT_GT(L, 0);

  // The face body, attached to the one part of the configuration.
  ASSERT_FALSE(scene.bodies.empty());
  const Body* faces = findBody(scene, "body0");
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->kind, vexcore::model::BodyKind::Faces);
  ASSERT_EQ(scene.configurations.size(), 1u);
  ASSERT_EQ(scene.configurations[0].roots.size(), 1u);
  const auto& node = scene.nodes[scene.configurations[0].roots[0]];
  ASSERT_FALSE(node.bodies.empty());
  EXPECT_EQ(scene.bodies[node.bodies[0]].name, "body0");
  if (const Body* curves = findBody(scene, "geom1")) {
    EXPECT_EQ(curves->kind, vexcore::model::BodyKind::Curves);
    EXPECT_FALSE(curves->edges.empty());
    ASSERT_EQ(node.bodies.size(), 2u);
    EXPECT_EQ(scene.bodies[node.bodies[1]].name, "geom1");
  }

  // Vertices in metres, inside the outline box.
  Pro3dPnt outline[2];
  ASSERT_EQ(ProSolidOutlineGet(static_cast<ProSolid>(model), outline), PRO_TK_NO_ERROR);
  size_t triangles = 0;
  for (const Face& face : faces->faces) {
    if (isDatumFace(face)) continue;
    triangles += face.indices.size() / 3;
    for (size_t i = 0; i < face.vertexCount(); ++i) {
      Vec3 p = vertex(face, static_cast<uint32_t>(i));
      const double v[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        ASSERT_GE(v[k], outline[0][k] * L - 1e-6) << "vertex " << i;
        ASSERT_LE(v[k], outline[1][k] * L + 1e-6) << "vertex " << i;
      }
    }
  }
  EXPECT_GT(triangles, 0u);

  // Datum rectangles turn counter-clockwise about their normals, as the solid's faces do.
  for (const Face& face : faces->faces) {
    if (!isDatumFace(face)) continue;
    for (size_t t = 0; t + 2 < face.indices.size(); t += 3) {
      const uint32_t i = face.indices[t];
      EXPECT_GT(windingAlongNormal(face, i, face.indices[t + 1], face.indices[t + 2]), 0)
          << "datum triangle " << t / 3;
    }
  }

  // Triangles run the other way round from the host's: the solid encloses a positive volume.
  ProMassProperty mass{};
  ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProSolid>(model), nullptr, &mass), PRO_TK_NO_ERROR);
  double volume = mass.volume * L * L * L;
  EXPECT_NEAR(signedVolume(*faces), volume, 0.03 * volume);

  // SI mass properties.
  ASSERT_EQ(scene.configurations[0].massProperties.size(), 1u);
  const auto& record = scene.configurations[0].massProperties[0];
  EXPECT_NEAR(record.volume, volume, 1e-9 * volume);
  EXPECT_NEAR(record.area, mass.surface_area * L * L, 1e-9 * mass.surface_area * L * L);
  EXPECT_NEAR(record.centreOfGravity.x, mass.center_of_gravity[0] * L, 1e-9);
  EXPECT_GT(record.mass, 0);
  EXPECT_NEAR(record.density, record.mass / record.volume, 1e-6 * record.density);

  // The Khronos validator finds no error in the file.
  auto report = vextest::validateGltf(file_, file_.parent_path() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0) << report->json.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryPart,
                         testing::Values("plate.prt", "bracket.prt", "datums.prt", "shaft.prt",
                                         "face_recognition_sample_part.stp"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return fs::path(info.param).stem().string();
                         });

// ---- Holes ------------------------------------------------------------------------------------

struct ExpectedHole {
  double diameter;
  Vec3 a, b;
};

void expectHoles(const std::vector<vexcore::model::HoleRecord>& holes,
                 std::vector<ExpectedHole> expected) {
  ASSERT_EQ(holes.size(), expected.size());
  for (const auto& hole : holes) {
    auto match = std::find_if(expected.begin(), expected.end(), [&](const ExpectedHole& e) {
      bool ends = (distance(hole.end1, e.a) < 1e-6 && distance(hole.end2, e.b) < 1e-6) ||
                  (distance(hole.end1, e.b) < 1e-6 && distance(hole.end2, e.a) < 1e-6);
      return ends && std::fabs(hole.diameter - e.diameter) < 1e-6;
    });
    ASSERT_NE(match, expected.end())
        << "unexpected hole of diameter " << hole.diameter << " from (" << hole.end1.x << ", "
        << hole.end1.y << ", " << hole.end1.z << ") to (" << hole.end2.x << ", " << hole.end2.y
        << ", " << hole.end2.z << ")";
    expected.erase(match);
  }
}

TEST_F(PartTranslation, PlateHolesHaveTheModelsDiametersAndAxisEnds) {
  ProMdl model = load(modeltest::example("plate.prt"));
  Scene scene = publish(model, "plate holes");
  ASSERT_EQ(scene.configurations.size(), 1u);
  auto mm = [](double x, double y, double z) { return Vec3{x / 1000, y / 1000, z / 1000}; };
  expectHoles(scene.configurations[0].holes, {{0.016, mm(50, 30, 0), mm(50, 30, 20)},
                                              {0.0066, mm(12, 12, 0), mm(12, 12, 20)},
                                              {0.0066, mm(88, 12, 0), mm(88, 12, 20)},
                                              {0.0066, mm(88, 48, 0), mm(88, 48, 20)},
                                              {0.0066, mm(12, 48, 0), mm(12, 48, 20)},
                                              {0.005, mm(50, 8, 10), mm(50, 8, 20)}});
}

// Every cylinder the host splits in two halves is a hole of the STEP part: its record has the
// cylinder's diameter and both ends on its axis.
TEST_F(PartTranslation, StepPartHolesAreItsSplitCylinders) {
  fs::path path = vextest::sharedStepFile("face_recognition_sample_part.stp");
  if (!fs::exists(path))
    GTEST_SKIP() << "the shared STEP sample " << path << " is not on this machine";
  ProMdl model = load(path);
  double L = metres(model);
  struct Cylinder {
    double radius;
    Vec3 origin, axis;
  };
  std::map<int, Cylinder> cylinders;  // by same-surface group, from the host's surface data
  std::vector<ProSurface> surfaces;
  ProSolidSurfaceVisit(
      static_cast<ProSolid>(model),
      [](ProSurface s, ProError, ProAppData d) -> ProError {
        static_cast<std::vector<ProSurface>*>(d)->push_back(s);
        return PRO_TK_NO_ERROR;
      },
      nullptr, &surfaces);
  std::set<ProSurface> seen;
  std::vector<Cylinder> split;
  for (ProSurface s : surfaces) {
    if (seen.count(s)) continue;
    ProGeomitemdata* data = nullptr;
    ASSERT_EQ(ProSurfaceDataGet(s, &data), PRO_TK_NO_ERROR);
    ProSurfacedata sd = *data->p_surface_data;
    ProGeomitemdataFree(&data);
    if (sd.type != PRO_SRF_CYL) continue;
    ProArray array = nullptr;
    ProArrayAlloc(0, sizeof(ProSurface), 1, &array);
    auto* halves = static_cast<ProSurface*>(array);
    int count = 0;
    ProSurfaceSameSrfsFind(static_cast<ProSolid>(model), s, &halves, &count);
    for (int i = 0; i < count; ++i) seen.insert(halves[i]);
    array = halves;
    ProArrayFree(&array);
    if (count != 2) continue;
    const auto& shape = sd.srf_shape;
    split.push_back({shape.radius * L,
                     {shape.origin[0] * L, shape.origin[1] * L, shape.origin[2] * L},
                     {shape.e3[0], shape.e3[1], shape.e3[2]}});
  }
  ASSERT_FALSE(split.empty()) << "the sample has drilled holes";
  Scene scene = publish(model, "step holes");
  ASSERT_EQ(scene.configurations.size(), 1u);
  const auto& holes = scene.configurations[0].holes;
  EXPECT_EQ(holes.size(), split.size());
  auto offAxis = [](const Cylinder& c, const Vec3& p) {
    Vec3 d{p.x - c.origin.x, p.y - c.origin.y, p.z - c.origin.z};
    double along = d.x * c.axis.x + d.y * c.axis.y + d.z * c.axis.z;
    Vec3 foot{c.origin.x + along * c.axis.x, c.origin.y + along * c.axis.y,
              c.origin.z + along * c.axis.z};
    return distance(p, foot);
  };
  for (const auto& hole : holes) {
    bool found = std::any_of(split.begin(), split.end(), [&](const Cylinder& c) {
      return std::fabs(hole.diameter - 2 * c.radius) < 1e-6 && offAxis(c, hole.end1) < 1e-6 &&
             offAxis(c, hole.end2) < 1e-6 && distance(hole.end1, hole.end2) > 1e-6;
    });
    EXPECT_TRUE(found) << "a hole of diameter " << hole.diameter << " on no split cylinder";
  }
}

// ---- Faces by colour index --------------------------------------------------------------------

// Two surfaces of one appearance with a set but empty texture name share a face; two with no
// texture name (null) get a face each; the surfaces without an appearance of their own share
// the face of index -1, which takes the part's appearance because the part is the document.
TEST_F(PartTranslation, SurfacesShareFacesByColourIndex) {
  ProMdl model = load(modeltest::fixture("colours.prt"));
  Scene scene = publish(model, "colours");
  const Body* body = findBody(scene, "body0");
  ASSERT_NE(body, nullptr);
  std::multiset<std::pair<size_t, std::string>> faces;  // triangles, diffuse colour
  for (const Face& face : body->faces) {
    ASSERT_TRUE(face.appearance.has_value());
    const auto& d = face.appearance->diffuse;
    char colour[64];
    std::snprintf(colour, sizeof colour, "%.2f %.2f %.2f", d[0] / 0.9, d[1] / 0.9, d[2] / 0.9);
    faces.insert({face.indices.size() / 3, colour});
    EXPECT_TRUE(face.textureName.empty());
  }
  std::multiset<std::pair<size_t, std::string>> expected = {
      {4, "0.20 0.60 0.20"}, {2, "0.80 0.20 0.20"}, {2, "0.80 0.20 0.20"}, {4, "0.10 0.20 0.90"}};
  EXPECT_EQ(faces, expected);
}

// The host integrates the solid only for a publish that hands mass properties on; the rest of
// the part is published as with them.
TEST_F(PartTranslation, MassIsIntegratedOnlyWhenItIsPublished) {
  ProMdl model = load(modeltest::example("plate.prt"));
  ProEExportSettings::getInstance()->setExportMassProperty(false, PRO_MDL_PART);
  vexctl::clearInjections();
  Scene scene = publish(model, "no mass");
  EXPECT_EQ(vexctl::callCount("ProSolidMassPropertyGet"), 0);
  ASSERT_EQ(scene.configurations.size(), 1u);
  EXPECT_TRUE(scene.configurations[0].massProperties.empty());
  EXPECT_EQ(scene.configurations[0].holes.size(), 6u);
  const Body* faces = findBody(scene, "body0");
  ASSERT_NE(faces, nullptr);
  EXPECT_FALSE(faces->faces.empty());
}

// ---- Tessellation parameters, curves and datum planes -----------------------------------------

TEST_F(PartTranslation, QualityAndOutlineDiagonalGiveTheHostsChordAndAngle) {
  ProMdl model = load(modeltest::fixture("diagonal.prt"));
  publish(model, "diagonal");
  auto requests = vexhost::tessellationRequests();
  auto whole = std::find_if(requests.begin(), requests.end(),
                            [](const auto& r) { return r.surfaceId == -1; });
  ASSERT_NE(whole, requests.end());
  EXPECT_DOUBLE_EQ(whole->chord, 1.0);
  EXPECT_DOUBLE_EQ(whole->angle, 23.75 * kPi / 180);
  EXPECT_TRUE(whole->quilts);
}

// The registry's quality is used held to 0..100: no negative chord, no overflow.
TEST_F(PartTranslation, QualityOutsideItsRangeIsHeldToIt) {
  ProMdl model = load(modeltest::fixture("diagonal.prt"));
  ProEExportSettings::getInstance()->setQuality(-2147483647);
  publish(model, "low quality");
  ProEObjectRegistry::getInstance().deleteAll();
  ProEExportSettings::getInstance()->setQuality(500000);
  publish(model, "high quality");
  auto requests = vexhost::tessellationRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_DOUBLE_EQ(requests[0].chord, 2507.5 / 10);
  EXPECT_DOUBLE_EQ(requests[0].angle, 30 * kPi / 180);
  EXPECT_DOUBLE_EQ(requests[1].chord, 2507.5 / 10000);
  EXPECT_DOUBLE_EQ(requests[1].angle, 5 * kPi / 180);
}

TEST_F(PartTranslation, VisibleCurvesAndDatumPlanesReachTheScene) {
  ProMdl model = load(modeltest::example("datums.prt"));
  Scene scene = publish(model, "datums");
  const Body* curves = findBody(scene, "geom1");
  ASSERT_NE(curves, nullptr);
  // The line, the arc, the spline and the three components of the slot; the sketch on the
  // hidden layer is left out.
  EXPECT_EQ(curves->edges.size(), 6u);
  bool line = false;
  for (const auto& edge : curves->edges) {
    if (edge.kind != vexcore::model::EdgeKind::Line) continue;
    if (distance(edge.points[0], {-0.03, -0.03, 0}) < 1e-12 &&
        distance(edge.points[1], {0.03, -0.03, 0}) < 1e-12) {
      line = true;
      EXPECT_EQ(edge.pattern, 0);  // dashed: no pattern of its own
    }
  }
  EXPECT_TRUE(line) << "the line from (-30, -30, 0) to (30, -30, 0) mm in metres";

  const Body* faces = findBody(scene, "body0");
  ASSERT_NE(faces, nullptr);
  int datums = 0;
  for (const Face& face : faces->faces) {
    if (!isDatumFace(face)) continue;
    ++datums;
    EXPECT_FLOAT_EQ(face.appearance->transparency, 0.95f);
    EXPECT_EQ(face.indices.size(), 6u);
  }
  EXPECT_EQ(datums, 3);
}

// The registry's datum transparency is used held to 0..100: the viewer gets at most 1.
TEST_F(PartTranslation, DatumTransparencyOutsideItsRangeIsHeldToIt) {
  ProEExportSettings::getInstance()->setDatumTransparency(500);
  ProMdl model = load(modeltest::example("datums.prt"));
  Scene scene = publish(model, "datums opaque");
  const Body* faces = findBody(scene, "body0");
  ASSERT_NE(faces, nullptr);
  int datums = 0;
  for (const Face& face : faces->faces) {
    if (!face.appearance || face.appearance->flags != 35) continue;
    ++datums;
    EXPECT_FLOAT_EQ(face.appearance->transparency, 1.0f);
  }
  EXPECT_EQ(datums, 3);
}

// The second part of one command gets body2 and geom3; a part without curves still uses up
// the odd index.
TEST_F(PartTranslation, BodyIndicesRunOnWithinACommand) {
  ProMdl plate = load(modeltest::example("plate.prt"));
  ProMdl datums = load(modeltest::example("datums.prt"));
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene), 1);
  ProEApp::getInstance().setCurrent(plate);
  ASSERT_TRUE(
      ProEObject::getObject<ProEDocument>(ProEObjectKey(plate))->populateScene(scene, "Plate", ""));
  ProEApp::getInstance().setCurrent(datums);
  ASSERT_TRUE(ProEObject::getObject<ProEDocument>(ProEObjectKey(datums))
                  ->populateScene(scene, "Datums", ""));
  std::vector<std::string> names;
  for (const Body& body : scene->getModel().bodies) names.push_back(body.name);
  EXPECT_EQ(names, (std::vector<std::string>{"body0", "body2", "geom3"}));
  VXScene::destroyScene(scene);
}

}  // namespace
