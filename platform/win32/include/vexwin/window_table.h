// Windows without a screen: a window is a handle whose messages go to a procedure. The class
// library stand-in makes its frames and views this way; SendMessageA calls the procedure.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vexwin {

// A new window whose messages go to `proc` (which may be null: messages then answer 0).
HWND createWindow(WNDPROC proc);

// Forgets a window without sending it anything (DestroyWindow sends WM_DESTROY first).
void forgetWindow(HWND window);

// The state ShowWindow, MoveWindow, SetWindowPlacement and SetWindowTextA left.
struct WindowState {
  bool visible = false;
  int showCommand = SW_HIDE;
  WINDOWPLACEMENT placement{};
  std::string text;
  bool acceptsFiles = false;
};
bool windowState(HWND window, WindowState* state);

// A drop of files as the shell hands it to WM_DROPFILES; DragFinish releases it.
HDROP makeDrop(const std::vector<std::string>& files);

}  // namespace vexwin
