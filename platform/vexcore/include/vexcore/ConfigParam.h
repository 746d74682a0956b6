// ConfigParam: the name of a configuration.
#pragma once

#include "vexcore/String.h"

class ConfigParam {
 public:
  ConfigParam() = default;
  explicit ConfigParam(const String& name) : name_(name) {}
  // A null name becomes the empty name, because String turns a null text into "".
  explicit ConfigParam(const char* name) : name_(name) {}

  const String& getName() const { return name_; }

 private:
  String name_;
};
