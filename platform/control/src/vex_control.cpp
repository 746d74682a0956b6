// The state behind vex_control.h: script queues, shown-dialog record, injected failures.
#include "vex_control.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace vexctl {
namespace {

// One injected failure for a call name: nth 0 fires on every call, otherwise only on that count.
// injected checks kill first, then interrupt, then a standard throw, then the status; a const
// char* throw is raised earlier, still under the lock.
struct Injection {
  int nth = 0;
  int status = 0;
  ThrowKind kind = ThrowKind::None;
  std::string message;
  bool kill = false;
  bool interrupt = false;
};

// Strips spaces, tabs and carriage returns at both ends, so script lines ending in CRLF parse the
// same; an all-blank text gives an empty string.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

using InjectionList = std::vector<std::pair<std::string, Injection>>;

// A whole decimal number (a sign allowed) or nothing.
bool parseNumber(const std::string& text, int* value) {
  // Empty text is refused here because strtol would read it as 0 with end already at the
  // terminator; "12x" fails on the end check, and a value beyond int fails rather than wrapping.
  if (text.empty()) return false;
  char* end = nullptr;
  long number = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || number < -2147483647L - 1 || number > 2147483647L) return false;
  *value = static_cast<int>(number);
  return true;
}

// The entries of an injection text (see injectionsLoad).
bool parseInjections(const std::string& text, InjectionList* out, std::string* error) {
  size_t start = 0;
  // The loop runs while start <= size, so the last entry is read even without a trailing ';';
  // empty entries such as those of ";;" are skipped.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = trim(text.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) continue;
    // From the right: call names may hold "::".
    size_t second = entry.rfind(':');
    // Example: "ns::open:2:throw" has its last colon before "throw" and the one before that before
    // "2", so the call is "ns::open" and N is 2. "open:3" has only one usable colon and is
    // refused.
    size_t first = second == 0 || second == std::string::npos ? std::string::npos
                                                              : entry.rfind(':', second - 1);
    if (first == std::string::npos) {
      *error = "'" + entry + "': not CALL:N:WHAT";
      return false;
    }
    std::string call = entry.substr(0, first);
    std::string what = entry.substr(second + 1);
    Injection injection;
    if (call.empty()) {
      *error = "'" + entry + "': no call name";
      return false;
    }
    // N may be 0 (every call) but not negative.
    if (!parseNumber(entry.substr(first + 1, second - first - 1), &injection.nth) ||
        injection.nth < 0) {
      *error = "'" + entry + "': N is not a count of calls";
      return false;
    }
    // The two throw kinds carry a message naming the call; any other WHAT must be a whole number,
    // used as the returned status.
    if (what == "throw") {
      injection.kind = ThrowKind::CString;
      injection.message = "injected failure of " + call;
    } else if (what == "throw-std") {
      injection.kind = ThrowKind::StdException;
      injection.message = "injected failure of " + call;
    } else if (what == "kill") {
      injection.kill = true;
    } else if (what == "interrupt") {
      injection.interrupt = true;
    } else if (!parseNumber(what, &injection.status)) {
      *error = "'" + entry + "': WHAT is neither a status nor throw, throw-std, kill or interrupt";
      return false;
    }
    // Entries keep text order; for one call name, the earlier entry wins when two are due at the
    // same count.
    out->emplace_back(call, injection);
  }
  return true;
}

// All shared data, behind one mutex; it is built on the first call of state(), so the environment
// is read once, at that first use.
struct State {
  std::mutex mutex;
  std::map<std::string, std::deque<std::vector<UiEvent>>> showings;
  std::vector<std::string> record;
  std::vector<std::string> notes;
  // Looked up by the call's name as given, without making a text of it each call.
  std::map<std::string, std::vector<Injection>, std::less<>> injections;
  std::map<std::string, int, std::less<>> counts;
  // Messages of thrown const char* must outlive the throw.
  std::deque<std::string> thrownTexts;
  // Where the names of the calls seen go (VEXTRA_CALLS_SEEN); -1 when nowhere.
  int seenFile = -1;
  // Where each call's count goes at exit (VEXTRA_CALLS_COUNTED); empty when nowhere.
  std::string countedPath;

