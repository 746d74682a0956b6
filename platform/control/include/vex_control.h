// Test controls shared by every stand-in: the UI script that plays the user, failure injection
// for platform calls, and a record of what the user was shown. One shared library, so the host
// program, the plug-in, the stand-ins and the tests all see the same state.
#pragma once

#include <string>
#include <vector>

namespace vexctl {

// ---- UI script ---------------------------------------------------------------------------
// The host has no screen. A script holds, for each showing of a dialog (by its name), the
// events the user makes in that showing, in order:
//   Set    component value   set the component's state, then fire its action as the host would
//   Press  component         press a push button (fires its activate action)
//   Type   component value   type the text into an input panel and press Enter
//   Close                    close the window (fires the dialog's close action)
//   Answer value             the answer to a one-shot question: a message box ("yes", "no",
//                            "ok", "cancel"), a file dialog ("ok INDEX PATH" or "cancel",
//                            see afxdlgs.h), a text prompt (the text), a choice dialog (see
//                            the stand-in that asks)
enum class UiEventKind { Set, Press, Type, Close, Answer };

struct UiEvent {
  UiEventKind kind;
  std::string component;
  std::string value;
};

// Adds one showing of the dialog named `dialog` at the end of that dialog's queue.
void uiScriptAdd(const std::string& dialog, std::vector<UiEvent> events);

// Takes the next showing queued for `dialog`. Returns false when none is queued (the events
// are then empty: the user closes the window at once).
bool uiScriptNext(const std::string& dialog, std::vector<UiEvent>* events);

// The answer of the next showing of a one-shot question, or `fallback` when none is queued.
std::string uiScriptAnswer(const std::string& dialog, const std::string& fallback);

// Reads a script file. Format, one item per line, '#' starts a comment:
//   show DIALOG            starts a new showing of DIALOG
//   set COMPONENT VALUE    | press COMPONENT | type COMPONENT VALUE | close | answer VALUE
// VALUE is the rest of the line. Returns false and fills `error` ("file:line: reason") on a
// malformed line; nothing is queued then.
bool uiScriptLoad(const std::string& path, std::string* error);

void uiScriptClear();

// Showings still queued (tests use it to check that a script was used up).
int uiScriptPending();

// Where the script left the user's part undone, one line each, in order: a showing or a
// question with nothing queued (the window closed at once, or the fallback answer taken), a
// showing still open after its last event (the host closed it). A run that wrote nothing can
// then say why; `cadhost` prints them on standard error. uiScriptClear empties the list.
void uiScriptNote(const std::string& line);
std::vector<std::string> uiScriptNotes();

// What the user was shown (dialogs, message boxes, prompts), one line each, in order.
void uiRecord(const std::string& line);
std::vector<std::string> uiRecorded();
void uiRecordClear();

// ---- Failure injection -------------------------------------------------------------------
// A stand-in asks `injected(name, &status)` at the start of each call it lets fail. The N-th
// call of that name (counting from 1; 0 means every call) then returns `status`, or throws.
enum class ThrowKind { None, CString, StdException };

void injectFailure(const std::string& call, int nth, int status);
void injectThrow(const std::string& call, int nth, ThrowKind kind, const std::string& message);
// The process is killed (SIGKILL) at that call, as a host that dies in the middle of a command.
void injectKill(const std::string& call, int nth);
void clearInjections();

// Adds the injections of a text, entries separated by ';', each CALL:N:WHAT with WHAT a status
// number, "throw" (a const char*), "throw-std" (a std::runtime_error), "kill" or "interrupt"
// (SIGINT raised at that call, as a user's Ctrl-C; the call then goes on). Returns false
// and fills `error` (naming the entry and the reason) on a malformed entry; nothing is added
// then. A process whose environment has VEXTRA_INJECT starts with its injections (a malformed
// one is reported on standard error and ignored), so tests can inject into the programs they run.
bool injectionsLoad(const std::string& text, std::string* error);

// Counts the call. Returns true and sets *status when an injected failure is due; throws when
// an injected exception is due (a `const char*` or a std::runtime_error).
bool injected(const char* call, int* status);

// A process whose environment has VEXTRA_CALLS_SEEN=FILE appends to FILE the name of each call
// that can be injected, one line the first time the process counts it (the injection sweep
// takes its list of calls from there). With VEXTRA_CALLS_COUNTED=FILE it appends at a normal
// exit one line "NAME COUNT" per call counted (the sweep's later occurrences come from there).

// How often a call name has been counted since the last clearInjections().
int callCount(const std::string& call);

}  // namespace vexctl
