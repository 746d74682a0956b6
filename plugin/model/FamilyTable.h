// The family-table test of a model: whether a part or assembly has a family table.
#pragma once

#include <ProFamtable.h>

// True when the model is a part or an assembly and the host gives it a family table (`table`
// then names it).
bool hasFamilyTable(ProMdl* model, ProFamtable& table);
