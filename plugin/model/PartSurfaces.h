// The surfaces of a part for the per-surface work: its solid surfaces, then the surfaces of its
// shown quilts, in the host's visit order; and the appearance a surface is shown with.
#pragma once

#include <ProSurface.h>

#include <vector>

#include "ProESurfaceProps.h"

class ProEPart;

std::vector<ProSurface> collectPartSurfaces(ProEPart* part);

// The surface's own appearance into `props` (true), or else the part's (false); each starts from
// the default appearance, so nothing of an earlier record is kept.
bool readSurfaceProps(ProEPart* part, ProSurface surface, ProESurfaceProps& props);
