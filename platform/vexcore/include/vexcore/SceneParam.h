// SceneParam: the three header texts of a scene, in order (title, version, build code).
#pragma once

#include "vexcore/String.h"

class SceneParam {
 public:
  SceneParam() = default;
  SceneParam(const String& title, const String& version, const String& build)
      : title_(title), version_(version), build_(build) {}
  // For callers whose texts convert to const char* (one conversion, then this).
  SceneParam(const char* title, const char* version, const char* build)
      : title_(title), version_(version), build_(build) {}

  const String& getTitle() const { return title_; }
  const String& getVersion() const { return version_; }
  const String& getBuild() const { return build_; }

 private:
  String title_;
  String version_;
  String build_;
};