  State() {
    // The seen-calls file is opened once and kept for appends, so several processes can write to
    // it.
    if (const char* seen = std::getenv("VEXTRA_CALLS_SEEN"); seen && *seen)
      seenFile = open(seen, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (const char* counted = std::getenv("VEXTRA_CALLS_COUNTED"); counted && *counted)
      countedPath = counted;
    const char* text = std::getenv("VEXTRA_INJECT");
    if (!text || !*text) return;
    InjectionList list;
    std::string error;
    // A malformed VEXTRA_INJECT injects nothing at all, not the entries before the bad one.
    if (!parseInjections(text, &list, &error)) {
      std::fprintf(stderr, "vexctl: VEXTRA_INJECT: %s (no failure injected)\n", error.c_str());
      return;
    }
    for (auto& [call, injection] : list) injections[call].push_back(injection);
  }
  // Runs at normal exit as a static's destructor, so a process killed by SIGKILL writes no counts;
  // the whole listing goes out in one write call.
  ~State() {
    if (countedPath.empty()) return;
    std::string text;
    for (const auto& [call, count] : counts) text += call + " " + std::to_string(count) + "\n";
    int file = open(countedPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return;
    if (write(file, text.data(), text.size()) < 0) {
      // A listing that cannot be written only leaves the sweep without later occurrences.
    }
    close(file);
  }
};

// Function-local static: initialized once, even when threads call it together.
State& state() {
  static State s;
  return s;
}

// Splits "word rest of line" into the word and the trimmed rest.
std::pair<std::string, std::string> splitWord(const std::string& line) {
  // The word ends at the first space or tab; a line with neither is all word with an empty rest.
  size_t space = line.find_first_of(" \t");
  if (space == std::string::npos) return {line, {}};
  return {line.substr(0, space), trim(line.substr(space))};
}

// One line per name, written in one piece so that processes appending at once do not mix.
void noteSeen(int file, const char* call) {
  std::string line = std::string(call) + "\n";
  if (write(file, line.data(), line.size()) < 0) {
    // A listing that cannot be written only misses a name; the call itself goes on.
  }
}

}  // namespace

void uiScriptAdd(const std::string& dialog, std::vector<UiEvent> events) {
  std::lock_guard lock(state().mutex);
  state().showings[dialog].push_back(std::move(events));
}

namespace {

bool takeShowing(const std::string& dialog, std::vector<UiEvent>* events) {
  std::lock_guard lock(state().mutex);
  // The output is emptied first, so a false return leaves no events, as the 'closed at once' case
  // needs.
  events->clear();
  auto it = state().showings.find(dialog);
  if (it == state().showings.end() || it->second.empty()) return false;
  *events = std::move(it->second.front());
  it->second.pop_front();
  return true;
}

}  // namespace

bool uiScriptNext(const std::string& dialog, std::vector<UiEvent>* events) {
  if (takeShowing(dialog, events)) return true;
  // The note is added after takeShowing has released the lock, since uiScriptNote takes the same
  // non-recursive mutex.
  uiScriptNote("nothing queued for " + dialog + ": it was closed at once");
  return false;
}

std::string uiScriptAnswer(const std::string& dialog, const std::string& fallback) {
  std::vector<UiEvent> events;
  // A showing is used up even if it holds no answer; the first Answer event in it is returned and
  // the rest ignored.
  const bool queued = takeShowing(dialog, &events);
  for (const auto& e : events)
    if (e.kind == UiEventKind::Answer) return e.value;
  // Example: nothing queued for "save" with fallback "cancel" notes "nothing queued for save:
  // taken as 'cancel'".
  uiScriptNote(std::string(queued ? "no 'answer' line" : "nothing queued") + " for " + dialog +
               ": taken as " + (fallback.empty() ? "an empty answer" : "'" + fallback + "'"));
  return fallback;
}

bool uiScriptLoad(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  // Showings are collected here and queued only after the whole file has parsed, so a bad line
  // queues nothing.
  std::vector<std::pair<std::string, std::vector<UiEvent>>> parsed;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& reason) {
      *error = path + ":" + std::to_string(number) + ": " + reason;
      return false;
    };
    auto [word, rest] = splitWord(line);
    if (word == "show") {
      // The dialog name is the rest of the line, inner spaces included.
      if (rest.empty()) return fail("'show' needs a dialog name");
      parsed.push_back({rest, {}});
      continue;
    }
    if (parsed.empty()) return fail("an event before the first 'show'");
    auto& events = parsed.back().second;
    // For set and type the rest splits into component and value, and the value may be empty;
    // answer takes the whole rest as its value.
    auto [component, value] = splitWord(rest);
    if (word == "set" || word == "type") {
      if (component.empty()) return fail("'" + word + "' needs a component");
      events.push_back({word == "set" ? UiEventKind::Set : UiEventKind::Type, component, value});
    } else if (word == "press") {
      if (component.empty()) return fail("'press' needs a component");
      events.push_back({UiEventKind::Press, component, {}});
    } else if (word == "close") {
      events.push_back({UiEventKind::Close, {}, {}});
    } else if (word == "answer") {
      events.push_back({UiEventKind::Answer, {}, rest});
    } else {
      return fail("unknown word '" + word + "'");
    }
  }
  for (auto& [dialog, events] : parsed) uiScriptAdd(dialog, std::move(events));
  return true;
}

