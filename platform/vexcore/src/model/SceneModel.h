// The scene as plain data: everything a scene can hold, in flat arrays addressed by index. The API
// objects (VXScene, VXPart, ...) fill it; the viewer-file writer and reader work on it alone.
// Conventions: lengths in metres; a transform maps a row vector p to scale * (p * rotation) +
// translation (the host's convention), so "a then b" is the matrix product a * b.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexcore::model {

// Node, body, configuration ... references are indices into the vectors of Scene; -1 is "none".
using Index = int32_t;
inline constexpr Index kNone = -1;

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

// rotation is row-major (rotation[r * 3 + c]); it may hold a mirror or a non-uniform scale (the
// texture transforms do). The three flags are the library's hints (rotates, translates, scales)
// kept for the viewer; the arithmetic never reads them.
struct Transform {
  std::array<double, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec3 translation;
  double scale = 1.0;
  std::array<bool, 3> flags{false, false, false};
};

// FloatAppearance: each value counts only when its flag bit is set.
struct Appearance {
  static constexpr uint32_t kSpecular = 1;      // specular: highlight colour x highlight factor
  static constexpr uint32_t kDiffuse = 2;       // diffuse: colour x diffuse factor
  static constexpr uint32_t kShininess = 16;
  static constexpr uint32_t kTransparency = 32;
  std::array<float, 3> specular{0, 0, 0};
  std::array<float, 3> diffuse{0, 0, 0};
  float shininess = 0.0f;
  float transparency = 0.0f;  // 0 opaque .. 1 invisible
  uint32_t flags = 0;
};

// Decoded pixels, 8-bit RGBA, rows top first. An empty image (width 0) means "no image".
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

// An image kept as its PNG bytes: a picture held until the write costs what the file holds.
// Images of the same pixels may share their bytes.
struct EncodedImage {
  int32_t width = 0;
  int32_t height = 0;
  std::shared_ptr<const std::string> png;
  bool empty() const { return !png || png->empty(); }
};

// ---- Scene header and export parameters ------------------------------------------------------

// SceneParam: the three header texts, in the caller's order.
struct SceneHeader {
  std::string title;    // e.g. "ProEngineer - <version> - <build>"
  std::string version;  // e.g. "Vexpub Version : 8.0"
  std::string build;    // e.g. "BuildCode: 10.3.0.102"
};

// ExportParams as serialize got them (the password goes to the writer separately, never here).
struct ExportSettings {
  bool present = false;            // false until a serialize or publish fills it
  uint8_t previousExportCrashed = 0;
  uint8_t shadedSolids = 0;
  uint8_t enableViewerTools = 1;
  uint8_t measure = 1;
  uint8_t stl = 0;
  uint8_t shaded = 1;
  uint8_t hiddenLines = 0;
  int32_t unitCode = 0;            // 0 mm, 1 cm, 2 m, 3 in, 4 ft, 8 other, -1 unknown
  int32_t displayMode = 0;         // 2 wire-frame, 0 shaded
  int32_t sceneKind = 0;           // 0 part, 1 assembly, 2 drawing
  Transform viewTransform;
  uint32_t backgroundColor = 0x009B5D00;  // 0x00BBGGRR
};

// ---- Geometry ---------------------------------------------------------------------------------

// A triangle mesh with its appearance and texture mapping. setFacets appends: indices here are
// global to the face (0 .. vertexCount-1); positions and normals hold 3 floats per vertex.
struct Face {
  std::string name;
  bool flag = false;                     // createFace's bool (callers pass false)
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<uint32_t> indices;         // 3 per triangle, counter-clockwise seen from outside
  std::optional<Appearance> appearance;
  // Texture mapping (setTextureParams); textureName empty = untextured. uv holds 2 floats per
  // vertex; vertices that got no coordinates have (0, 0).
  std::string textureName;
  double textureScale = 1.0;
  std::vector<float> uv;
  Transform textureTransform;            // maps (u, v, 0) in the texture's unit square
  size_t vertexCount() const { return positions.size() / 3; }
};

enum class EdgeKind : int32_t {
  None = 0,         // created, no geometry set
  Point = 1,        // points[0]
  Line = 2,         // points[0] .. points[1]
  Arc = 3,          // centre + axis1 * cos t + axis2 * sin t, t from startAngle to endAngle
  CircularArc = 4,  // through points[0] (start), points[1] (middle), points[2] (end); full circle
                    // or not; its centre and axes (from the start, angles 0 .. sweep) as Arc's
  Spline = 5,       // NURBS: degree, controlPoints (3 floats each), weights (empty = 1), knots
  Polygon = 6,      // polyline through points (3 floats each); closed when `closed`; or
                    // several open polylines, one after another, of `runs` points each
};

struct Edge {
  std::string name;
  bool flag = false;                 // createEdge's bool (callers pass false)
  EdgeKind kind = EdgeKind::None;
  bool hasColor = false;
  uint32_t color = 0;                // red bits 0-7, green 8-15, blue 16-23
  int32_t pattern = 0;               // line pattern: 0 solid, 1, 4, 8 the host's styles
  // Point, Line, CircularArc: exact points in metres.
  std::vector<Vec3> points;
  bool fullCircle = false;           // CircularArc
  // Arc (ellipse or circle), CircularArc: centre and the two semi-axis vectors, angles in radians.
  Vec3 centre, axis1, axis2;
  float startAngle = 0.0f, endAngle = 0.0f;
  // Spline
  int32_t degree = 0;
  std::vector<float> controlPoints;  // 3 per control point
  std::vector<float> weights;        // empty, or one per control point
  std::vector<float> knots;
  // Polygon
  std::vector<float> polygon;        // 3 per point
  bool closed = false;
  std::vector<int32_t> runs;         // empty: one polyline; else the points of each (2 or more)
};

