// ProEEdge: cached edge data.
#include "ProEEdge.h"

#include "CurveRecords.h"

ProEEdge::~ProEEdge() {
  if (data_) ProGeomitemdataFree(&data_);
}

bool ProEEdge::getData(ProCurvedata& data) {
  if (!data_) ProEdgeDataGet(getEdge(), &data_);
  return copyCurveRecord(data_, data);
}
