// Host matrices: conversion into scene transforms, row normalisation of view matrices (a
// matrix without length stays finite), and a document's view.
#include <gtest/gtest.h>

#include <cmath>

#include "HostMatrix.h"
#include "ProEDocument.h"
#include "model_test_support.h"

namespace {

// The upper block is a 90° rotation times 2, and row 3 holds the translation (4, 5, 6). Points are
// rows: (1, 0, 0) picks row 0, (0, 2, 0), and adding the translation gives (4, 7, 6).
TEST(HostMatrixTest, UniformlyScaledBlockGivesRotationAndScale) {
  double m[4][4] = {{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {4, 5, 6, 1}};
  Transform3d t = toTransform3d(m);
  EXPECT_NEAR(t.getScale(), 2.0, 1e-12);
  EXPECT_NEAR(t.getRotation()(0, 1), 1.0, 1e-12);
  EXPECT_NEAR(t.getRotation()(1, 0), -1.0, 1e-12);
  EXPECT_EQ(t.getTranslation().z, 6.0);
  Point3d p = t.apply_to_position(Point3d(1, 0, 0));
  EXPECT_NEAR(p.x, 4.0, 1e-12);
  EXPECT_NEAR(p.y, 7.0, 1e-12);

  // A mirror has determinant -1, yet the scale comes out as 1, not -1.
  double mirror[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_NEAR(toTransform3d(mirror).getScale(), 1.0, 1e-12);
}

// Row 0 has length 2, so every upper entry is halved (4 becomes 2). Column 3 keeps its 7s, and row
// 3 becomes (0, 0, 0, 1).
TEST(HostMatrixTest, NormalisingDividesByRowZeroAndDropsTheTranslation) {
  double m[4][4] = {{0, 0, 2, 7}, {2, 0, 0, 7}, {0, 4, 0, 7}, {1, 2, 3, 1}};
  normalizeMatrix(m);
  EXPECT_EQ(m[0][2], 1.0);
  EXPECT_EQ(m[2][1], 2.0);
  EXPECT_EQ(m[0][3], 7.0) << "column 3 stays";
  EXPECT_EQ(m[3][0], 0.0);
  EXPECT_EQ(m[3][3], 1.0);

  // Row 0 has zero length here; nothing is divided by it, so 3 stays 3 and no entry turns infinite
  // or NaN.
  double flat[4][4] = {};
  flat[1][1] = 3.0;
  normalizeMatrix(flat);
  EXPECT_EQ(flat[1][1], 3.0);
  for (auto& row : flat)
    for (double v : row) EXPECT_TRUE(std::isfinite(v));
}

class ViewTest : public modeltest::ModelTest {};

// The document's view matrix has unit rows and no translation row, and the transform built from it
// has a positive, finite scale.
TEST_F(ViewTest, DocumentViewIsTheModelsNormalised) {
  ProEDocument* plate =
      ProEObject::getObject<ProEDocument>(ProEObjectKey(load(modeltest::fixture("plate1.prt"))));
  ProMatrix view;
  plate->getViewMatrix(view);
  EXPECT_NEAR(std::hypot(view[0][0], view[0][1], view[0][2]), 1.0, 1e-12);
  EXPECT_EQ(view[3][0], 0.0);
  Transform3d transform = plate->getViewTransform();
  EXPECT_TRUE(transform.isFinite());
  EXPECT_GT(transform.getScale(), 0.0);
}

}  // namespace
