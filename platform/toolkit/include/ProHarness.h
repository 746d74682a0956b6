/* Cable harnesses of assemblies and their tessellation. A harness is a model of its own (type,
 * id, units and appearance answer the model calls); its tessellation is in its own units, in
 * the frame of the assembly that owns it. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

typedef struct ProSolidModel* ProHarness;

/* *harnesses: a toolkit array (ProArrayFree) of the harnesses of the assembly and of every
 * assembly below it, each once. */
ProError ProAssemblyHarnessesCollect(ProAssembly assembly, ProHarness** harnesses);

/* One location a harness passes: its point (harness units) and the assembly that holds it. */
typedef struct pro_cable_location {
  int id;
  Pro3dPnt point;
  ProAssembly owner;
} ProCablelocation;
/* *locations: a toolkit array (ProArrayFree); the harness must lie in the assembly or below. */
ProError ProHarnessLocationsCollect(ProAssembly assembly, ProHarness harness,
                                    ProCablelocation** locations);

typedef struct pro_surface_tessellation_input* ProSurfaceTessellationInput;
ProError ProSurfacetessellationinputAlloc(ProSurfaceTessellationInput* input);
ProError ProSurfacetessellationinputChordheightSet(ProSurfaceTessellationInput input,
                                                   double chord_height);
ProError ProSurfacetessellationinputAnglecontrolSet(ProSurfaceTessellationInput input,
                                                    double angle_control);
ProError ProSurfacetessellationinputFree(ProSurfaceTessellationInput input);

typedef struct pro_tessellation* ProTessellation;
typedef int ProTriangle[3]; /* vertex indices, clockwise seen from outside */
/* A chord height or angle of 0 takes the host's default fineness. */
ProError ProHarnessTessellationGet(ProHarness harness, ProSurfaceTessellationInput input,
                                   ProTessellation* tessellation);
/* Toolkit arrays owned by the tessellation (valid until ProTessellationFree). */
ProError ProTessellationFacetsGet(ProTessellation tessellation, ProTriangle** facets);
ProError ProTessellationNormalsGet(ProTessellation tessellation, ProVector** normals);
ProError ProTessellationVerticesGet(ProTessellation tessellation, Pro3dPnt** vertices);
ProError ProTessellationFree(ProTessellation* tessellation);

PRO_END_C_DECLS
