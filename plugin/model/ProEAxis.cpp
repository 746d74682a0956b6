// ProEAxis: cached axis data.
#include "ProEAxis.h"

#include "CleanupStep.h"

// The cached item is released only if a fetch stored one; a failed fetch leaves nothing to free.
ProEAxis::~ProEAxis() {
  if (data_) runCleanupStep("ProGeomitemdataFree", [this] { ProGeomitemdataFree(&data_); });
}

bool ProEAxis::getData(ProAxisdata& data) {
  // The host is asked only while nothing is cached, so an axis whose fetch left data_ null is
  // asked again on the next call.
  if (!data_) ProAxisDataGet(getAxis(), &data_);
  data = ProAxisdata{};
  if (!data_ || data_->obj_type != PRO_AXIS || !data_->p_axis_data) return false;
  data = *data_->p_axis_data;
  return true;
}
