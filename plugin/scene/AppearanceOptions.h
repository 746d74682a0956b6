// The host options "COLOR" and "TRANSPARENCY" that let a published appearance keep its colour and
// its transparency. An option the host would not tell is taken as "NO", and what that took away
// is named as left out.
#pragma once

#include <functional>

#include "ProEString.h"
#include "ProESurfaceProps.h"

// Whether "COLOR" lets the appearance keep its colour; when the host would not tell, `lost` is
// named (the phrase made only then).
bool colourOptionOn(const std::function<ProEString()>& lost);

// Clears the transparency of `props` when "TRANSPARENCY" is "NO" or the host would not tell it;
// in the latter case a transparency cleared names `lost`.
void applyTransparencyOption(ProESurfaceProps& props, const std::function<ProEString()>& lost);
