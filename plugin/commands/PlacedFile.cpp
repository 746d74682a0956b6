// The placed file of the publish under way and the warning about a failure after it.
#include "PlacedFile.h"

#include <ProMessage.h>

#include "CleanupStep.h"
#include "HostMessages.h"
#include "SaveFailure.h"

namespace {

constexpr char kWrittenThenFailed[] = "IDS_PM_FAILED_AFTER_WRITING";

struct Placed {
  ProEString path;
  bool placed = false;
  bool unattended = false;
  bool warned = false;
};

Placed& placed() {
  static Placed state;
  return state;
}

}  // namespace

void notePlacedFile(const ProEString& path, bool unattended) {
  placed() = Placed{path, true, unattended, false};
}

bool filePlaced() {
  return placed().placed;
}

void forgetPlacedFile() {
  placed() = Placed{};
}

void warnFailureAfterWriting() noexcept {
  Placed& state = placed();
  if (!state.placed || state.warned) return;
  state.warned = true;
  // Standard error first: the message area is the host's, and may be what failed.
  if (state.unattended) {
    runCleanupStep("naming the failure after writing", [&] {
      ProLine line = L"";
      if (ProMessageToBuffer(line, L"pm_messages.txt", kWrittenThenFailed,
                             state.path.getWideString()) == PRO_TK_NO_ERROR)
        reportRunWarning(ProEString(line));
      else
        reportRunWarning(state.path + " was written; a failure after it stopped the publish.");
    });
  }
  runCleanupStep("showing the failure after writing",
                 [&] { showMessage(kWrittenThenFailed, state.path); });
}
