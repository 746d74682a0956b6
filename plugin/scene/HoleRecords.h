// Hole records into the scene: a hole of a part, placed and scaled to metres, handed to a scene
// configuration or to a drawing view.
#pragma once

#include <vexcore/Transform3d.h>

#include "ProEHoleProps.h"

class VXConfiguration;
class VXView;

// Adds the hole to the configuration: both end points scaled by `factor` and placed, the
// diameter scaled. Always true.
bool addHoleProps(double factor, const Transform3d& placement, VXConfiguration* configuration,
                  const ProEHoleProps& hole);
// The same for a drawing view.
bool addViewHoleProps(double factor, const Transform3d& placement, VXView* view,
                      const ProEHoleProps& hole);
