// ExportParams: the library's defaults and the password hand-over (wiped when the record dies).
#include "vexcore/ExportParams.h"


ExportParams::ExportParams()
    : previousExportCrashed(0),
      shadedSolids(0),
      enableViewerTools(1),
      measure(1),
      stl(0),
      shaded(1),
      hiddenLines(0),
      reserved7(0),
      unitCode(0),
      displayMode(0),
      sceneKind(0),
      reserved20(0),
      backgroundColor(0x009B5D00) {}

OUTCOME ExportParams::setPassword(const char* password) {
  password_.set(password);
  return VX_SUCCESS;
}

ExportPassword& ExportPassword::operator=(const ExportPassword& other) {
  if (this != &other) {
    wipe();
    text_ = other.text_;
  }
  return *this;
}

void ExportPassword::set(const char* text) {
  wipe();
  if (text) text_ = text;
}

void ExportPassword::wipe() {
  // Overwrite the characters before they go back to the allocator.
  volatile char* p = text_.data();
  for (size_t i = 0; i < text_.size(); ++i) p[i] = 0;
  text_.clear();
}
