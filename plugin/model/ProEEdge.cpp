// ProEEdge: cached edge data.
#include "ProEEdge.h"

#include "CleanupStep.h"
#include "CurveRecords.h"

ProEEdge::~ProEEdge() {
  if (data_) runCleanupStep("ProGeomitemdataFree", [this] { ProGeomitemdataFree(&data_); });
}

bool ProEEdge::getData(ProCurvedata& data) {
  // Fetched on the first call only. A failed fetch leaves data_ null, so the next call asks the
  // host again.
  if (!data_) ProEdgeDataGet(getEdge(), &data_);
  return copyCurveRecord(data_, data);
}
