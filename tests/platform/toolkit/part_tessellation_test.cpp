// Tessellation of part models through the toolkit: whole parts and single surfaces share one
// triangulation, clockwise seen from outside, in model units; the texture search; family
// tables of part models.
#include <ProArray.h>
#include <ProConfigopt.h>
#include <ProDirectory.h>
#include <ProFamtable.h>
#include <ProMdl.h>
#include <ProSurface.h>
#include <ProTessellation.h>
#include <ProTexture.h>
#include <prodb.h>
#include <vexwin/paths.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/Text.h"
#include "host_fixture.h"
#include "part/TessellationLog.h"

namespace {

namespace fs = std::filesystem;

const char* kPart = R"({"units": {"length": "in", "mass": "lbm"},
  "features": [
    {"id": 1, "type": "protrusion", "add": {"box": {"size": [4, 3, 1]}}},
    {"id": 2, "type": "hole", "hole": {"point": [2, 1.5, 1], "diameter": 1, "depth": "through"}},
    {"id": 3, "type": "quilt", "plane": {"origin": [2, 1.5, 3], "width": 2, "height": 1}}
  ]})";

using Vec = std::array<double, 3>;
// Componentwise difference a - b of two 3-point arrays. It gives the edge vectors of a facet from
// its first vertex.
Vec sub(const double* a, const double* b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
// Right-handed cross product. For a facet (p0, p1, p2), cross(p1 - p0, p2 - p0) points toward the
// side from which the three points run counter-clockwise.
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Each test gets a freshly written block.prt in its own directory, and model_ is loaded from it in
// inches.
class PartTessellationTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The request log is emptied before the load, so a test that reads it counts only the calls it
    // makes itself.
    vexhost::clearTessellationRequests();
    dir_ = vextest::makeDir("tess");
    vextest::writeFile(dir_ / "block.prt", kPart);
    std::wstring path = vexhost::widen(vexwin::toWindowsPath((dir_ / "block.prt").string()));
    ASSERT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_PART, PRO_B_FALSE, &model_), PRO_TK_NO_ERROR);
  }
  ProPart part() const { return static_cast<ProPart>(model_); }
  // Reads a ProArray's element count. n starts at -1, so a call that writes no size shows up as -1
  // rather than as a plausible count. The const_cast only adapts to the non-const parameter.
  int size(const void* array) const {
    int n = -1;
    ProArraySizeGet(const_cast<void*>(array), &n);
    return n;
  }
  // Kept so QuiltVisibility can write its variant part beside block.prt.
  fs::path dir_;
  ProMdl model_ = nullptr;
};

