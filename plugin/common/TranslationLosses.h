// What a translation knowingly left out of the scene because the host or the scene library
// refused one of its steps (a body, a face, a component, a sheet's content). The step notes it
// and goes on; the road that publishes the configuration names each loss to the user and says
// that the file is not whole.
#pragma once

#include <ProToolkit.h>

#include <type_traits>
#include <vector>

#include "ProEString.h"

// Notes that `what` (a short phrase: "a face of PLATE") is missing from the scene being made, and
// logs it as a warning. Each phrase is kept once.
void noteTranslationLoss(const ProEString& what);

// Whether a host visit was broken off: any status but done, nothing to visit and an action's
// go-on.
bool isBrokenVisit(ProError status);

// Notes `what` as lost when a host visit was broken off. Returns whether it was noted.
bool noteBrokenVisit(ProError status, const ProEString& what);

// Notes `what` as lost when a step was not done. Returns `done`.
bool noteUnlessDone(bool done, const ProEString& what);

// The same for steps run per face, surface or occurrence: the phrase is made (and the model's
// name asked of the host) only when the step was not done.
template <class Phrase, class = std::enable_if_t<std::is_invocable_r_v<ProEString, Phrase>>>
bool noteUnlessDone(bool done, const Phrase& phrase) {
  if (!done) noteTranslationLoss(phrase());
  return done;
}

// The losses noted since the last call, in the order they were first noted; the record is empty
// after.
std::vector<ProEString> takeTranslationLosses();
