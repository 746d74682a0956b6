// The record of what a translation left out of the scene (see TranslationLosses.h).
#include "TranslationLosses.h"

#include <vexcore/Logger.h>

#include <algorithm>

namespace {

// One publish runs at a time in the host; its scene steps are too many and too deep to carry
// the record through each call.
std::vector<ProEString>& losses() {
  static std::vector<ProEString> record;
  return record;
}

}  // namespace

void noteTranslationLoss(const ProEString& what) {
  Logger::getLogger(nullptr)->warn((ProEString("left out of the scene: ") + what).GetString());
  std::vector<ProEString>& record = losses();
  if (std::none_of(record.begin(), record.end(),
                   [&](const ProEString& noted) { return noted.Compare(what.GetString()) == 0; }))
    record.push_back(what);
}

bool isBrokenVisit(ProError status) {
  return status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND && status != PRO_TK_CONTINUE;
}

bool noteBrokenVisit(ProError status, const ProEString& what) {
  return !noteUnlessDone(!isBrokenVisit(status), what);
}

bool noteUnlessDone(bool done, const ProEString& what) {
  if (!done) noteTranslationLoss(what);
  return done;
}

std::vector<ProEString> takeTranslationLosses() {
  std::vector<ProEString> taken;
  taken.swap(losses());
  return taken;
}