TEST_F(PartTessellationTest, PartTessellationIsClockwiseFromOutsideAndWritable) {
  ProSurfaceTessellationData* t = nullptr;
  // PRO_B_FALSE leaves the quilt out, so only the solid's own faces come back.
  ASSERT_EQ(ProPartTessellate(part(), 0.01, 0.3, PRO_B_FALSE, &t), PRO_TK_NO_ERROR);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(size(t), 8);  // six planes and two half cylinders; the quilt left out
  int checked = 0;
  for (int i = 0; i < size(t); ++i) {
    const ProSurfaceTessellationData& d = t[i];
    ASSERT_GT(d.n_facets, 0);
    EXPECT_EQ(size(d.vertices), d.n_vertices);
    for (int k = 0; k < d.n_facets; ++k) {
      const int* f = d.facets[k];
      // The right-hand-rule normal of the facet as stored. Its dot product with the outward vertex
      // normal at f[0] is negative exactly when the facet runs clockwise seen from outside.
      Vec n =
          cross(sub(d.vertices[f[1]], d.vertices[f[0]]), sub(d.vertices[f[2]], d.vertices[f[0]]));
      double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      // Slivers with near-zero area have no reliable direction and are skipped, not counted.
      if (len < 1e-12) continue;
      const double* out = d.normals[f[0]];
      // Dividing by len only scales the dot product, so the sign test is the same for large and
      // small facets.
      EXPECT_LT((n[0] * out[0] + n[1] * out[1] + n[2] * out[2]) / len,
                0);  // right-handed normal points in
      ++checked;
    }
    for (int v = 0; v < d.n_vertices; ++v)  // in inches: inside the 4 x 3 x 1 block
      EXPECT_LE(d.vertices[v][0], 4 + 1e-9);
    // Multiplying by 0.0254 turns inches into metres in the host's own buffers, which proves the
    // caller may write them.
    for (int v = 0; v < d.n_vertices; ++v)
      for (double& c : d.vertices[v]) c *= 0.0254;  // the caller scales in place
  }
  // Requires more than 20 facets with a real direction, so the winding check cannot pass on an
  // almost empty mesh.
  EXPECT_GT(checked, 20);
  // Keeps the old pointer, so freeing it a second time can be tried after t has been nulled.
  ProSurfaceTessellationData* copy = t;
  EXPECT_EQ(ProPartTessellationFree(&t), PRO_TK_NO_ERROR);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(ProPartTessellationFree(&t), PRO_TK_NO_ERROR);       // null is accepted
  EXPECT_EQ(ProPartTessellationFree(&copy), PRO_TK_BAD_INPUTS);  // freed once only

  // With quilts included, the floating plane adds a ninth surface.
  ASSERT_EQ(ProPartTessellate(part(), 0.01, 0.3, PRO_B_TRUE, &t), PRO_TK_NO_ERROR);
  EXPECT_EQ(size(t), 9);
  ProPartTessellationFree(&t);
  // The log holds one entry per ProPartTessellate call, in call order, with its model, chord,
  // angle and quilt flag.
  auto log = vexhost::tessellationRequests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].model, model_);
  EXPECT_EQ(log[0].chord, 0.01);
  EXPECT_EQ(log[0].angle, 0.3);
  EXPECT_FALSE(log[0].quilts);
  EXPECT_TRUE(log[1].quilts);
}

TEST_F(PartTessellationTest, SurfaceTessellationIsThePartsTriangulationWithTextureCoordinates) {
  ProSurfaceTessellationData* t = nullptr;
  ASSERT_EQ(ProPartTessellate(part(), 0.02, 0.4, PRO_B_TRUE, &t), PRO_TK_NO_ERROR);
  for (int i = 0; i < size(t); ++i) {
    int id = 0;
    ASSERT_EQ(ProSurfaceIdGet(t[i].surface, &id), PRO_TK_NO_ERROR);
    // Kind 4 gives the surface's own coordinates, as the texture test below shows, so these uv
    // values are the default ones.
    ProSurfaceTextureRecord record{4, {}};
    int nv = 0, nf = 0;
    Pro3dPnt* vertices = nullptr;
    ProVector* normals = nullptr;
    float(*uv)[2] = nullptr;
    int(*facets)[3] = nullptr;
    // Uses the same chord and angle as the whole-part call, so the single-surface arrays must
    // match it byte for byte. An answer of 0 means success.
    ASSERT_EQ(prodb_surface_tessellation(model_, id, 0.02, 0.4, &record, &nv, &vertices, &normals,
                                         &uv, &nf, &facets),
              0);
    ASSERT_EQ(nv, t[i].n_vertices);
    ASSERT_EQ(nf, t[i].n_facets);
    // memcmp also checks the vertex order, not just the shape, so both calls must share one
    // triangulation.
    EXPECT_EQ(std::memcmp(vertices, t[i].vertices, nv * sizeof(Pro3dPnt)), 0);
    EXPECT_EQ(std::memcmp(facets, t[i].facets, nf * sizeof(int[3])), 0);
    EXPECT_EQ(size(uv), nv);
    // Texture coordinates may exceed the range only by float rounding: u is not below 0 and v is
    // not above 1.
    for (int v = 0; v < nv; ++v) {
      EXPECT_GE(uv[v][0], -1e-6f);
      EXPECT_LE(uv[v][1], 1 + 1e-6f);
    }
    // Each output is its own ProArray for the caller to free. Copying each into a void* gives
    // ProArrayFree an address to null.
    for (void* a : {static_cast<void*>(vertices), static_cast<void*>(normals),
                    static_cast<void*>(uv), static_cast<void*>(facets)})
      ProArrayFree(&a);
  }
  ProPartTessellationFree(&t);
  int nv = 0;
  // Id 1 is the block's protrusion feature, not a surface. The call answers -1 even with null
  // output pointers and leaves nv at 0.
  EXPECT_EQ(prodb_surface_tessellation(model_, 1, 0, 0, nullptr, &nv, nullptr, nullptr, nullptr,
                                       nullptr, nullptr),
            -1)
      << "a feature id is no surface id";
  EXPECT_EQ(nv, 0);
}

