// ProEHoleProps: one hole (or boss) of a solid: its diameter and the two points where its axis
// enters and leaves, in the model's length unit; and the function that finds a solid's holes.
#pragma once

#include <ProSolid.h>
#include <vexcore/Point3d.h>

#include <vector>

struct ProEHoleProps {
  double diameter = 0.0;
  Point3d end1;
  Point3d end2;
};

// Replaces `holes` with the holes of the solid: every cylinder the host gives as two halves
// with two shared straight seams. Always true.
bool findHoleProps(std::vector<ProEHoleProps>& holes, ProSolid solid);