enum class BodyKind : int32_t { Faces = 0, Curves = 1 };

// A body: faces or curves, optionally placed. Names may repeat within a scene.
struct Body {
  std::string name;
  std::string alias;                 // createBody's second text (callers pass none)
  bool flag = false;                 // createBody's bool (callers pass false)
  BodyKind kind = BodyKind::Faces;
  std::optional<Transform> transform;
  std::vector<Face> faces;
  std::vector<Edge> edges;
};

// A texture that faces name. A texture created without image data keeps its name only.
struct Texture {
  std::string name;
  double scale = 1.0;
  int32_t tiling = 2;                // 0 clamp to edge, 1 mirrored repeat, 2 repeat
  bool nearestFilter = false;        // createTexture's bool: true = no smoothing
  Image image;
};

// ---- Structure --------------------------------------------------------------------------------

enum class NodeKind : int32_t { Part = 0, Assembly = 1, Feature = 2 };

// A part, an assembly or a feature, in a configuration's tree or a drawing view's tree.
struct Node {
  NodeKind kind = NodeKind::Part;
  std::string name;
  std::string alias;                 // the create call's second text (callers pass none)
  std::array<bool, 2> flags{false, false};  // the create call's bools (callers pass false)
  Index parent = kNone;              // parent node, kNone for a root of a configuration or view
  Index configuration = kNone;       // owning configuration, or kNone
  Index sheet = kNone;               // owning drawing sheet and view, or kNone
  Index view = kNone;
  std::optional<Transform> transform;
  std::optional<Appearance> appearance;
  bool appearanceOverride = false;   // setAppearance's bool
  std::vector<Index> bodies;         // parts: addBody; features: addGeom (scene body indices)
  std::vector<Index> children;       // assemblies: parts, sub-assemblies, features, in order
};

struct HoleRecord {
  Vec3 end1, end2;                   // axis end points in the root, metres
  double diameter = 0.0;
};

struct MassRecord {
  double mass = 0, volume = 0, area = 0, density = 0;  // kg, m3, m2, kg/m3
  Vec3 centreOfGravity;                                // m
  std::string text;                                    // material name, or empty
};

struct BomColumn {
  std::string header;
  int32_t width = 0;
};

// A bill of materials. Rows are stored complete (one cell per column): a row given one cell
// short got its item number in front when it was added.
struct Bom {
  std::vector<BomColumn> columns;
  double scale = 1.0;
  std::vector<std::vector<std::string>> rows;
  bool published = false;            // publishTable was called
};

struct AnimationFrame {
  Index node = kNone;                // the part moved
  Transform transform;               // explode frame, applied after the node's placement
};

struct Animation {
  bool exploded = false;             // the assembly was exploded when published
  std::vector<AnimationFrame> frames;
};

struct PartVisibility {
  Index node = kNone;
  bool visible = true;
};

struct Configuration {
  std::string name;
  std::string previewPath;           // no path: the configuration's name, the bitmap's extension
  int32_t previewWidth = 0;          // the size asked for (120 x 90)
  int32_t previewHeight = 0;
  EncodedImage preview;              // read when the configuration was created; may be empty
  std::vector<Index> roots;          // parts and assemblies created on the configuration
  std::vector<Animation> animations;
  std::vector<Bom> boms;
  std::vector<MassRecord> massProperties;
  std::vector<HoleRecord> holes;
  std::vector<PartVisibility> visibility;  // latest setting per part, in first-set order
};

// ---- Drawing ----------------------------------------------------------------------------------

struct ClipRectangle {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // as setClipRectangle got them, in that order
};

struct View {
  std::string name;
  Vec3 corner1, corner2;             // the view's box on the sheet, as given
  Transform transform;
  float scale = 1.0f;
  uint32_t backgroundColor = 0;      // 0x00BBGGRR
  bool flag = false;                 // createView's bool (callers pass false)
  std::optional<ClipRectangle> clip;
  std::vector<Index> roots;          // parts and assemblies of the view
  std::vector<Index> bodies;         // 2D content (addBody, from the sheet filler)
  std::vector<HoleRecord> holes;
};

struct Sheet {
  std::string name;
  Transform transform;
  std::vector<View> views;
  std::vector<Index> bodies;         // 2D content of the sheet itself (addBody)
};

struct Drawing {
  std::vector<Sheet> sheets;
};

// ---- Stamp and scene ----------------------------------------------------------------------------

struct Stamp {
  std::string name;
  std::string imagePath;             // file name of the image given to setImage
  int32_t alignment = 0;             // the settings' last_alignment
  bool doNotResize = true;
  bool maintainAspectRatio = true;
  Image image;                       // empty until setImage read it
};

struct Scene {
  SceneHeader header;
  std::string displayFileName;
  ExportSettings exportSettings;
  std::vector<Configuration> configurations;
  std::vector<Node> nodes;
  std::vector<Body> bodies;
  std::vector<Texture> textures;
  std::optional<Drawing> drawing;
  std::vector<Stamp> stamps;
};

}  // namespace vexcore::model