// One surface's tessellation with a texture record, its outputs freed afterwards.
struct SurfaceTessellation {
  // What prodb_surface_tessellation returned: 0 on success, -1 on failure.
  int answer = -1;
  // The count as the host reported it, kept separately from vertices so a test can compare the
  // two.
  int vertexCount = 0;
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<float, 2>> uv;  // empty when the host gave none
};

// Always uses chord 0.02 and angle 0.4, so two calls for one surface differ only in the texture
// record. Everything is copied into vectors before the host arrays are freed.
SurfaceTessellation tessellateWith(ProMdl model, int id, const ProSurfaceTextureRecord* record) {
  SurfaceTessellation out;
  int nf = 0;
  Pro3dPnt* vertices = nullptr;
  ProVector* normals = nullptr;
  float(*uv)[2] = nullptr;
  int(*facets)[3] = nullptr;
  out.answer = prodb_surface_tessellation(model, id, 0.02, 0.4, record, &out.vertexCount, &vertices,
                                          &normals, &uv, &nf, &facets);
  // The vertices check keeps a call that set a count but handed back no array from reading through
  // null.
  for (int v = 0; vertices && v < out.vertexCount; ++v) {
    out.vertices.push_back({vertices[v][0], vertices[v][1], vertices[v][2]});
    // uv is copied only when the host gave it, so an absent uv array leaves out.uv empty while
    // vertices are still filled.
    if (uv) out.uv.push_back({uv[v][0], uv[v][1]});
  }
  // Only arrays the call actually handed out are freed.
  for (void* a : {static_cast<void*>(vertices), static_cast<void*>(normals), static_cast<void*>(uv),
                  static_cast<void*>(facets)})
    if (a) ProArrayFree(&a);
  return out;
}

// The top face of the block (z = 1 inch), through the whole part's tessellation.
int topSurfaceId(ProPart part) {
  ProSurfaceTessellationData* t = nullptr;
  // Quilts are excluded, so the floating plane at z = 3 is never a candidate.
  EXPECT_EQ(ProPartTessellate(part, 0.02, 0.4, PRO_B_FALSE, &t), PRO_TK_NO_ERROR);
  int n = 0, found = -1;
  ProArraySizeGet(t, &n);
  // Stops at the first surface whose every vertex lies at z = 1 within 1e-9. The hole's half
  // cylinders also reach z = 0, so they never match. found stays -1 when no surface matches.
  for (int i = 0; i < n && found < 0; ++i) {
    // A surface with no vertices would pass the all-vertices test trivially, so it is ruled out
    // here.
    bool top = t[i].n_vertices > 0;
    for (int v = 0; v < t[i].n_vertices; ++v)
      top = top && std::fabs(t[i].vertices[v][2] - 1) < 1e-9;
    if (top) ProSurfaceIdGet(t[i].surface, &found);
  }
  ProPartTessellationFree(&t);
  return found;
}

