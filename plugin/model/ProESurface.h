// ProESurface: the wrapper of one surface of a part (or an in-place surface of an assembly),
// keyed by the surface handle, with the wrapper of the model that holds it.
#pragma once

#include <ProSurface.h>

#include "ProEObject.h"
#include "ProESurfaceProps.h"

class ProESurface : public ProEObject {
 public:
  explicit ProESurface(const ProEObjectKey& key) : ProEObject(key) {}

  ProSurface getSurface() const { return reinterpret_cast<ProSurface>(key_.getHandle()); }

  // The wrapper of the model that holds the surface; set right after find-or-create.
  void setPart(ProEObject* owner) { owner_ = owner; }
  ProEObject* getPart() const { return owner_; }

  // The surface id (ProSurfaceIdGet); 0 when the host gives none.
  int getId();
  // The surface's own appearance: true only when the host has one for it (answer 1). False
  // when there is none (answer 2), on any other answer, and while no owner is set; an id the
  // host would not give is named as the surface's colour left out.
  bool getProps(ProESurfaceProps& props);

 private:
  ProEObject* owner_ = nullptr;
};
