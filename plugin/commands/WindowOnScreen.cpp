// The window guard of the unattended publishes.
#include "WindowOnScreen.h"

#include <ProWindows.h>

#include "CleanupStep.h"

WindowOnScreen::WindowOnScreen() {
  int current = 0;
  if (ProWindowCurrentGet(&current) == PRO_TK_NO_ERROR) kept_ = current;
}

// The kept window is made current before the opened one is deleted, and each step runs on its own,
// so one the host refuses still lets the other run.
WindowOnScreen::~WindowOnScreen() {
  if (kept_) runCleanupStep("ProWindowCurrentSet", [this] { ProWindowCurrentSet(kept_); });
  if (opened_) runCleanupStep("ProWindowDelete", [this] { ProWindowDelete(opened_); });
}

bool WindowOnScreen::open(const wchar_t* name, ProType type, int* window) {
  int made = 0;
  if (ProObjectwindowCreate(name, type, &made) != PRO_TK_NO_ERROR) return false;
  // Set only after the host made the window, so the destructor never deletes a window it did not
  // open.
  opened_ = made;
  *window = made;
  return true;
}

bool WindowOnScreen::makeCurrent(int window) {
  return ProWindowCurrentSet(window) == PRO_TK_NO_ERROR;
}