// The shown record is kept; uiRecordClear empties it separately.
void uiScriptClear() {
  std::lock_guard lock(state().mutex);
  state().showings.clear();
  state().notes.clear();
}

int uiScriptPending() {
  std::lock_guard lock(state().mutex);
  int n = 0;
  for (const auto& [name, queue] : state().showings) n += static_cast<int>(queue.size());
  return n;
}

namespace {

// The lists of lines the state keeps (the record, the script's notes), under its lock.
using LineList = std::vector<std::string> State::*;

// LineList picks which member of the state is used, so one locked helper serves both lists;
// linesOf returns a copy made under the lock.
void appendLine(LineList list, const std::string& line) {
  std::lock_guard lock(state().mutex);
  (state().*list).push_back(line);
}

std::vector<std::string> linesOf(LineList list) {
  std::lock_guard lock(state().mutex);
  return state().*list;
}

}  // namespace

void uiScriptNote(const std::string& line) {
  appendLine(&State::notes, line);
}

std::vector<std::string> uiScriptNotes() {
  return linesOf(&State::notes);
}

void uiRecord(const std::string& line) {
  appendLine(&State::record, line);
}

std::vector<std::string> uiRecorded() {
  return linesOf(&State::record);
}

void uiRecordClear() {
  std::lock_guard lock(state().mutex);
  state().record.clear();
}

void injectFailure(const std::string& call, int nth, int status) {
  std::lock_guard lock(state().mutex);
  // Aggregate order is nth, status, kind, message; kill and interrupt stay false.
  state().injections[call].push_back({nth, status, ThrowKind::None, {}});
}

void injectThrow(const std::string& call, int nth, ThrowKind kind, const std::string& message) {
  std::lock_guard lock(state().mutex);
  state().injections[call].push_back({nth, 0, kind, message});
}

void injectKill(const std::string& call, int nth) {
  std::lock_guard lock(state().mutex);
  Injection injection;
  injection.nth = nth;
  injection.kill = true;
  state().injections[call].push_back(injection);
}

bool injectionsLoad(const std::string& text, std::string* error) {
  InjectionList list;
  if (!parseInjections(text, &list, error)) return false;
  std::lock_guard lock(state().mutex);
  for (auto& [call, injection] : list) state().injections[call].push_back(injection);
  return true;
}

void clearInjections() {
  std::lock_guard lock(state().mutex);
  // Counts are reset too, so N counts again from the next call, and each name is written to the
  // seen file again when it is next counted.
  state().injections.clear();
  state().counts.clear();
}

bool injected(const char* call, int* status) {
  Injection due;
  bool found = false;
  {
    std::lock_guard lock(state().mutex);
    // Transparent comparison lets the const char* be looked up as a string_view; a string key is
    // made only the first time a name is counted.
    auto counted = state().counts.find(std::string_view(call));
    if (counted == state().counts.end()) counted = state().counts.emplace(call, 0).first;
    int count = ++counted->second;
    // Every call is counted, injected or not, so N refers to all calls of that name.
    if (count == 1 && state().seenFile >= 0) noteSeen(state().seenFile, call);
    auto it = state().injections.find(std::string_view(call));
    if (it == state().injections.end()) return false;
    // Example: with "open:2:-5" the first call returns false, the second sets *status to -5 and
    // returns true, and the third returns false again.
    for (const auto& injection : it->second) {
      if (injection.nth == 0 || injection.nth == count) {
        due = injection;
        found = true;
        break;
      }
    }
    // This throw happens while the lock is held and the guard releases it as the exception
    // unwinds. The text lives in a deque, whose elements do not move on push_back, so the thrown
    // pointer stays valid.
    if (found && due.kind == ThrowKind::CString) {
      state().thrownTexts.push_back(due.message);
      throw state().thrownTexts.back().c_str();
    }
  }
  if (!found) return false;
  if (due.kill) {
    // Standard streams are flushed first because SIGKILL ends the process without running exit
    // handlers.
    std::fflush(nullptr);
    raise(SIGKILL);
  }
  if (due.interrupt) {
    // The user pressed Ctrl-C just then; a program that goes on makes the call as asked.
    std::fflush(nullptr);
    raise(SIGINT);
    return false;
  }
  // The standard exception is thrown only after the lock is released.
  if (due.kind == ThrowKind::StdException) throw std::runtime_error(due.message);
  // status may be null when the caller only needs to know a failure is due.
  if (status) *status = due.status;
  return true;
}

int callCount(const std::string& call) {
  std::lock_guard lock(state().mutex);
  // A name never counted reports 0 without being added.
  auto it = state().counts.find(call);
  return it == state().counts.end() ? 0 : it->second;
}

}  // namespace vexctl
