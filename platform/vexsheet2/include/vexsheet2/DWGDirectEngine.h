// vexsheet2: the maker's sheet library. DWGDirectEngine::populate reads a DXF file into one
// curve body of the scene (an edge per entity) and adds it to a drawing view or sheet.
#pragma once

#include <vexcore/Outcome.h>
#include <vexcore/Transform3d.h>

class VXScene;
class VXSheet;
class VXView;

class DWGDirectEngine {
 public:
  // Reads the DXF file at `path` (narrow, Windows or POSIX form) and adds its entities, placed
  // by `transform` (sheet units to metres), as one curve body to `view`, or to `sheet` when
  // `view` is null. Entities of layer 0 (the sheet's own items) are added only when
  // `sheetItems` is true. Colour 7 is drawn in black or white, whichever contrasts with
  // `background` (0x00BBGGRR); line types become edge patterns. Entities with values out of
  // range, bad knots or non-positive weights are dropped. A missing or empty path, or a file
  // with nothing to add, adds nothing and succeeds. When the scene refuses an edge or its data,
  // the other entities are still added and the first refusal is returned. The other flags are
  // kept in the call record.
  static OUTCOME populate(const char* path, VXSheet* sheet, Transform3d& transform,
                          unsigned long background, VXScene* scene, VXView* view, bool flag1,
                          bool flag2, bool flag3, bool flag4, bool flag5, bool sheetItems);
};
