// ProEEdge: cached edge data.
#include "ProEEdge.h"

ProEEdge::~ProEEdge() {
  if (data_) ProGeomitemdataFree(&data_);
}

bool ProEEdge::getData(ProCurvedata& data) {
  if (!data_) ProEdgeDataGet(getEdge(), &data_);
  data = ProCurvedata{};
  if (!data_ || data_->obj_type != PRO_CURVE || !data_->p_curve_data) return false;
  data = *data_->p_curve_data;
  return true;
}
