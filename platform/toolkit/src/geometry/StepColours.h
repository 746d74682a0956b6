// The colours of a STEP file's XCAF document, resolved face by face as Open CASCADE's own
// presentation resolves them (XCAFPrs): a face's style, else its shell's, its solid's, its
// compound's, else the product's own colour, else the instance's and those above it.
#pragma once

#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ShapeFiles.h"

namespace vexhost {

using FaceColourList = std::vector<std::pair<TopoDS_Shape, Rgb>>;

// The colour every one of `faceCount` faces has when `faces` gives them all one; none otherwise.
std::optional<Rgb> commonColour(const FaceColourList& faces, int faceCount);

// The number of faces of `shape`, each counted once.
int faceCount(const TopoDS_Shape& shape);

class StepColours {
 public:
  explicit StepColours(const Handle(XCAFDoc_ColorTool) & tool) : tool_(tool) {}

  // A label's own colour: its surface colour, else its generic one.
  std::optional<Rgb> labelColour(const TDF_Label& label) const;

  // The faces of a product's shape (in the product's own frame) that the styles of its
  // sub-shapes (faces, shells, solids, compounds, layers) colour, the most specific style
  // winning. Faces left to the product's own colour are not listed. Read once per product.
  const FaceColourList& subShapeColours(const TDF_Label& product);

  // The free shapes `roots` (a compound of them when several): the colour of the whole (the
  // first root's own) and every face of another colour, located as the free shapes hold it.
  void readDocument(const TDF_LabelSequence& roots, std::optional<Rgb>* colour,
                    FaceColourList* faces);

 private:
  void readNode(const TDF_Label& label, const TopLoc_Location& location,
                const std::optional<Rgb>& inherited, FaceColourList* faces);

  Handle(XCAFDoc_ColorTool) tool_;
  std::map<std::string, FaceColourList> products_;  // by label entry
  std::optional<Rgb> whole_;                        // the whole document's colour
};

}  // namespace vexhost
