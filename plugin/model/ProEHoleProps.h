// ProEHoleProps: one hole (or boss) of a solid: its diameter and the two points where its axis
// enters and leaves, in the model's length unit; and the functions that find a solid's holes
// and hand them to a scene configuration or drawing view.
#pragma once

#include <ProSolid.h>
#include <vexcore/Point3d.h>
#include <vexcore/Transform3d.h>

#include <vector>

class VXConfiguration;
class VXView;

struct ProEHoleProps {
  double diameter = 0.0;
  Point3d end1;
  Point3d end2;
};

// Replaces `holes` with the holes of the solid: every cylinder the host gives as two halves
// with two shared straight seams. Always true.
bool findHoleProps(std::vector<ProEHoleProps>& holes, ProSolid solid);

// Adds the hole to the configuration: both end points scaled by `factor` and placed, the
// diameter scaled. Always true.
bool addHoleProps(double factor, const Transform3d& placement, VXConfiguration* configuration,
                  const ProEHoleProps& hole);
// The same for a drawing view.
bool addViewHoleProps(double factor, const Transform3d& placement, VXView* view,
                      const ProEHoleProps& hole);
