// VXAnimation, VXBOM and VXStamp: explode frames, bills of materials and the image stamp.
#include "vexcore/VXAnimation.h"
#include "vexcore/VXBOM.h"
#include "vexcore/VXStamp.h"

#include "api/ImageFiles.h"
#include "api/SceneState.h"
#include "file/PathMap.h"

using vexcore::fail;
using vexcore::injectedOutcome;
namespace model = vexcore::model;

// The checks run in this order: the part must be a node this scene owns (ownNode gives kNone
// otherwise), it must sit in this animation's configuration, and the frame must be finite. Only
// then is an injected failure consulted. Each call appends one frame for that node to the
// animation at index_, so frames keep call order and repeats for one part are all kept.
OUTCOME VXAnimation::animate(VXPart* part, const Transform3d& frame) {
  const char* call = "VXAnimation::animate";
  auto& st = scene_->state();
  model::Index n = st.ownNode(part);
  if (n == model::kNone) return fail(VX_BAD_ARGUMENT, call, "not a part of this scene");
  if (st.node(n).configuration != configuration_)
    return fail(VX_BAD_ARGUMENT, call, "the part is in another configuration");
  if (!frame.isFinite()) return fail(VX_BAD_ARGUMENT, call, "frame not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  st.configuration(configuration_)
      .animations[static_cast<size_t>(index_)]
      .frames.push_back({n, vexcore::toModel(frame)});
  return VX_SUCCESS;
}

OUTCOME VXBOM::createRow(const char* const* cells, int count) {
  // A count of zero with null cells passes here, but addRow then refuses the empty row.
  if (count < 0 || (count > 0 && !cells))
    return fail(VX_BAD_ARGUMENT, "VXBOM::createRow", "bad cells");
  std::vector<std::string> row;
  for (int i = 0; i < count; ++i) {
    if (!cells[i]) return fail(VX_BAD_ARGUMENT, "VXBOM::createRow", "null cell");
    row.emplace_back(cells[i]);
  }
  return addRow(row);
}

// String cells are copied through str(), so there is no per-cell null check as in the char pointer
// overload.
OUTCOME VXBOM::createRow(const String* cells, int count) {
  if (count < 0 || (count > 0 && !cells))
    return fail(VX_BAD_ARGUMENT, "VXBOM::createRow", "bad cells");
  std::vector<std::string> row;
  for (int i = 0; i < count; ++i) row.push_back(cells[i].str());
  return addRow(row);
}

OUTCOME VXBOM::createRow(const std::vector<String>& cells) {
  return createRow(cells.data(), static_cast<int>(cells.size()));
}

// Failures carry the public name createRow. With fewer cells than columns, the first column gets a
// 1-based item number and the gap is padded with empty cells. With 4 columns and 2 cells, the row
// becomes the next item number, one empty cell, then the two cells. A full set of cells is stored
// as given, and more cells than columns is refused.
OUTCOME VXBOM::addRow(const std::vector<std::string>& cells) {
  const char* call = "VXBOM::createRow";
  model::Bom& bom =
      scene_->state().configuration(configuration_).boms[static_cast<size_t>(index_)];
  if (bom.published) return fail(VX_FAILURE, call, "the table is published");
  if (cells.empty() || cells.size() > bom.columns.size())
    return fail(VX_BAD_ARGUMENT, call, "cell count does not fit the columns");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  std::vector<std::string> row;
  size_t missing = bom.columns.size() - cells.size();
  if (missing > 0) {
    row.push_back(std::to_string(bom.rows.size() + 1));  // the item number
    row.resize(missing);
  }
  row.insert(row.end(), cells.begin(), cells.end());
  bom.rows.push_back(std::move(row));
  return VX_SUCCESS;
}

// Once this runs, addRow refuses every new row; publishing a second time changes nothing.
OUTCOME VXBOM::publishTable() {
  const char* call = "VXBOM::publishTable";
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  scene_->state().configuration(configuration_).boms[static_cast<size_t>(index_)].published =
      true;
  return VX_SUCCESS;
}

OUTCOME VXStamp::setImage(const char* path, int alignment, bool doNotResize,
                          bool maintainAspectRatio) {
  const char* call = "VXStamp::setImage";
  if (alignment < 0) return fail(VX_BAD_ARGUMENT, call, "negative alignment");
  model::Stamp& stamp = scene_->state().model.stamps[static_cast<size_t>(index_)];
  ImageData image;
  OUTCOME read = vexcore::readImageFile(path, &image, false, call);
  if (read != VX_SUCCESS) {
    stamp.image = {};
    return read;
  }
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  // The file keeps the image's name only: its folder is the publisher's own disk.
  stamp.imagePath = vexcore::fileNameOf(path);
  stamp.alignment = alignment;
  stamp.doNotResize = doNotResize;
  stamp.maintainAspectRatio = maintainAspectRatio;
  stamp.image = vexcore::toModelImage(image);
  return VX_SUCCESS;
}
