// ProEAxis: the wrapper of one datum axis, keyed by the axis handle, with the host's axis data
// fetched once and kept until the wrapper dies.
#pragma once

#include <ProAxis.h>

#include "ProEObject.h"

class ProEAxis : public ProEObject {
 public:
  explicit ProEAxis(const ProEObjectKey& key) : ProEObject(key) {}
  ~ProEAxis() override;

  ProAxis getAxis() const { return reinterpret_cast<ProAxis>(key_.getHandle()); }

  // Copies the axis record into `data`; false, with `data` zeroed, when the host gives none.
  bool getData(ProAxisdata& data);

 private:
  ProGeomitemdata* data_ = nullptr;
};
