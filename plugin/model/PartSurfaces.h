// The surface list of a part for the per-surface work: its solid surfaces, then the surfaces
// of its shown quilts, in the host's visit order.
#pragma once

#include <ProSurface.h>

#include <vector>

class ProEPart;

std::vector<ProSurface> collectPartSurfaces(ProEPart* part);