// Kind 2 lays the texture flat: origin, u direction, v direction, then the lengths along u and v.
// Kinds 0 and 4, and any other, give the surface's own coordinates, as no record does.
TEST_F(PartTessellationTest, TextureRecordDecidesTheTextureCoordinates) {
  int top = topSurfaceId(part());
  ASSERT_GT(top, 0);
  SurfaceTessellation own = tessellateWith(model_, top, nullptr);
  ASSERT_EQ(own.answer, 0);
  ASSERT_EQ(own.uv.size(), own.vertices.size());
  // Kind 7 stands for any kind besides 0, 2 and 4.
  for (int kind : {0, 4, 7}) {
    // Nonzero placement values show that these kinds ignore the record's numbers.
    ProSurfaceTextureRecord record{kind, {9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    SurfaceTessellation other = tessellateWith(model_, top, &record);
    EXPECT_EQ(other.uv, own.uv) << "kind " << kind;
  }
  // Origin (0.5, 0.25, 1), u along x over 2 inches, v along y (a direction of length 3) over 1.
  ProSurfaceTextureRecord planar{2, {0.5, 0.25, 1, 1, 0, 0, 0, 3, 0, 2, 1, 0}};
  SurfaceTessellation flat = tessellateWith(model_, top, &planar);
  ASSERT_EQ(flat.answer, 0);
  ASSERT_EQ(flat.uv.size(), flat.vertices.size());
  for (size_t v = 0; v < flat.vertices.size(); ++v) {
    EXPECT_NEAR(flat.uv[v][0], (flat.vertices[v][0] - 0.5) / 2, 1e-6);
    EXPECT_NEAR(flat.uv[v][1], (flat.vertices[v][1] - 0.25) / 1, 1e-6);
  }
  // A placement that names no plane keeps the surface's own coordinates.
  ProSurfaceTextureRecord flatless{2, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0}};
  // Here the u direction is the zero vector.
  EXPECT_EQ(tessellateWith(model_, top, &flatless).uv, own.uv);
}

TEST_F(PartTessellationTest, InjectedFailureLeavesOutOnlyTheTextureCoordinates) {
  int top = topSurfaceId(part());
  // The injection covers only the uv part of one call. The last line expects the very next call to
  // hand out uv again.
  vexctl::injectFailure("prodb_surface_tessellation.uv", 1, -1);
  SurfaceTessellation bare = tessellateWith(model_, top, nullptr);
  // Losing uv does not fail the call: the answer stays 0 and all the vertices are still there.
  EXPECT_EQ(bare.answer, 0);
  EXPECT_GT(bare.vertexCount, 0);
  EXPECT_EQ(bare.vertices.size(), size_t(bare.vertexCount));
  EXPECT_TRUE(bare.uv.empty());
  EXPECT_EQ(tessellateWith(model_, top, nullptr).uv.size(), size_t(bare.vertexCount));
}

// A relative texture name that names a file beside the model file is handed out as that file's
// full path, wherever the host's working directory is; other names as the file gives them.
TEST_F(PartTessellationTest, TextureNamesBesideTheModelFileBecomeFullPaths) {
  fs::path models = vextest::makeDir("models"), elsewhere = vextest::makeDir("elsewhere");
  fs::create_directories(models / "maps");
  vextest::writeFile(models / "wood.png", "png");
  vextest::writeFile(models / "maps" / "grain.png", "png");
  vextest::writeFile(models / "textured.prt", R"({"units": {"length": "mm"},
    "appearance": {"texture": {"name": "wood.png"}},
    "features": [
      {"id": 1, "type": "protrusion", "add": {"box": {"size": [4, 3, 1]}},
       "appearance": {"texture": {"name": "maps\\grain.png"}}},
      {"id": 2, "type": "protrusion", "add": {"box": {"corner": [0, 0, 1], "size": [1, 1, 1]}},
       "appearance": {"texture": {"name": "missing.png"}}}
    ]})");
  // Moving the working directory away from the model's folder means a name resolved against it
  // would find nothing.
  ASSERT_TRUE(session().changeWorkingDirectory(vexwin::toWindowsPath(elsewhere.string())));
  std::wstring path = vexhost::widen(vexwin::toWindowsPath((models / "textured.prt").string()));
  ProMdl model = nullptr;
  ASSERT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_PART, PRO_B_FALSE, &model), PRO_TK_NO_ERROR);
  int id = 0;
  ASSERT_EQ(ProMdlIdGet(model, &id), PRO_TK_NO_ERROR);
  ProSurfaceProps props{};
  // PRODB_SOLID with the model's own id asks for the part-level appearance. An answer of 1 means
  // properties were found, and wood.png comes back as a full path.
  ASSERT_EQ(prodb_get_surface_props(model, PRODB_SOLID, id, 0, &props), 1);
  EXPECT_STREQ(props.textureName, vexwin::toWindowsPath((models / "wood.png").string()).c_str());
  std::set<std::string> names;
  ProSurfaceTessellationData* t = nullptr;
  ASSERT_EQ(ProPartTessellate(static_cast<ProPart>(model), 0.5, 0.5, PRO_B_FALSE, &t),
            PRO_TK_NO_ERROR);
  for (int i = 0; i < size(t); ++i) {
    int surface = 0;
    ProSurfaceIdGet(t[i].surface, &surface);
    // Collects distinct texture names over the faces. Feature 1's relative name with a subfolder
    // resolves to a full path, while missing.png has no file beside the model and is kept as
    // given.
    if (prodb_get_surface_props(model, PRODB_SURFACE, surface, 0, &props) == 1)
      names.insert(props.textureName);
  }
  ProPartTessellationFree(&t);
  EXPECT_EQ(names,
            (std::set<std::string>{vexwin::toWindowsPath((models / "maps" / "grain.png").string()),
                                   "missing.png"}));
}

