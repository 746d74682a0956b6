// Plain values of the scene library: MassProperties sums, the ExportParams record layout and
// defaults, FloatAppearance flags, String.
#include <gtest/gtest.h>

#include <cstring>

#include "vexcore/ExportParams.h"
#include "vexcore/FloatAppearance.h"
#include "vexcore/MassProperties.h"
#include "vexcore/ConfigParam.h"
#include "vexcore/SceneParam.h"
#include "vexcore/String.h"

namespace {

// Worked sum: mass 7.85 + 2.7 = 10.55, and the centre is mass-weighted, so cogX = 7.85·1/10.55 and
// cogY = 2.7·2/10.55. Density is re-derived as 10.55/0.002 = 5275, not added.
TEST(MassProperties, SumAddsAmountsWeighsCentreAndDerivesDensity) {
  MassProperties total;  // empty, as the body holder's total starts
  MassProperties steel(7.85, 0.001, 0.06, 7850, {1, 0, 0}, "STEEL");
  MassProperties alu(2.7, 0.001, 0.06, 2700, {0, 2, 0}, "ALUMINIUM");
  total += steel;
  EXPECT_EQ(total.text, String("STEEL"));  // an empty text takes the other's
  EXPECT_DOUBLE_EQ(total.cogX, 1.0);
  total += alu;
  EXPECT_DOUBLE_EQ(total.mass, 10.55);
  EXPECT_DOUBLE_EQ(total.volume, 0.002);
  EXPECT_DOUBLE_EQ(total.area, 0.12);
  EXPECT_DOUBLE_EQ(total.density, 10.55 / 0.002);  // not 7850 + 2700
  EXPECT_DOUBLE_EQ(total.cogX, 7.85 / 10.55);
  EXPECT_DOUBLE_EQ(total.cogY, 2 * 2.7 / 10.55);
  EXPECT_EQ(total.text, String("STEEL"));  // the text is kept
}

// With zero mass and volume, density stays 0 instead of becoming 0/0.
TEST(MassProperties, SumOfMasslessValuesStaysFinite) {
  MassProperties a, b;
  a += b;
  EXPECT_TRUE(a.isFinite());
  EXPECT_EQ(a.density, 0.0);
}

// readAt copies sizeof(T) bytes from the raw offset with memcpy, so the read needs no alignment of
// the field.
template <class T>
T readAt(const ExportParams& p, size_t offset) {
  T v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&p) + offset, sizeof v);
  return v;
}

// Each field gets a distinct value, so a swapped or shifted field shows. The 112-byte Transform3d
// starts at 24 and ends at 136, where the colour word begins.
TEST(ExportParams, FieldsSitAtTheFixedByteOffsets) {
  ExportParams p;
  p.previousExportCrashed = 1;
  p.shadedSolids = 2;
  p.enableViewerTools = 3;
  p.measure = 4;
  p.stl = 5;
  p.shaded = 6;
  p.hiddenLines = 7;
  p.unitCode = -1;
  p.displayMode = 2;
  p.sceneKind = 1;
  p.viewTransform = Transform3d(Matrix3d(), {1, 2, 3}, 4.0);
  p.backgroundColor = 0x00112233;
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(readAt<uint8_t>(p, i), i + 1) << "byte " << i;
  EXPECT_EQ(readAt<int32_t>(p, 8), -1);
  EXPECT_EQ(readAt<int32_t>(p, 12), 2);
  EXPECT_EQ(readAt<int32_t>(p, 16), 1);
  Transform3d t = readAt<Transform3d>(p, 24);  // the 28 words copied whole
  EXPECT_EQ(t.getTranslation(), Point3d(1, 2, 3));
  EXPECT_EQ(t.getScale(), 4.0);
  EXPECT_EQ(readAt<uint32_t>(p, 136), 0x00112233u);
}

TEST(ExportParams, WordCopyOfAViewTransformLandsInTheField) {
  // The writers copy the document's view transform word for word to offset 24.
  ExportParams p;
  Transform3d view(Point3d(0, 1, 0), 0.5);
  // 28 four-byte words make the 112 bytes of one Transform3d, so the copy fills exactly the
  // viewTransform field.
  std::memcpy(reinterpret_cast<unsigned char*>(&p) + 24, &view, 28 * 4);
  EXPECT_EQ(p.viewTransform.getRotation(), view.getRotation());
}

TEST(ExportParams, DefaultsAndPasswordHandOver) {
  ExportParams p;
  EXPECT_EQ(p.previousExportCrashed, 0);
  EXPECT_EQ(p.enableViewerTools, 1);
  EXPECT_EQ(p.unitCode, 0);
  EXPECT_TRUE(p.viewTransform.isIdentity());
  EXPECT_EQ(p.backgroundColor, 0x009B5D00u);
  EXPECT_FALSE(p.hasPassword());
  EXPECT_EQ(p.setPassword("s3cret!"), VX_SUCCESS);
  // The copy keeps its password after the original clears its own, so each ExportParams holds its
  // own password.
  ExportParams copy = p;
  EXPECT_EQ(copy.getPassword(), "s3cret!");
  EXPECT_EQ(p.setPassword(nullptr), VX_SUCCESS);
  EXPECT_FALSE(p.hasPassword());
  EXPECT_TRUE(copy.hasPassword());
}

// Bits per slot: specular 1, diffuse 2, shininess 16, transparency 32. So all four give 51, and
// bit 4 belongs to no slot and makes the appearance invalid.
TEST(FloatAppearance, NewHasNoFlagAndEachSlotSetsItsBit) {
  FloatAppearance a;
  EXPECT_EQ(a.flags, 0u);
  a.setShininess(0.5f);
  EXPECT_EQ(a.flags, 16u);
  a.setSpecular(0.5f, 0.5f, 0.5f);
  a.setDiffuse(0.9f, 0.9f, 0.9f);
  EXPECT_EQ(a.flags, 1u + 2u + 16u);
  EXPECT_FALSE(a.has(FloatAppearance::kTransparency));
  a.setTransparency(0.4f);
  EXPECT_EQ(a.flags, 51u);
  EXPECT_EQ(a.transparency, 0.4f);
  EXPECT_TRUE(a.isValid());
  a.flags |= 4;  // not a slot
  EXPECT_FALSE(a.isValid());
}

// The caller's own text class, which converts to const char* as the class library's does.
struct CallerText {
  const char* text;
  // The conversion is implicit, so the parameter constructors accept CallerText where they take
  // const char*.
  operator const char*() const { return text; }  // NOLINT
};

TEST(TextParameters, AcceptTextsThatConvertToCharPointers) {
  CallerText header{"ProEngineer - 9 - 1"}, name{"Default"}, material{"STEEL"};
  SceneParam scene(header, "Vexpub Version : 8.0", "BuildCode: 10.3.0.102");
  EXPECT_EQ(scene.getTitle(), String("ProEngineer - 9 - 1"));
  EXPECT_EQ(ConfigParam(name).getName(), String("Default"));
  MassProperties m;
  m.setText(material);
  EXPECT_EQ(m.text, String("STEEL"));
  // Assigning nullptr leaves the text empty, matching String(nullptr).
  m.text = nullptr;
  EXPECT_TRUE(m.text.empty());
}

TEST(String, NullIsEmpty) {
  EXPECT_TRUE(String(nullptr).empty());
  EXPECT_STREQ(String("abc").c_str(), "abc");
}

}  // namespace
