// ProECurve: the wrapper of one curve of a part (datum curves, composite curves and their
// components), keyed by the curve handle. The host's curve data is fetched once and kept until
// the wrapper dies.
#pragma once

#include <set>

#include <ProCurve.h>

#include <cstdint>

#include "ProEObject.h"

class ProECurve : public ProEObject {
 public:
  explicit ProECurve(const ProEObjectKey& key) : ProEObject(key) {}
  ~ProECurve() override;

  ProCurve getCurve() const { return reinterpret_cast<ProCurve>(key_.getHandle()); }

  // Copies the curve's data record into `data`. False, with `data` zeroed, when the host gives
  // no curve data for it.
  bool getData(ProCurvedata& data);
  // The curve's colour packed as getColorRGB does.
  std::uint32_t getColor();
  // The entity type (ProCurveTypeGet); -1 when the host gives none.
  int getType();
  // The scene line pattern of the curve's line style: 1 gives 1, 2 gives 4, 3 gives 8, any
  // other style 0.
  int getLinePattern();

  // The same on a bare handle, without a wrapper.
  static int getType(ProCurve curve);
  // The entity type into `type`; false, with `type` untouched, when the host would not tell it.
  static bool readType(ProCurve curve, int* type);
  // The host's curve colour, named as left out, when the host would not tell the curve's own.
  static std::uint32_t getColor(ProCurve curve);
  // True only when the host gives curve data (an item of type PRO_CURVE with data); the host's
  // item is freed after the copy.
  static bool getData(ProCurve curve, ProCurvedata& data);

 private:
  ProGeomitemdata* data_ = nullptr;
};

// The ids of a composite curve's components (none for a curve that is not composite).
std::set<int> curveComponentIds(ProCurve composite);
