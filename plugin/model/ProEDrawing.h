// ProEDrawing: the wrapper of one host drawing model. For now only its place among the
// documents; the drawing translation fills it in.
#pragma once

#include "ProEDocument.h"

class ProEDrawing : public ProEDocument {
 public:
  explicit ProEDrawing(const ProEObjectKey& key) : ProEDocument(key) {}
  ~ProEDrawing() override = default;
};
