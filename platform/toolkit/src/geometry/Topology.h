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

// A tool of a boolean operation and the feature that made it.
struct BodyTool {
  TopoDS_Shape shape;
  int featureId = 0;
  const FaceColours* colours = nullptr;
};

// Cuts all the tools from `body` in one operation (the kernel's cost of one cut, not one per
// tool); each tool's faces belong to its own feature. False with `fault` set when it fails.
bool cutBody(OwnedBody& body, const std::vector<BodyTool>& tools, std::string* fault);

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
