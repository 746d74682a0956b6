/* Simplified representations of solids: the master (id -1, the whole model) and the
 * representations a part defines, each leaving some features out. Activating one rebuilds the
 * part: handles of its former surfaces, edges and curves are refused from then on. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

enum { PRO_SIMP_REP = 107 }; /* item type of representations as model items (names) */

typedef struct pro_simprep {
  ProSolid owner;
  int id; /* -1: the master representation; others from 1 */
} ProSimprep;

typedef int ProSimprepType;
enum {
  PRO_SIMPREP_MASTER_REP = 0,
  PRO_SIMPREP_USER_DEFINED = 1,
  PRO_SIMPREP_GRAPH_REP = 2,
  PRO_SIMPREP_GEOM_REP = 3,
  PRO_SIMPREP_SYMB_REP = 4
};

/* The solid's active representation. */
ProError ProSimprepActiveGet(ProSolid solid, ProSimprep* rep);
ProError ProSimprepTypeGet(ProSimprep* rep, ProSimprepType* type);
/* The representation of that name (compared without regard to case), or with a null or empty
 * name the one of that id (-1: the master). PRO_TK_E_NOT_FOUND when there is none. */
ProError ProSimprepInit(const wchar_t* name, int id, ProSolid solid, ProSimprep* rep);
ProError ProSimprepActivate(ProSolid solid, ProSimprep* rep);

typedef ProError (*ProSimprepAction)(ProSimprep* rep, ProError status, ProAppData data);
typedef ProError (*ProSimprepFilter)(ProSimprep* rep, ProAppData data);
/* Visits the representations a solid defines (not the master) in order; the visit rule of
 * ProSolid.h. Note the order of the arguments: the filter comes first. */
ProError ProSolidSimprepVisit(ProSolid solid, ProSimprepFilter filter, ProSimprepAction action,
                              ProAppData data);

/* A part in a representation: `part_name` names a part in session (without extension) or a
 * part file (Windows path) to load; type PRO_SIMPREP_MASTER_REP activates the master, another
 * type the representation named `rep_name`. */
ProError ProPartSimprepRetrieve(const wchar_t* part_name, ProSimprepType type,
                                const wchar_t* rep_name, ProPart* part);

PRO_END_C_DECLS
