/* Assemblies: their components' models, the exploded state, the displayed components, feature
 * groups (UDFs) and simplified representations retrieved by name. */
#pragma once

#include "ProAsmcomppath.h"
#include "ProFeature.h"
#include "ProSimprep.h"

PRO_BEGIN_C_DECLS

/* The model a component feature places. */
ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* model);

/* The exploded state: component paths give exploded placements while the assembly (the root of
 * the path) is exploded. Allowed inside a running visit. */
ProError ProAssemblyIsExploded(ProAssembly assembly, ProBoolean* exploded);
ProError ProAssemblyExplode(ProAssembly assembly);
ProError ProAssemblyUnexplode(ProAssembly assembly);

/* The displayed components at every depth, each visited going down (down PRO_B_TRUE) before its
 * own components and going up after them; the path's owner is the visited solid. Suppressed
 * components and those the active representation excludes are not displayed; a component on
 * a hidden layer is. A filter's PRO_TK_CONTINUE skips the component and what is below it. */
typedef ProError (*ProDispCompVisitAction)(ProAsmcomppath* path, ProSolid model, ProBoolean down,
                                           ProAppData data);
typedef ProError (*ProDispCompFilterAction)(ProAsmcomppath* path, ProSolid model,
                                            ProAppData data);
ProError ProSolidDispCompVisit(ProSolid solid, ProDispCompVisitAction action,
                               ProDispCompFilterAction filter, ProAppData data);

/* Feature groups: one per group name of the solid's features, in the order first met. */
typedef struct pro_group {
  ProSolid owner;
  int id; /* from 1 */
} ProGroup;
typedef ProError (*ProGroupVisitAction)(ProGroup* group, ProError status, ProAppData data);
typedef ProError (*ProGroupFilterAction)(ProGroup* group, ProAppData data);
ProError ProSolidGroupVisit(ProSolid solid, ProGroupVisitAction action,
                            ProGroupFilterAction filter, ProAppData data);
/* The group's UDF name and its instance name (empty: none). */
ProError ProUdfNameGet(ProGroup* group, ProName name, ProName instance_name);
ProError ProGroupFeatureVisit(ProGroup* group, ProFeatureVisitAction action,
                              ProFeatureFilterAction filter, ProAppData data);
typedef int ProGroupStatus;
enum { PRO_GROUP_NONE = 0, PRO_GROUP_MEMBER = 1 };
ProError ProFeatureGroupStatusGet(ProFeature* feature, ProGroupStatus* status);

/* What a simplified representation of an assembly keeps: the component ids it excludes. */
typedef struct pro_simprep_data {
  int rep_id;
  int n_excluded;
  int* excluded; /* component ids */
} ProSimprepdata;
ProError ProSimprepdataGet(ProSimprep* rep, ProSimprepdata** data);
ProError ProSimprepdataFree(ProSimprepdata** data);
/* The assembly of that name (a path names it by its model name) in session, or loaded, with the
 * representation of that name active (null or empty: the master). */
ProError ProAssemblySimprepRetrieve(const wchar_t* assembly_name, const wchar_t* rep_name,
                                    ProSimprepdata* data, ProAssembly* assembly);

PRO_END_C_DECLS
