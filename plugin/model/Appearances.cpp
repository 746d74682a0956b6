// Default appearance, copy, comparison and FloatAppearance conversion of host appearance
// records, with the blue correction of two early host versions.
#include "Appearances.h"

#include <cfloat>
#include <cmath>

#include "EntryLog.h"
#include "ProEApp.h"

namespace {

// The tolerance is absolute, FLT_EPSILON (about 1.19e-7), not relative to the size of the values.
// So 0.5 and 0.5000001 compare equal, with a difference of 1e-7, while 0.5 and 0.5000002 do not.
bool near(double a, double b) {
  return std::fabs(a - b) <= FLT_EPSILON;
}

// The early hosts hand out a highlight colour without blue; it is taken as the mean of the
// other two.
bool hasBlueFault() {
  // The host is asked again on each call. Version numbers 25 and 26 match, and so do the two
  // version names, which are compared without regard to case.
  ProEApp& app = ProEApp::getInstance();
  int number = app.getVersionNumber();
  return number == 26 || number == 25 || app.getVersion().CompareNoCase("Wildfire 2") == 0 ||
         app.getVersion().CompareNoCase("Wildfire") == 0;
}

}  // namespace

void setDefaultProps(ProESurfaceProps& props) {
  props.ambient = 0.9;
  props.diffuse = 0.9;
  props.highlight = 0.5;
  props.shininess = 0.5;
  props.threshold = 90;
  props.transparency = 0.0;
  for (int i = 0; i < 3; ++i) {
    props.colorRgb[i] = 1.0;
    props.highlightRgb[i] = 1.0;
  }
  props.reflection = 0.25;
  props.reserved1 = 1.0;
  props.reserved2 = 0;
  props.textureName = nullptr;
  props.reserved3 = 0;
  props.reserved4 = 0.5;
  props.texturePlacementKind = 4;
  // Every placement value is zeroed, whatever the array's length.
  for (double& value : props.texturePlacement) value = 0.0;
  props.textureType = 0;
  props.textureOffsetU = 0.0f;
  props.textureOffsetV = 0.0f;
  props.textureAngle = 0.0f;
  props.textureScaleU = 0.0f;
  props.textureScaleV = 0.0f;
}

void copyProps(const ProESurfaceProps& source, ProESurfaceProps& destination) {
  // The flips are saved first because the whole-record assignment below would overwrite them with
  // the source's values.
  int flipU = destination.textureFlipU;
  int flipV = destination.textureFlipV;
  destination = source;
  // Both host integers are reset after the copy, so the destination never carries the source's
  // values for them.
  destination.reserved2 = 0;
  destination.reserved3 = 0;
  destination.textureFlipU = flipU;
  destination.textureFlipV = flipV;
}

bool compareProps(const ProESurfaceProps& a, const ProESurfaceProps& b) {
  // The && chain stops at the first field that differs. Threshold and the texture fields are also
  // left out of the comparison.
  return near(a.ambient, b.ambient) && near(a.diffuse, b.diffuse) &&
         near(a.shininess, b.shininess) && near(a.transparency, b.transparency) &&
         near(a.colorRgb[0], b.colorRgb[0]) && near(a.colorRgb[1], b.colorRgb[1]) &&
         near(a.colorRgb[2], b.colorRgb[2]) && near(a.reflection, b.reflection);
}

FloatAppearance getFloatAppearance(const ProESurfaceProps& props) {
  logEntry("getFloatAppearance");
  FloatAppearance f;
  f.setShininess(static_cast<float>(props.shininess));
  if (props.highlight >= 0.0) {
    double r = props.highlightRgb[0], g = props.highlightRgb[1], b = props.highlightRgb[2];
    // The correction applies only when blue is within 1e-7 of zero, and only then is the host's
    // version asked. For example, r=0.8, g=0.4, b=0 gives b=0.6; with a highlight factor of 0.5
    // the specular colour is (0.4, 0.2, 0.3).
    if (std::fabs(b - 0.0) <= 1e-7 && hasBlueFault()) b = (g + r) * 0.5;
    f.setSpecular(static_cast<float>(r * props.highlight), static_cast<float>(g * props.highlight),
                  static_cast<float>(b * props.highlight));
  }
  if (props.diffuse >= 0.0) {
    f.setDiffuse(static_cast<float>(props.colorRgb[0] * props.diffuse),
                 static_cast<float>(props.colorRgb[1] * props.diffuse),
                 static_cast<float>(props.colorRgb[2] * props.diffuse));
  }
  // A transparency of 0 or below leaves f with its own default.
  if (props.transparency > 0.0) f.setTransparency(static_cast<float>(props.transparency));
  return f;
}
