// WindowOnScreen: a window made current for the length of one publish step, and the window that
// was current before made current again when the step ends, however it ends.
#pragma once

#include <ProMdl.h>

class WindowOnScreen {
 public:
  // Keeps the window current now (none when the host has none).
  WindowOnScreen();
  // The kept window is current again and a window this guard opened is deleted; what the host
  // throws meanwhile is logged, and each step is tried.
  ~WindowOnScreen();
  WindowOnScreen(const WindowOnScreen&) = delete;
  WindowOnScreen& operator=(const WindowOnScreen&) = delete;

  // Opens a window for the model named `name` of `type` and keeps it to delete; false, and no
  // window, when the host refuses.
  bool open(const wchar_t* name, ProType type, int* window);
  // Makes `window` current; false when the host refuses.
  bool makeCurrent(int window);
  // The guard opened a window.
  bool opened() const { return opened_ != 0; }

 private:
  int kept_ = 0;  // 0: no window was current
  int opened_ = 0;
};
