// Building a part's B-rep feature by feature while remembering which feature made each face,
// and turning the finished B-rep into items: closed periodic faces split in halves, then
// surfaces, edges, contours and quilts with their ids.
#pragma once

#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS_Shape.hxx>
#include <array>
#include <string>
#include <vector>

#include "PartGeometry.h"

namespace vexhost {

// Faces with a colour of their own (from a STEP file): an index into `rgb` per face.
struct FaceColours {
  TopTools_DataMapOfShapeInteger index;
  std::vector<std::array<double, 3>> rgb;
};

// A shape whose faces are mapped to the id of the feature that made them, and to their
// colours.
struct OwnedBody {
  TopoDS_Shape shape;
  TopTools_DataMapOfShapeInteger owner;
  FaceColours colours;
};

// Adds (fuses) or cuts `tool`, made by feature `featureId`, into `body`; the tool's coloured
// faces keep their colours. False with `fault` set when the operation fails or a cut has
// nothing to cut.
bool combineBody(OwnedBody& body, const TopoDS_Shape& tool, int featureId, bool cut,
                 std::string* fault, const FaceColours* toolColours = nullptr);

struct QuiltPiece {
  TopoDS_Shape shape;
  int featureId = 0;
  int itemId = 0;  // 0: take the next free id
  FaceColours colours;
};

// Splits closed periodic faces and adds the surfaces, edges, contours and quilts of the solid
// and the quilts to `part`, taking ids from *nextId upwards.
void indexGeometry(PartGeometry& part, const OwnedBody& solid,
                   const std::vector<QuiltPiece>& quilts, int* nextId);

}  // namespace vexhost
