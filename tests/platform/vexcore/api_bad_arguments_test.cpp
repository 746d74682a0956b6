// Every scene-library call refuses bad arguments with a failure outcome, never a crash: null out
// pointers (which then hold null), non-finite numbers, negative counts, indices out of range,
// objects of another scene. A refused call leaves the scene's data as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "model/SceneModel.h"
#include "vexcore/ImageReader.h"
#include "vexcore/VXAnimation.h"
#include "vexcore/VXAssembly.h"
#include "vexcore/VXBOM.h"
#include "vexcore/VXBody.h"
#include "vexcore/VXConfiguration.h"
#include "vexcore/VXDrawing.h"
#include "vexcore/VXEdge.h"
#include "vexcore/VXEngine.h"
#include "vexcore/VXFace.h"
#include "vexcore/VXPart.h"
#include "vexcore/VXScene.h"
#include "vexcore/VXSheet.h"
#include "vexcore/VXStamp.h"
#include "vexcore/VXView.h"

namespace {

// Non-finite values used to build NaN and infinite inputs for the double and float parameters.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

// One of each object, in a scene, plus objects of a second scene.
struct Objects {
  // scene holds every object the cases use. The objects of other appear only as arguments that
  // belong to another scene.
  VXScene* scene = nullptr;
  VXScene* other = nullptr;
  VXConfiguration* cfg = nullptr;
  VXConfiguration* cfg2 = nullptr;
  VXAssembly* root = nullptr;
  VXPart* part = nullptr;
  VXPart* part2 = nullptr;  // in cfg2
  VXBody* body = nullptr;
  VXFace* face = nullptr;
  VXEdge* edge = nullptr;
  VXAnimation* anim = nullptr;
  VXBOM* bom = nullptr;
  VXDrawing* drawing = nullptr;
  VXSheet* sheet = nullptr;
  VXView* view = nullptr;
  VXStamp* stamp = nullptr;
  // Both are created in other, so any call on scene that is given them must refuse them.
  VXBody* foreignBody = nullptr;
  VXPart* foreignPart = nullptr;

