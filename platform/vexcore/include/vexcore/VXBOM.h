// VXBOM: a bill of materials of a configuration, filled row by row and then published.
#pragma once

#include <vector>

#include "vexcore/Outcome.h"
#include "vexcore/String.h"

class VXScene;

namespace vexcore {
struct SceneState;
}

class VXBOM {
 public:
  // A row of `count` cells (no more than the table has columns). A row short of the table's
  // columns fills its last columns; the first column then gets the item number (1, 2, ...) and
  // any other missing column stays empty.
  OUTCOME createRow(const char* const* cells, int count);
  OUTCOME createRow(const String* cells, int count);
  OUTCOME createRow(const std::vector<String>& cells);
  // Marks the table complete; rows added later give VX_FAILURE.
  OUTCOME publishTable();

  VXScene* getScene() const { return scene_; }

  VXBOM(const VXBOM&) = delete;
  VXBOM& operator=(const VXBOM&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXBOM(VXScene* scene, int configuration, int index)
      : scene_(scene), configuration_(configuration), index_(index) {}
  OUTCOME addRow(const std::vector<std::string>& cells);
  VXScene* scene_;
  int configuration_;
  int index_;
};
