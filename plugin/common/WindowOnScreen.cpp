// The window guard of the steps that show a model in a window of its own.
#include "WindowOnScreen.h"

#include <ProWindows.h>

#include "CleanupStep.h"

WindowOnScreen::WindowOnScreen(Back back) : back_(back) {
  int current = 0;
  // Only a positive id is kept. A refused call or no window leaves kept_ 0, so the destructor
  // restores nothing.
  if (ProWindowCurrentGet(&current) == PRO_TK_NO_ERROR && current > 0) kept_ = current;
}

WindowOnScreen::~WindowOnScreen() {
  // The kept window is made current before the taken one is deleted.
  if (kept_) runCleanupStep("ProWindowCurrentSet", [this] { ProWindowCurrentSet(kept_); });
  // When the taken window is the kept one, it is never deleted.
  if (taken_ && taken_ != kept_)
    runCleanupStep("ProWindowDelete", [this] { ProWindowDelete(taken_); });
  if (!kept_) return;
  if (back_ == Back::kActivated)
    runCleanupStep("ProWindowActivate", [this] { ProWindowActivate(kept_); });
  if (back_ == Back::kRefreshed)
    runCleanupStep("ProWindowRefresh", [this] { ProWindowRefresh(kept_); });
}

bool WindowOnScreen::open(const wchar_t* name, ProType type, int* window) {
  int made = 0;
  if (ProObjectwindowCreate(name, type, &made) != PRO_TK_NO_ERROR) return false;
  // Set only on success, so a refused open keeps any window taken before and leaves `*window` as
  // it was.
  taken_ = made;
  *window = made;
  return true;
}

bool WindowOnScreen::makeCurrent(int window) {
  return ProWindowCurrentSet(window) == PRO_TK_NO_ERROR;
}
