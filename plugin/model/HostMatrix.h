// Host 4 x 4 matrices (row vectors, translation in row 3) turned into scene transforms, and
// the row normalisation of view matrices.
#pragma once

#include <vexcore/Transform3d.h>

// Rotation: the upper 3 x 3 block with its rows normalised; translation: row 3; scale: the cube
// root of the block's determinant (of its size for a mirroring block) times m[3][3].
Transform3d toTransform3d(const double (&m)[4][4]);

// Divides the upper 3 x 3 block by the length of row 0 and zeroes row 3's first three values;
// column 3 stays. A matrix whose row 0 has no length is left as it is.
void normalizeMatrix(double (&m)[4][4]);