  // Outcomes are ignored here; the test checks afterwards that stamp is not null. The creation
  // order matters to fingerprint: A is the first configuration, body0 the first body with one face
  // and one edge, the drawing has one sheet, and the BOM has three columns.
  void build() {
    VXScene::createScene(SceneParam("t", "v", "b"), &scene);
    VXScene::createScene(SceneParam("t", "v", "b"), &other);
    scene->createConfiguration(ConfigParam("A"), &cfg, nullptr, 120, 90);
    scene->createConfiguration(ConfigParam("B"), &cfg2, nullptr, 120, 90);
    cfg->createAssembly("Root", &root);
    root->createPart("P", &part);
    cfg2->createPart("Q", &part2, nullptr, false);
    scene->createBody("body0", &body, 0, nullptr, false);
    body->createFace(&face, nullptr, false);
    body->createEdge(&edge, nullptr, false);
    cfg->createAnimation(&anim, false);
    cfg->createBOM(&bom, {{"ITEM NO.", 12}, {"PART NUMBER", 50}, {"QTY", 8}}, 1.0);
    scene->createDrawing(&drawing);
    drawing->createSheet("Sheet1", Transform3d(), &sheet);
    sheet->createView("V", Box3d(), Transform3d(), 1.0f, &view, 0, false);
    scene->createStamp("stamp_1", &stamp);
    other->createBody("x", &foreignBody, 0, nullptr, false);
    VXConfiguration* oc = nullptr;
    other->createConfiguration(ConfigParam("O"), &oc, nullptr, 120, 90);
    oc->createPart("F", &foreignPart);
  }
  // Both scenes are destroyed, and every object pointer taken from them is invalid afterwards.
  void destroy() {
    VXScene::destroyScene(scene);
    VXScene::destroyScene(other);
  }
};

// A sentinel that a refused call must overwrite with null.
template <class T>
T* sentinel() {
  // The sentinel is non-null, so an out pointer that reads null after the call proves the call
  // wrote null into it.
  return reinterpret_cast<T*>(static_cast<uintptr_t>(0x10));
}

// Runs `call` with an out pointer preset to a sentinel; the outcome, or 99 when the out pointer
// was not cleared.
template <class T>
OUTCOME clearsOut(const std::function<OUTCOME(T**)>& call) {
  // If the call leaves out unchanged, the 99 returned here is compared with the case's expected
  // outcome instead of the call's own outcome.
  T* out = sentinel<T>();
  OUTCOME o = call(&out);
  return out == nullptr ? o : 99;
}

// The name becomes the gtest test name. expected defaults to VX_BAD_ARGUMENT, and only
// StampMissingFile and ImageReaderNotAnImage set another outcome.
struct Case {
  const char* name;
  std::function<OUTCOME(Objects&)> call;
  OUTCOME expected = VX_BAD_ARGUMENT;
};

// PrintTo gives gtest the case name to print for a parameter, instead of the raw bytes of a struct
// holding a std::function.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// kV holds three points as x,y,z triples: the origin, (1,0,0) and (0,1,0). kNaNV is the same
// except that the second point's y is NaN.
const float kV[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const float kNaNV[9] = {0, 0, 0, 1, kNaNf, 0, 0, 1, 0};
// The index lists used with setFacets put a corner count before each polygon's indices, so these
// four ints make one polygon with corners 0, 1 and 2.
const int kTriangle[4] = {3, 0, 1, 2};  // one triangle of kV
// kCps holds four control points as x,y,z triples. kKnots has 8 values, which is 4 points plus
// degree 3 plus 1, the count the valid spline calls pass.
const float kCps[12] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
const float kKnots[8] = {0, 0, 0, 0, 1, 1, 1, 1};

// The cases are grouped by the class whose method they call. Each case builds its arguments inside
// its lambda, so every run starts from a freshly built Objects.
std::vector<Case> cases() {
  using O = Objects;
  return {
      // VXScene
      {"CreateSceneNullOut", [](O&) { return VXScene::createScene(SceneParam(), nullptr); }},
      {"DestroySceneNull", [](O&) { return VXScene::destroyScene(nullptr); }},
      {"SerializeNullPath", [](O& o) { return o.scene->serialize(nullptr, ExportParams()); }},
      {"SerializeEmptyPath", [](O& o) { return o.scene->serialize("", ExportParams()); }},
      {"SerializeNonFiniteView",
       [](O& o) {
         // Only the view transform is non-finite, while the path is an ordinary file name, so the
         // NaN transform alone is what the call must refuse.
         ExportParams p;
         p.viewTransform = Transform3d(kNaN);
         return o.scene->serialize("/tmp/never-written.vprt", p);
       }},
      {"DisplayFileNameNull", [](O& o) { return o.scene->setDisplayFileName(nullptr); }},
      {"CreateConfigurationNullOut",
       [](O& o) { return o.scene->createConfiguration(ConfigParam("x"), nullptr, "", 1, 1); }},
      {"CreateConfigurationNegativeSize",
       [](O& o) {
         // The width is negative and the height valid, so only the sign of the width leads to the
         // refusal.
         return clearsOut<VXConfiguration>([&](VXConfiguration** c) {
           return o.scene->createConfiguration(ConfigParam("x"), c, "", -120, 90);
         });
       }},
      {"CreateDrawingNullOut", [](O& o) { return o.scene->createDrawing(nullptr); }},
      {"CreateBodyNullOut", [](O& o) { return o.scene->createBody("b", nullptr, 0, nullptr, false); }},
      {"CreateBodyNullName",
       [](O& o) {
         return clearsOut<VXBody>(
             [&](VXBody** b) { return o.scene->createBody(nullptr, b, 0, nullptr, false); });
       }},
      {"CreateBodyUnknownKind",
       [](O& o) {
         return clearsOut<VXBody>(
             [&](VXBody** b) { return o.scene->createBody("b", b, 2, nullptr, false); });
       }},
      {"CreateBodyNegativeKind",
       [](O& o) {
         return clearsOut<VXBody>(
             [&](VXBody** b) { return o.scene->createBody("b", b, -1, nullptr, false); });
       }},
      {"CreateStampNullOut", [](O& o) { return o.scene->createStamp("s", nullptr); }},
      {"CreateTextureNullName",
       [](O& o) { return o.scene->createTexture(nullptr, 1.0, ImageData(), 2, false); }},
      {"CreateTextureNaNScale",
       [](O& o) { return o.scene->createTexture("t", kNaN, ImageData(), 2, false); }},
      {"CreateTextureUnknownTiling",
       [](O& o) { return o.scene->createTexture("t", 1.0, ImageData(), 3, false); }},
      // VXConfiguration
      {"ConfigCreatePartNullOut", [](O& o) { return o.cfg->createPart("p", nullptr); }},
      {"ConfigCreatePartNullName",
       [](O& o) { return clearsOut<VXPart>([&](VXPart** p) { return o.cfg->createPart(nullptr, p); }); }},
      {"ConfigCreateAssemblyNullOut", [](O& o) { return o.cfg->createAssembly("a", nullptr); }},
      {"ConfigCreateAnimationNullOut", [](O& o) { return o.cfg->createAnimation(nullptr, true); }},
      {"ConfigCreateBomNullOut", [](O& o) { return o.cfg->createBOM(nullptr, {{"A", 1}}, 1.0); }},
      {"ConfigCreateBomNoColumns",
       [](O& o) { return clearsOut<VXBOM>([&](VXBOM** b) { return o.cfg->createBOM(b, {}, 1.0); }); }},
      {"ConfigCreateBomNegativeCount",
       [](O& o) {
         // A pointer to one valid column with a count of -1.
         BOMColumn c{"A", 1};
         return clearsOut<VXBOM>([&](VXBOM** b) { return o.cfg->createBOM(b, &c, -1, 1.0); });
       }},
      {"ConfigCreateBomNegativeWidth",
       [](O& o) {
         return clearsOut<VXBOM>([&](VXBOM** b) { return o.cfg->createBOM(b, {{"A", -1}}, 1.0); });
       }},
      {"ConfigCreateBomNaNScale",
       [](O& o) {
         return clearsOut<VXBOM>([&](VXBOM** b) { return o.cfg->createBOM(b, {{"A", 1}}, kNaN); });
       }},
      {"ConfigMassNaN",
       [](O& o) { return o.cfg->addMassProp(MassProperties(kNaN, 1, 1, 1, {}, "")); }},
      {"ConfigMassInfiniteCentre",
       [](O& o) { return o.cfg->addMassProp(MassProperties(1, 1, 1, 1, {0, kInf, 0}, "")); }},
      {"ConfigHoleNaNDiameter", [](O& o) { return o.cfg->addHoleProps({}, {0, 0, 1}, kNaNf); }},
      {"ConfigHoleNegativeDiameter", [](O& o) { return o.cfg->addHoleProps({}, {0, 0, 1}, -1.0f); }},
      {"ConfigHoleNaNPoint", [](O& o) { return o.cfg->addHoleProps({kNaN, 0, 0}, {}, 1.0f); }},
      {"ConfigVisibilityNull", [](O& o) { return o.cfg->setVisibility(nullptr, true); }},
      {"ConfigVisibilityOtherConfiguration", [](O& o) { return o.cfg->setVisibility(o.part2, true); }},
      {"ConfigVisibilityOtherScene", [](O& o) { return o.cfg->setVisibility(o.foreignPart, true); }},
      // VXFeature, VXPart, VXAssembly
      {"FeatureTransformNaN", [](O& o) { return o.part->setTransform(Transform3d(kNaN)); }},
      {"FeatureTransformSingularInverse",
       [](O& o) { return o.part->setTransform(Transform3d(0.0).inverse()); }},
      {"FeatureAppearanceNaN",
       [](O& o) {
         FloatAppearance a;
         a.setShininess(kNaNf);
         return o.part->setAppearance(a, false);
       }},
      {"FeatureAppearanceUnknownFlag",
       [](O& o) {
         FloatAppearance a;
         // 8 is a flag value the library does not accept, while the rest of the appearance keeps
         // its defaults.
         a.flags = 8;
         return o.part->setAppearance(a, false);
       }},
      {"FeatureAddGeomNull", [](O& o) { return o.part->addGeom(nullptr); }},
      {"FeatureAddGeomOtherScene", [](O& o) { return o.part->addGeom(o.foreignBody); }},
      {"PartAddBodyNull", [](O& o) { return o.part->addBody(nullptr); }},
      {"PartAddBodyOtherScene", [](O& o) { return o.part->addBody(o.foreignBody); }},
      {"AssemblyCreatePartNullOut", [](O& o) { return o.root->createPart("p", nullptr); }},
      {"AssemblyCreateAssemblyNullName",
       [](O& o) {
         return clearsOut<VXAssembly>([&](VXAssembly** a) { return o.root->createAssembly(nullptr, a); });
       }},
      {"AssemblyCreateFeatureNullOut", [](O& o) { return o.root->createFeature("f", nullptr); }},
      // VXBody
      {"BodyTransformInfinite",
       [](O& o) { return o.body->setTransform(Transform3d(Matrix3d(), {kInf, 0, 0}, 1.0)); }},
      {"BodyCreateFaceNullOut", [](O& o) { return o.body->createFace(nullptr, nullptr, false); }},
      {"BodyCreateEdgeNullOut", [](O& o) { return o.body->createEdge(nullptr, nullptr, false); }},
      // VXFace::setFacets
      {"FacetsNegativeVertexCount",
       [](O& o) { return o.face->setFacets(-3, kV, kV, 4, kTriangle, 0); }},
      {"FacetsNegativeListLength",
       [](O& o) { return o.face->setFacets(3, kV, kV, -4, kTriangle, 0); }},
      {"FacetsNullVertices",
       [](O& o) { return o.face->setFacets(3, nullptr, kV, 4, kTriangle, 0); }},
      {"FacetsNullNormals",
       [](O& o) { return o.face->setFacets(3, kV, nullptr, 4, kTriangle, 0); }},
      {"FacetsNullList", [](O& o) { return o.face->setFacets(3, kV, kV, 4, nullptr, 0); }},
      {"FacetsIndexPastVertices",
       [](O& o) {
         // Index 3 is out of range for three vertices, which are indexed 0 to 2.
         const int l[4] = {3, 0, 1, 3};
         return o.face->setFacets(3, kV, kV, 4, l, 0);
       }},
      {"FacetsNegativeIndex",
       [](O& o) {
         const int l[4] = {3, -1, 1, 2};
         return o.face->setFacets(3, kV, kV, 4, l, 0);
       }},
      {"FacetsTruncatedList",
       [](O& o) {
         // The first polygon uses four entries. The second claims 3 corners but only two indices
         // remain in the 7-int list.
         const int l[7] = {3, 0, 1, 2, 3, 2, 1};
         return o.face->setFacets(3, kV, kV, 7, l, 0);
       }},
      {"FacetsHugeCornerCount",
       [](O& o) {
         // The corner count is the largest int, far beyond the three entries that follow it in a
         // 4-int list.
         const int l[4] = {0x7fffffff, 0, 1, 2};
         return o.face->setFacets(3, kV, kV, 4, l, 0);
       }},
      {"FacetsTwoCorners",
       [](O& o) {
         // Two corners are fewer than the three a polygon needs.
         const int l[3] = {2, 0, 1};
         return o.face->setFacets(3, kV, kV, 3, l, 0);
       }},
      {"FacetsUnknownOptions",
       [](O& o) { return o.face->setFacets(3, kV, kV, 4, kTriangle, 1); }},
      {"FacetsNaNVertex",
       [](O& o) { return o.face->setFacets(3, kNaNV, kV, 4, kTriangle, 0); }},
      {"FacetsNaNNormal",
       [](O& o) { return o.face->setFacets(3, kV, kNaNV, 4, kTriangle, 0); }},
      // VXFace::setTextureParams, setAppearance (the face has no vertices yet)
      {"TextureNullName",
       [](O& o) { return o.face->setTextureParams(nullptr, 1.0, 0, nullptr, Transform3d()); }},
      {"TextureNegativeCount",
       [](O& o) { return o.face->setTextureParams("t", 1.0, -1, kV, Transform3d()); }},
      {"TextureNullCoordinates",
       [](O& o) { return o.face->setTextureParams("t", 1.0, 3, nullptr, Transform3d()); }},
      {"TextureNaNCoordinate",
       [](O& o) { return o.face->setTextureParams("t", 1.0, 3, kNaNV, Transform3d()); }},
      {"TextureMoreCoordinatesThanVertices",
       [](O& o) { return o.face->setTextureParams("t", 1.0, 3, kV, Transform3d()); }},
      {"TextureNaNTransform",
       [](O& o) { return o.face->setTextureParams("t", 1.0, 0, kV, Transform3d(kNaN)); }},
      {"TextureZeroScale",
       [](O& o) { return o.face->setTextureParams("t", 0.0, 0, kV, Transform3d()); }},
      {"FaceAppearanceInfinite",
       [](O& o) {
         FloatAppearance a;
         a.setDiffuse(1.0f, static_cast<float>(kInf), 0.0f);
         return o.face->setAppearance(a);
       }},
      // VXEdge
      {"EdgeColorHighBits", [](O& o) { return o.edge->setColor(0x01000000u); }},
      {"EdgePatternNegative", [](O& o) { return o.edge->setPattern(-1); }},
      {"EdgePointNaN", [](O& o) { return o.edge->setPoint({kNaN, 0, 0}); }},
      {"EdgeLineInfinite", [](O& o) { return o.edge->setLine({}, {0, kInf, 0}); }},
      {"EdgeCircularArcNaN", [](O& o) { return o.edge->setCircularArc({}, {kNaN, 0, 0}, {}, false); }},
      {"EdgeArcNaNAngle", [](O& o) { return o.edge->setArc({}, {1, 0, 0}, {0, 1, 0}, 0.0f, kNaNf); }},
      {"EdgeSplineDegreeZero", [](O& o) { return o.edge->setSpline(0, 4, kCps, nullptr, kKnots, 5); }},
      {"EdgeSplineWrongKnotCount",
       [](O& o) { return o.edge->setSpline(3, 4, kCps, nullptr, kKnots, 7); }},
      {"EdgeSplineTooFewPoints", [](O& o) { return o.edge->setSpline(3, 3, kCps, nullptr, kKnots, 7); }},
      {"EdgeSplineNegativeCount",
       [](O& o) { return o.edge->setSpline(3, -4, kCps, nullptr, kKnots, 0); }},
      {"EdgeSplineNullPoints", [](O& o) { return o.edge->setSpline(3, 4, nullptr, nullptr, kKnots, 8); }},
      {"EdgeSplineDecreasingKnots",
       [](O& o) {
         // The knot sequence drops from 1 to 0 between the fourth and fifth values.
         const float k[8] = {0, 0, 0, 1, 0, 1, 1, 1};
         return o.edge->setSpline(3, 4, kCps, nullptr, k, 8);
       }},
      {"EdgeSplineZeroWeight",
       [](O& o) {
         // A weight of 0 on the second control point is refused, while the other weights are 1.
         const float w[4] = {1, 0, 1, 1};
         return o.edge->setSpline(3, 4, kCps, w, kKnots, 8);
       }},
      {"EdgePolygonOnePoint", [](O& o) { return o.edge->setPolygon(1, kV, false); }},
      {"EdgePolygonNegativeCount", [](O& o) { return o.edge->setPolygon(-3, kV, false); }},
      {"EdgePolygonNull", [](O& o) { return o.edge->setPolygon(3, nullptr, true); }},
      {"EdgePolygonNaN", [](O& o) { return o.edge->setPolygon(3, kNaNV, true); }},
      {"EdgePolylinesNone", [](O& o) { return o.edge->setPolylines(0, kTriangle, kV); }},
      {"EdgePolylinesOfOnePoint",
       [](O& o) {
         // The second polyline has only one point.
         const int counts[2] = {2, 1};
         return o.edge->setPolylines(2, counts, kV);
       }},
      {"EdgePolylinesNegativeCount",
       [](O& o) {
         const int counts[2] = {2, -4};
         return o.edge->setPolylines(2, counts, kV);
       }},
      {"EdgePolylinesNullCounts", [](O& o) { return o.edge->setPolylines(1, nullptr, kV); }},
      {"EdgePolylinesNullPoints",
       [](O& o) {
         const int counts[1] = {3};
         return o.edge->setPolylines(1, counts, nullptr);
       }},
      {"EdgePolylinesNaN",
       [](O& o) {
         const int counts[1] = {3};
         return o.edge->setPolylines(1, counts, kNaNV);
       }},
      // VXAnimation, VXBOM
      {"AnimateNull", [](O& o) { return o.anim->animate(nullptr, Transform3d()); }},
      {"AnimateOtherConfiguration", [](O& o) { return o.anim->animate(o.part2, Transform3d()); }},
      {"AnimateOtherScene", [](O& o) { return o.anim->animate(o.foreignPart, Transform3d()); }},
      {"AnimateNaN", [](O& o) { return o.anim->animate(o.part, Transform3d(kNaN)); }},
      {"BomRowNegativeCount",
       [](O& o) {
         const char* c[1] = {"x"};
         return o.bom->createRow(c, -1);
       }},
      {"BomRowNullCells", [](O& o) { return o.bom->createRow(static_cast<const char* const*>(nullptr), 2); }},
      {"BomRowNullCell",
       [](O& o) {
         const char* c[2] = {"x", nullptr};
         return o.bom->createRow(c, 2);
       }},
      {"BomRowMoreCellsThanColumns",
       [](O& o) {
         // The BOM was built with three columns, so four cells are one too many.
         const char* c[4] = {"1", "x", "2", "extra"};
         return o.bom->createRow(c, 4);
       }},
      {"BomRowNoCells",
       [](O& o) {
         // A row with no cells is refused, even though the cells array is valid.
         const char* c[1] = {"x"};
         return o.bom->createRow(c, 0);
       }},
      // Drawing, sheet, view, stamp
      {"SheetNullOut", [](O& o) { return o.drawing->createSheet("S", Transform3d(), nullptr); }},
      {"SheetNaNTransform",
       [](O& o) {
         return clearsOut<VXSheet>([&](VXSheet** s) { return o.drawing->createSheet("S", Transform3d(kNaN), s); });
       }},
      {"ViewNullOut",
       [](O& o) { return o.sheet->createView("V", Box3d(), Transform3d(), 1.0f, nullptr, 0, false); }},
      {"ViewNaNBox",
       [](O& o) {
         return clearsOut<VXView>([&](VXView** v) {
           // The box's first corner has a NaN x, and every other argument is valid.
           return o.sheet->createView("V", Box3d({kNaN, 0, 0}, {}), Transform3d(), 1.0f, v, 0, false);
         });
       }},
      {"ViewNaNScale",
       [](O& o) {
         return clearsOut<VXView>([&](VXView** v) {
           return o.sheet->createView("V", Box3d(), Transform3d(), kNaNf, v, 0, false);
         });
       }},
      {"ViewBackgroundHighBits",
       [](O& o) {
         return clearsOut<VXView>([&](VXView** v) {
           // 0x1000000 is the first value past 24 bits.
           return o.sheet->createView("V", Box3d(), Transform3d(), 1.0f, v, 0x1000000ul, false);
         });
       }},
      {"SheetAddBodyOtherScene", [](O& o) { return o.sheet->addBody(o.foreignBody); }},
      {"ViewCreatePartNullOut", [](O& o) { return o.view->createPart("p", nullptr); }},
      {"ViewCreateAssemblyNullName",
       [](O& o) {
         return clearsOut<VXAssembly>([&](VXAssembly** a) { return o.view->createAssembly(nullptr, a); });
       }},
      {"ViewClipNaN", [](O& o) { return o.view->setClipRectangle(0, kNaNf, 1, 1); }},
      {"ViewHoleInfinite", [](O& o) { return o.view->addHoleProps({}, {}, kInf); }},
      {"ViewAddBodyNull", [](O& o) { return o.view->addBody(nullptr); }},
      {"StampNullPath", [](O& o) { return o.stamp->setImage(nullptr, 0, true, true); }},
      {"StampNegativeAlignment", [](O& o) { return o.stamp->setImage("/x.bmp", -1, true, true); }},
      {"StampMissingFile", [](O& o) { return o.stamp->setImage("/no/such.bmp", 0, true, true); },
       VX_NOT_FOUND},
      // Outside the tree
      {"EnginePublishNullScene",
       [](O&) { return VXEngine().publish(nullptr, ExportParams(), "a.vPRT"); }},
      {"EnginePublishNullName", [](O& o) { return VXEngine().publish(o.scene, ExportParams(), nullptr); }},
      {"EngineUpdateNullProduct",
       [](O&) { return VXEngine().checkForUpdates(nullptr, "1", nullptr, nullptr, nullptr); }},
      {"ImageReaderNullPath",
       [](O&) {
         ImageData d;
         return ImageReader().getImageData(nullptr, d, false);
       }},
      {"ImageReaderNotAnImage",
       [](O&) {
         ImageData d;
         // /proc/self/status is a readable text file on Linux, so opening it succeeds but reading
         // it as an image fails with VX_IO_ERROR.
         return ImageReader().getImageData("/proc/self/status", d, false);
       },
       VX_IO_ERROR},
  };
}

// Each case gets its own pair of scenes, built in SetUp and destroyed in TearDown, so one case
// cannot leave data for the next.
class BadArgument : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { o.build(); }
  void TearDown() override { o.destroy(); }
  Objects o;
};

// The parts of the data that a refused call must leave alone.
std::string fingerprint(const vexcore::model::Scene& s) {
  // fingerprint indexes bodies[0], configurations[0], boms[0], animations[0], sheets[0] and
  // nodes[1] without checks, so it relies on build having created all of them. The result is only
  // compared for equality before and after a call.
  std::string f = std::to_string(s.nodes.size()) + "/" + std::to_string(s.bodies.size()) + "/" +
                   std::to_string(s.configurations.size()) + "/" +
                   std::to_string(s.textures.size()) + "/" + std::to_string(s.stamps.size()) + "/" +
                   std::to_string(s.drawing ? s.drawing->sheets.size() : 0) + "/" +
                   std::to_string(s.drawing ? s.drawing->sheets[0].views.size() : 0);
  const auto& face = s.bodies[0].faces[0];
  f += "/" + std::to_string(face.positions.size()) + "/" + std::to_string(face.indices.size()) +
       "/" + std::to_string(face.uv.size()) + "/" + face.textureName +
       std::to_string(face.appearance.has_value());
  const auto& edge = s.bodies[0].edges[0];
  f += "/" + std::to_string(static_cast<int>(edge.kind)) + std::to_string(edge.hasColor);
  const auto& c = s.configurations[0];
  f += "/" + std::to_string(c.massProperties.size()) + std::to_string(c.holes.size()) +
       std::to_string(c.visibility.size()) + std::to_string(c.boms[0].rows.size()) +
       std::to_string(c.animations[0].frames.size());
  const auto& p = s.nodes[1];  // the part "P"
  f += "/" + std::to_string(p.transform.has_value()) + std::to_string(p.appearance.has_value()) +
       std::to_string(p.bodies.size());
  return f;
}

TEST_P(BadArgument, GivesAFailureOutcomeAndChangesNothing) {
  // Stamp creation is checked because build ignores every outcome. A null stamp stops the case
  // before any call is made through a missing object.
  ASSERT_NE(o.stamp, nullptr);
  std::string before = fingerprint(o.scene->getModel());
  OUTCOME outcome = GetParam().call(o);
  // The separate check against VX_SUCCESS gives a clear failure when a refused call was accepted,
  // in addition to the exact-outcome check.
  EXPECT_NE(outcome, VX_SUCCESS);
  EXPECT_EQ(outcome, GetParam().expected);
  EXPECT_EQ(fingerprint(o.scene->getModel()), before);
}

// cases() runs once when the suite is registered. Each Case name becomes a test name, so names
// must be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calls, BadArgument, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