TEST_F(PartTessellationTest, ZeroAsksForTheDefaultAndNegativeIsRefused) {
  ProSurfaceTessellationData* coarse = nullptr;
  ProSurfaceTessellationData* fine = nullptr;
  ASSERT_EQ(ProPartTessellate(part(), 0.5, 1.0, PRO_B_FALSE, &coarse), PRO_TK_NO_ERROR);
  // Zero chord and angle ask for the default, which here meshes finer than chord 0.5 and angle
  // 1.0.
  ASSERT_EQ(ProPartTessellate(part(), 0, 0, PRO_B_FALSE, &fine), PRO_TK_NO_ERROR);
  int coarseFacets = 0, fineFacets = 0;
  for (int i = 0; i < size(coarse); ++i) coarseFacets += coarse[i].n_facets;
  for (int i = 0; i < size(fine); ++i) fineFacets += fine[i].n_facets;
  EXPECT_GT(fineFacets, coarseFacets);
  ProPartTessellationFree(&coarse);
  ProPartTessellationFree(&fine);
  // t is set to a non-null value, its own address, so the test can show that the refused call
  // resets it to null.
  ProSurfaceTessellationData* t = reinterpret_cast<ProSurfaceTessellationData*>(&t);
  EXPECT_EQ(ProPartTessellate(part(), -1, 0.5, PRO_B_FALSE, &t), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(t, nullptr);
}

TEST_F(PartTessellationTest, TexturePathSearchesWorkingDirectoryThenTexturePath) {
  fs::path work = vextest::makeDir("work"), textures = vextest::makeDir("textures");
  vextest::writeFile(work / "wood.png", "png");
  vextest::writeFile(textures / "stone.png", "png");
  ASSERT_TRUE(session().changeWorkingDirectory(vexwin::toWindowsPath(work.string())));
  // The list is separated by semicolons. Its first entry is a folder that does not exist, which
  // the search must pass over.
  session().setOption(L"texture_path",
                      vexhost::widen("Z:\\nowhere;" + vexwin::toWindowsPath(textures.string())));
  ProPath full;
  // Found in the working directory, which is searched before texture_path.
  ASSERT_EQ(ProTexturePathGet(L"wood.png", nullptr, nullptr, full), PRO_TK_NO_ERROR);
  EXPECT_EQ(vexhost::narrow(full), vexwin::toWindowsPath((work / "wood.png").string()));
  ASSERT_EQ(ProTexturePathGet(L"stone.png", nullptr, nullptr, full), PRO_TK_NO_ERROR);
  EXPECT_EQ(vexhost::narrow(full), vexwin::toWindowsPath((textures / "stone.png").string()));
  std::wstring absolute = vexhost::widen(vexwin::toWindowsPath((textures / "stone.png").string()));
  // An absolute name comes back unchanged.
  ASSERT_EQ(ProTexturePathGet(absolute.c_str(), nullptr, nullptr, full), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(full), absolute);
  // A name found nowhere answers PRO_TK_E_NOT_FOUND and leaves full empty.
  EXPECT_EQ(ProTexturePathGet(L"glass.png", nullptr, nullptr, full), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(std::wstring(full), L"");
}

// The whole-part mesh with quilts holds the quilts the host shows, and only those.
struct QuiltCase {
  const char* name;
  const char* quiltFlags;  // added to the quilt feature
  const char* layers;      // the part's layers
  // The expected number of meshed surfaces: 9 when the quilt is meshed, 8 when it is left out.
  int surfaces;
};

// Derives from the fixture so it can use dir_ and size().
class QuiltVisibility : public PartTessellationTest,
                        public testing::WithParamInterface<QuiltCase> {};

TEST_P(QuiltVisibility, DecidesWhetherTheQuiltIsMeshed) {
  const QuiltCase& c = GetParam();
  // The quilt feature gets item id 30 and the case's flags spliced in before its plane. The case's
  // layer objects fill the layers array.
  std::string text = std::string(R"({"units": {"length": "in", "mass": "lbm"},
    "features": [
      {"id": 1, "type": "protrusion", "add": {"box": {"size": [4, 3, 1]}}},
      {"id": 2, "type": "hole", "hole": {"point": [2, 1.5, 1], "diameter": 1, "depth": "through"}},
      {"id": 3, "type": "quilt", "item_id": 30, )") +
                     c.quiltFlags + R"("plane": {"origin": [2, 1.5, 3], "width": 2, "height": 1}}
    ], "layers": [)" +
                     c.layers + "]}";
  vextest::writeFile(dir_ / "variant.prt", text);
  std::wstring path = vexhost::widen(vexwin::toWindowsPath((dir_ / "variant.prt").string()));
  ProMdl variant = nullptr;
  ASSERT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_PART, PRO_B_FALSE, &variant), PRO_TK_NO_ERROR);
  ProSurfaceTessellationData* t = nullptr;
  ASSERT_EQ(ProPartTessellate(static_cast<ProPart>(variant), 0.01, 0.3, PRO_B_TRUE, &t),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(size(t), c.surfaces);
  ProPartTessellationFree(&t);
}

// A quilt on a layer with status normal or displayed is meshed. A hidden or invisible feature, a
// hidden layer holding feature 3, or a blank layer holding quilt item 30 each leave it out. Each
// instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Quilts, QuiltVisibility,
    testing::Values(QuiltCase{"Shown", "", R"({"name": "Q", "status": "normal", "items": [3]})", 9},
                    QuiltCase{"OnADisplayedLayer", "",
                              R"({"name": "Q", "status": "displayed", "items": [3]})", 9},
                    QuiltCase{"HiddenFeature", R"("hidden": true, )", "", 8},
                    QuiltCase{"InvisibleFeature", R"("visible": false, )", "", 8},
                    QuiltCase{"FeatureOnAHiddenLayer", "",
                              R"({"name": "Q", "status": "hidden", "items": [3]})", 8},
                    QuiltCase{"QuiltOnABlankLayer", "",
                              R"({"name": "Q", "status": "blank", "items": [30]})", 8}),
    [](const testing::TestParamInfo<QuiltCase>& info) { return std::string(info.param.name); });

// block.prt has no family_table section, so the check finds no table.
TEST_F(PartTessellationTest, PartModelsHaveNoFamilyTable) {
  ProFamtable table;
  ASSERT_EQ(ProFamtableInit(model_, &table), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProFamtableCheck(&table), PRO_TK_E_NOT_FOUND);
}

}  // namespace
