// ProECurve: cached curve data, colour, entity type and line pattern of a host curve.
#include "ProECurve.h"

#include <ProColor.h>

#include "CleanupStep.h"
#include "CurveRecords.h"
#include "TranslationLosses.h"

namespace {

int linePatternOf(ProLinestyle style) {
  switch (style) {
    case 1:
      return 1;
    case 2:
      return 4;
    case 3:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

ProECurve::~ProECurve() {
  // The cached item is released only if a fetch stored one.
  if (data_) runCleanupStep("ProGeomitemdataFree", [this] { ProGeomitemdataFree(&data_); });
}

bool ProECurve::getData(ProCurvedata& data) {
  // The host is asked only while nothing is cached; each failed attempt is noted as a loss, and
  // copyCurveRecord decides the result from whatever is cached.
  if (!data_ && ProCurveDataGet(getCurve(), &data_) != PRO_TK_NO_ERROR)
    noteTranslationLoss("the data of a curve");
  return copyCurveRecord(data_, data);
}

std::uint32_t ProECurve::getColor() {
  return getColor(getCurve());
}

int ProECurve::getType() {
  return getType(getCurve());
}

int ProECurve::getLinePattern() {
  // Starts as solid, so a style the host does not report maps as solid does.
  ProLinestyle style = PRO_LINESTYLE_SOLID;
  ProCurveLinestyleGet(getCurve(), &style);
  return linePatternOf(style);
}

int ProECurve::getType(ProCurve curve) {
  // Stays -1 when readType fails, because readType leaves its output untouched then.
  int type = -1;
  readType(curve, &type);
  return type;
}

bool ProECurve::readType(ProCurve curve, int* type) {
  ProEnttype read = -1;
  if (ProCurveTypeGet(curve, &read) != PRO_TK_NO_ERROR) return false;
  *type = read;
  return true;
}

std::uint32_t ProECurve::getColor(ProCurve curve) {
  ProColortype color = PRO_COLOR_CURVE;  // the host's curve colour when it names none
  // Records the loss only when the host refused, and then the default curve colour is packed.
  noteUnlessDone(ProCurveColorGet(curve, &color) == PRO_TK_NO_ERROR, "the colour of a curve");
  return getColorRGB(color);
}

bool ProECurve::getData(ProCurve curve, ProCurvedata& data) {
  ProGeomitemdata* item = nullptr;
  // The && skips the copy when the fetch fails.
  bool copied = ProCurveDataGet(curve, &item) == PRO_TK_NO_ERROR && copyCurveRecord(item, data);
  if (!copied) data = ProCurvedata{};
  // The host's item is freed whether or not the copy succeeded, so this static form keeps nothing.
  if (item) ProGeomitemdataFree(&item);
  return copied;
}
