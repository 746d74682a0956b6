// ExportParams: how a scene is written or shown. The writers fill the fields directly; their
// byte offsets are fixed (checked below) and every field they do not write keeps the value of the
// constructor. The file password is handed over with setPassword and is never stored in a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "vexcore/Outcome.h"
#include "vexcore/Transform3d.h"

// The password's keeper inside ExportParams (wiped when it changes or dies).
class ExportPassword {
 public:
  ExportPassword() = default;
  ExportPassword(const ExportPassword& other) : text_(other.text_) {}
  ExportPassword& operator=(const ExportPassword& other);
  ~ExportPassword() { wipe(); }
  void set(const char* text);
  const std::string& get() const { return text_; }

 private:
  void wipe();
  std::string text_;
};

class ExportParams {
 public:
  ExportParams();

  uint8_t previousExportCrashed;  // 0: the previous export of this model did not finish
  uint8_t shadedSolids;           // 1: show solids shaded (3D scenes)
  uint8_t enableViewerTools;      // 2: the viewer's tools are on
  uint8_t measure;                // 3: measuring allowed
  uint8_t stl;                    // 4: STL export allowed
  uint8_t shaded;                 // 5: shaded content (a drawing's shaded views)
  uint8_t hiddenLines;            // 6: hidden lines shown
  uint8_t reserved7;
  int32_t unitCode;               // 8: 0 mm, 1 cm, 2 m, 3 in, 4 ft, 8 other, -1 unknown
  int32_t displayMode;            // 12: 2 wire-frame, 0 shaded
  int32_t sceneKind;              // 16: 0 part, 1 assembly, 2 drawing
  int32_t reserved20;
  Transform3d viewTransform;      // 24: 28 words, the document's view
  uint32_t backgroundColor;       // 136: 0x00BBGGRR

  // A null or empty password writes an unprotected file. Any other text protects the file with
  // it (VXPassword::isValid is the callers' check of what a user typed).
  OUTCOME setPassword(const char* password);
  bool hasPassword() const { return !password_.get().empty(); }
  const std::string& getPassword() const { return password_.get(); }

  ExportPassword password_;  // set through setPassword; every field public keeps the layout plain
};

static_assert(std::is_standard_layout_v<ExportParams>);

static_assert(offsetof(ExportParams, previousExportCrashed) == 0);
static_assert(offsetof(ExportParams, shadedSolids) == 1);
static_assert(offsetof(ExportParams, enableViewerTools) == 2);
static_assert(offsetof(ExportParams, measure) == 3);
static_assert(offsetof(ExportParams, stl) == 4);
static_assert(offsetof(ExportParams, shaded) == 5);
static_assert(offsetof(ExportParams, hiddenLines) == 6);
static_assert(offsetof(ExportParams, unitCode) == 8);
static_assert(offsetof(ExportParams, displayMode) == 12);
static_assert(offsetof(ExportParams, sceneKind) == 16);
static_assert(offsetof(ExportParams, viewTransform) == 24);
static_assert(offsetof(ExportParams, backgroundColor) == 136);
