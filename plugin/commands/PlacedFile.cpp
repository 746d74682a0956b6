// The placed file of the publish under way and the warning about a failure after it.
#include "PlacedFile.h"

#include <ProMessage.h>

#include <cwchar>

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
      // A host line holds PRO_LINE_SIZE characters: a long path would cut off what happened.
      if (ProMessageToBuffer(line, L"pm_messages.txt", kWrittenThenFailed,
                             state.path.getWideString()) == PRO_TK_NO_ERROR &&
          std::wcslen(line) < PRO_LINE_SIZE - 1)
        reportRunWarning(ProEString(line));
      else
        reportRunWarning("The file " + state.path +
                         " was written; a failure after it stopped the rest of the publish.");
    });
  }
  runCleanupStep("showing the failure after writing",
                 [&] { showMessage(kWrittenThenFailed, state.path); });
}
