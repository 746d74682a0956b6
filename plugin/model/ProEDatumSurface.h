// ProEDatumSurface: the wrapper of one datum plane of a part, keyed by its surface handle,
// with the host's surface data fetched once and kept until the wrapper dies.
#pragma once

#include <ProSurface.h>

#include "ProEObject.h"

class ProEDatumSurface : public ProEObject {
 public:
  explicit ProEDatumSurface(const ProEObjectKey& key) : ProEObject(key) {}
  ~ProEDatumSurface() override;

  ProSurface getSurface() const { return reinterpret_cast<ProSurface>(key_.getHandle()); }

  // 0 after copying the surface record into `data`; -1 (and `data` zeroed) when the host's
  // item is no surface or the host gives no data.
  int getData(ProSurfacedata& data);

 private:
  ProGeomitemdata* data_ = nullptr;
};
