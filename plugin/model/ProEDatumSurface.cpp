// ProEDatumSurface: cached datum-plane surface data.
#include "ProEDatumSurface.h"

#include "CleanupStep.h"
#include "TranslationLosses.h"

ProEDatumSurface::~ProEDatumSurface() {
  if (data_) runCleanupStep("ProGeomitemdataFree", [this] { ProGeomitemdataFree(&data_); });
}

int ProEDatumSurface::getData(ProSurfacedata& data) {
  // Fetched only while nothing is cached; the loss is noted on each failed attempt.
  if (!data_ && ProSurfaceDataGet(getSurface(), &data_) != PRO_TK_NO_ERROR)
    noteTranslationLoss("a datum plane");
  data = ProSurfacedata{};
  // A cached item of another type, or one without surface data, gives -1 on every call.
  if (!data_ || data_->obj_type != PRO_SURFACE || !data_->p_surface_data) return -1;
  data = *data_->p_surface_data;
  return 0;
}
