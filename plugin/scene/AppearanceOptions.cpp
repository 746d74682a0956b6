#include "AppearanceOptions.h"

#include "HostOptions.h"
#include "TranslationLosses.h"

namespace {

enum class Switch { kOn, kNo, kUntold };

// "NO" in any letter case switches off; any other value, an unset option too, leaves it on.
Switch readSwitch(const wchar_t* option) {
  std::optional<bool> no = hostOptionIs(option, "NO");
  if (!no) return Switch::kUntold;
  return *no ? Switch::kNo : Switch::kOn;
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
