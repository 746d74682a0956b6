// addHoleProps and addViewHoleProps: hole records handed to a scene configuration or view.
#include "HoleRecords.h"

#include <vexcore/VXConfiguration.h>
#include <vexcore/VXView.h>

#include "EntryLog.h"
#include "TranslationLosses.h"

// Both ends are scaled by factor before the placement is applied; the diameter is only scaled. A
// null configuration counts as success, and a failed add is noted as a lost hole record.
bool addHoleProps(double factor, const Transform3d& placement, VXConfiguration* configuration,
                  const ProEHoleProps& hole) {
  logEntry("addHoleProps");
  if (!configuration) return true;
  return noteUnlessDone(
      configuration->addHoleProps(placement.apply_to_position(factor * hole.end1),
                                  placement.apply_to_position(factor * hole.end2),
                                  static_cast<float>(hole.diameter * factor)) == VX_SUCCESS,
      "a hole record");
}

bool addViewHoleProps(double factor, const Transform3d& placement, VXView* view,
                      const ProEHoleProps& hole) {
  logEntry("addViewHoleProps");
  if (!view) return true;
  // Unlike the configuration form above, the scaled diameter is passed as a double rather than
  // narrowed to float. A null view again counts as success.
  return noteUnlessDone(view->addHoleProps(placement.apply_to_position(factor * hole.end1),
                                           placement.apply_to_position(factor * hole.end2),
                                           hole.diameter * factor) == VX_SUCCESS,
                        "a hole record");
}
