/* Simplified representations of solids. Part models have only their master representation;
 * further representations come with the models that define them. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* A representation of a solid: id -1 is the master representation. */
typedef struct pro_simprep {
  ProSolid owner;
  int id;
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

PRO_END_C_DECLS
