// ProEInplace: collecting an assembly level's own geometry and the ids it must not draw.
#include "ProEInplace.h"

#include "EntryLog.h"

// Every geometry add sets hasContent_, but addInvisibleFeature does not, so a level that only
// hides ids still reports no content.
void ProEInplace::addCurve(ProCurve curve) {
  curves_.push_back(curve);
  hasContent_ = true;
}

void ProEInplace::addSurface(ProSurface surface) {
  surfaces_.push_back(surface);
  hasContent_ = true;
}

void ProEInplace::addHarness(ProHarness harness) {
  harnesses_.push_back(harness);
  hasContent_ = true;
}

void ProEInplace::addDatumSurface(ProSurface surface) {
  datumSurfaces_.push_back(surface);
  hasContent_ = true;
}

void ProEInplace::addInvisibleFeature(int id) {
  logEntry("ProEInplace::addInvisibleFeature");
  invisibleFeatures_.insert(id);
}

// An id never added counts as visible, so the empty set hides nothing.
bool ProEInplace::isFeatureVisible(int id) const {
  logEntry("ProEInplace::isFeatureVisible");
  return invisibleFeatures_.count(id) == 0;
}
