// Toolkit calls on the message area: showing, formatting and clearing messages, reading a typed
// line.
#include <ProMessage.h>

#include <cstdarg>

#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using vexhost::Session;

extern "C" {

ProError ProMessageDisplay(const wchar_t* file, const char* key, ...) {
  VEX_HOST_CALL();
  if (!file || !key || !*key) return PRO_TK_BAD_INPUTS;
  Session& s = Session::instance();
  const std::string fileName = vexhost::narrow(file);
  va_list args;
  va_start(args, key);
  // The message file's name and its content go to display together with the variadic arguments.
  // The va_list is ended before the status is returned.
  int status = s.messages().display(fileName, s.textFile(fileName), key, args);
  va_end(args);
  return status;
}

ProError ProMessageToBuffer(ProLine buffer, const wchar_t* file, const char* key, ...) {
  VEX_HOST_CALL();
  if (!buffer || !file || !key || !*key) return PRO_TK_BAD_INPUTS;
  // The buffer is emptied first, so a caller that ignores a MSG_NOT_FOUND result still reads an
  // empty string, not old text.
  buffer[0] = L'\0';
  Session& s = Session::instance();
  std::wstring text;
  if (!s.messages().lookup(s.textFile(vexhost::narrow(file)), key, &text))
    return PRO_TK_MSG_NOT_FOUND;
  va_list args;
  va_start(args, key);
  // The arguments are formatted into the looked-up template before the copy, and the copy is
  // bounded by PRO_LINE_SIZE.
  std::wstring formatted = vexhost::formatMessage(text, args);
  va_end(args);
  vexhost::copyToBuffer(formatted, buffer, PRO_LINE_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProMessageClear(void) {
  VEX_HOST_CALL();
  Session::instance().messages().clear();
  return PRO_TK_NO_ERROR;
}

ProError ProMessageStringRead(int max_len, wchar_t* buffer) {
  VEX_HOST_CALL();
  if (max_len < 1 || !buffer) return PRO_TK_BAD_INPUTS;
  // The UI script answers for the user at the message area's input line.
  const std::string answer = vexctl::uiScriptAnswer("message_input", "");
  // Every read is logged, empty answers included, so the record shows when the user gave nothing.
  vexctl::uiRecord("message_input: " +
                   (answer.empty() ? std::string("(nothing entered)") : answer));
  // An empty answer counts as the user quitting, and the buffer is left as the caller passed it.
  if (answer.empty()) return PRO_TK_MSG_USER_QUIT;
  // The copy is bounded by the caller's max_len, which must be at least 1.
  vexhost::copyToBuffer(vexhost::widen(answer), buffer, static_cast<size_t>(max_len));
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
