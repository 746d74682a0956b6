// WindowOnScreen: a window made current for the length of one step, and the window that was
// current before made current again when the step ends, however it ends.
#pragma once

#include <ProMdl.h>

class WindowOnScreen {
 public:
  // What is done to the kept window once it is current again, after the step's own window is
  // gone.
  enum class Back { kCurrent, kActivated, kRefreshed };

  // Keeps the window current now (none when the host has none).
  explicit WindowOnScreen(Back back = Back::kCurrent);
  // The kept window is current again and a window this guard took is deleted (never the kept
  // one); what the host throws meanwhile is logged, and each step is tried.
  ~WindowOnScreen();
  WindowOnScreen(const WindowOnScreen&) = delete;
  WindowOnScreen& operator=(const WindowOnScreen&) = delete;

  // Opens a window for the model named `name` of `type` and takes it; false, and no window,
  // when the host refuses.
  bool open(const wchar_t* name, ProType type, int* window);
  // Takes a window opened elsewhere, to delete when the step ends; a negative id takes none.
  void take(int window) { taken_ = window > 0 ? window : 0; }
  // The taken window stays when the step ends (it was the model's own window already).
  void leaveOpen() { taken_ = 0; }
  // Makes `window` current; false when the host refuses.
  bool makeCurrent(int window);
  // The guard took a window.
  bool opened() const { return taken_ != 0; }

 private:
  Back back_;
  int kept_ = 0;  // 0: no window was current
  int taken_ = 0;
};
