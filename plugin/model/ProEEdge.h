// ProEEdge: the wrapper of one edge of a part, keyed by the edge handle, with the host's edge
// data fetched once and kept until the wrapper dies.
#pragma once

#include <ProEdge.h>

#include "ProEObject.h"

class ProEEdge : public ProEObject {
 public:
  explicit ProEEdge(const ProEObjectKey& key) : ProEObject(key) {}
  ~ProEEdge() override;

  ProEdge getEdge() const { return reinterpret_cast<ProEdge>(key_.getHandle()); }

  // Copies the edge's curve record into `data`; false, with `data` zeroed, when the host gives
  // none.
  bool getData(ProCurvedata& data);

 private:
  ProGeomitemdata* data_ = nullptr;
};
