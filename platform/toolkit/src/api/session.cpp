// Toolkit calls on the session: working directory, configuration options, the plug-in's own
// paths and ending the host.
#include "host/Session.h"

#include <ProConfigopt.h>
#include <ProDirectory.h>
#include <ProToolkitDll.h>
#include <vexwin/paths.h>

#include "host/HostCall.h"
#include "host/Text.h"

using vexhost::Session;

extern "C" {

ProError ProDirectoryCurrentGet(ProPath path) {
  VEX_HOST_CALL();
  if (!path) return PRO_TK_BAD_INPUTS;
  const std::wstring dir = vexhost::widen(Session::instance().workingDirectory());
  // Too long a path is reported as LINE_TOO_LONG rather than truncated. The length must leave room
  // for the terminator, so it can be at most PRO_PATH_SIZE - 1.
  if (dir.size() >= PRO_PATH_SIZE) return PRO_TK_LINE_TOO_LONG;
  vexhost::copyToBuffer(dir, path, PRO_PATH_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProDirectoryChange(const wchar_t* path) {
  VEX_HOST_CALL();
  if (!path || !*path) return PRO_TK_BAD_INPUTS;
  // Success depends only on the session's bool result, and any refusal is reported as INVALID_DIR.
  return Session::instance().changeWorkingDirectory(vexhost::narrow(path)) ? PRO_TK_NO_ERROR
                                                                           : PRO_TK_INVALID_DIR;
}

ProError ProConfigoptGet(const wchar_t* option, ProPath value) {
  VEX_HOST_CALL();
  if (!option || !*option || !value) return PRO_TK_BAD_INPUTS;
  auto v = Session::instance().option(option);
  // A missing option still writes an empty string, so the buffer is defined even on E_NOT_FOUND.
  vexhost::copyToBuffer(v ? *v : std::wstring(), value, PRO_PATH_SIZE);
  return v ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}

ProError ProConfigoptSet(const wchar_t* option, const wchar_t* value) {
  VEX_HOST_CALL();
  if (!option || !*option || !value) return PRO_TK_BAD_INPUTS;
  // The value is stored without checks, and an empty value is allowed; only the option name must
  // be non-empty.
  Session::instance().setOption(option, value);
  return PRO_TK_NO_ERROR;
}

ProError ProToolkitApplExecPathGet(ProPath path) {
  VEX_HOST_CALL();
  if (!path) return PRO_TK_BAD_INPUTS;
  const std::string& plugin = Session::instance().pluginPath();
  // An empty plug-in path is treated as unknown, not turned into an empty Windows path.
  if (plugin.empty()) return PRO_TK_E_NOT_FOUND;
  vexhost::copyToBuffer(vexhost::widen(vexwin::toWindowsPath(plugin)), path, PRO_PATH_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProToolkitApplTextPathGet(ProPath path) {
  VEX_HOST_CALL();
  if (!path) return PRO_TK_BAD_INPUTS;
  const std::string& text = Session::instance().textFolder();
  if (text.empty()) return PRO_TK_E_NOT_FOUND;
  std::string win = vexwin::toWindowsPath(text);
  // A trailing backslash is appended if missing, as ProMdlDataGet does for model folders.
  if (win.empty() || win.back() != '\\') win += '\\';
  vexhost::copyToBuffer(vexhost::widen(win), path, PRO_PATH_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProEngineerEnd(void) {
  VEX_HOST_CALL();
  // ProEngineerEnd and pro_term_plus both only request the end and return success; the host is not
  // stopped inside this call.
  Session::instance().requestEnd();
  return PRO_TK_NO_ERROR;
}

ProError pro_term_plus(void) {
  VEX_HOST_CALL();
  Session::instance().requestEnd();
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
