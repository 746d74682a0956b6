// The state behind vex_control.h: script queues, shown-dialog record, injected failures.
#include "vex_control.h"

#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

namespace vexctl {
namespace {

struct Injection {
  int nth = 0;
  int status = 0;
  ThrowKind kind = ThrowKind::None;
  std::string message;
};

struct State {
  std::mutex mutex;
  std::map<std::string, std::deque<std::vector<UiEvent>>> showings;
  std::vector<std::string> record;
  std::map<std::string, std::vector<Injection>> injections;
  std::map<std::string, int> counts;
  // Messages of thrown const char* must outlive the throw.
  std::deque<std::string> thrownTexts;
};

State& state() {
  static State s;
  return s;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Splits "word rest of line" into the word and the trimmed rest.
std::pair<std::string, std::string> splitWord(const std::string& line) {
  size_t space = line.find_first_of(" \t");
  if (space == std::string::npos) return {line, {}};
  return {line.substr(0, space), trim(line.substr(space))};
}

}  // namespace

void uiScriptAdd(const std::string& dialog, std::vector<UiEvent> events) {
  std::lock_guard lock(state().mutex);
  state().showings[dialog].push_back(std::move(events));
}

bool uiScriptNext(const std::string& dialog, std::vector<UiEvent>* events) {
  std::lock_guard lock(state().mutex);
  events->clear();
  auto it = state().showings.find(dialog);
  if (it == state().showings.end() || it->second.empty()) return false;
  *events = std::move(it->second.front());
  it->second.pop_front();
  return true;
}

std::string uiScriptAnswer(const std::string& dialog, const std::string& fallback) {
  std::vector<UiEvent> events;
  if (!uiScriptNext(dialog, &events)) return fallback;
  for (const auto& e : events)
    if (e.kind == UiEventKind::Answer) return e.value;
  return fallback;
}

bool uiScriptLoad(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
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
      if (rest.empty()) return fail("'show' needs a dialog name");
      parsed.push_back({rest, {}});
      continue;
    }
    if (parsed.empty()) return fail("an event before the first 'show'");
    auto& events = parsed.back().second;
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

void uiScriptClear() {
  std::lock_guard lock(state().mutex);
  state().showings.clear();
}

int uiScriptPending() {
  std::lock_guard lock(state().mutex);
  int n = 0;
  for (const auto& [name, queue] : state().showings) n += static_cast<int>(queue.size());
  return n;
}

void uiRecord(const std::string& line) {
  std::lock_guard lock(state().mutex);
  state().record.push_back(line);
}

std::vector<std::string> uiRecorded() {
  std::lock_guard lock(state().mutex);
  return state().record;
}

void uiRecordClear() {
  std::lock_guard lock(state().mutex);
  state().record.clear();
}

void injectFailure(const std::string& call, int nth, int status) {
  std::lock_guard lock(state().mutex);
  state().injections[call].push_back({nth, status, ThrowKind::None, {}});
}

void injectThrow(const std::string& call, int nth, ThrowKind kind, const std::string& message) {
  std::lock_guard lock(state().mutex);
  state().injections[call].push_back({nth, 0, kind, message});
}

void clearInjections() {
  std::lock_guard lock(state().mutex);
  state().injections.clear();
  state().counts.clear();
}

bool injected(const char* call, int* status) {
  Injection due;
  bool found = false;
  {
    std::lock_guard lock(state().mutex);
    int count = ++state().counts[call];
    auto it = state().injections.find(call);
    if (it == state().injections.end()) return false;
    for (const auto& injection : it->second) {
      if (injection.nth == 0 || injection.nth == count) {
        due = injection;
        found = true;
        break;
      }
    }
    if (found && due.kind == ThrowKind::CString) {
      state().thrownTexts.push_back(due.message);
      throw state().thrownTexts.back().c_str();
    }
  }
  if (!found) return false;
  if (due.kind == ThrowKind::StdException) throw std::runtime_error(due.message);
  if (status) *status = due.status;
  return true;
}

int callCount(const std::string& call) {
  std::lock_guard lock(state().mutex);
  auto it = state().counts.find(call);
  return it == state().counts.end() ? 0 : it->second;
}

}  // namespace vexctl
