#include "AppearanceOptions.h"

#include <ProConfigopt.h>

#include "TranslationLosses.h"

namespace {

enum class Switch { kOn, kNo, kUntold };

// "NO" in any letter case switches off; any other value, an unset option too, leaves it on.
Switch readSwitch(const wchar_t* option) {
  ProPath value = {};
  ProError status = ProConfigoptGet(option, value);
  if (status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND) return Switch::kUntold;
  return ProEString(value).CompareNoCase("NO") == 0 ? Switch::kNo : Switch::kOn;
}

}  // namespace

bool colourOptionOn(const std::function<ProEString()>& lost) {
  Switch colour = readSwitch(L"COLOR");
  return noteUnlessDone(colour != Switch::kUntold, lost) && colour == Switch::kOn;
}

void applyTransparencyOption(ProESurfaceProps& props, const std::function<ProEString()>& lost) {
  Switch transparency = readSwitch(L"TRANSPARENCY");
  if (transparency == Switch::kOn) return;
  noteUnlessDone(transparency == Switch::kNo || props.transparency == 0.0, lost);
  props.transparency = 0.0;
}
