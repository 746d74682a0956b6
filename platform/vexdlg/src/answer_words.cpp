// Text helpers of the scripted dialogs: word splitting, lead words, numbers, quoting, bad-answer
// reports.
#include "answer_words.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "vex_control.h"

namespace vexdlg {

// Splits on any run of blanks, tabs or newlines; a blank line gives no words, which the callers
// refuse.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

Lead leadWord(const std::vector<std::string>& words, bool more, std::string* error) {
  if (!words.empty() && words[0] == "cancel") {
    if (words.size() > 1 || more) {
      *error = "nothing may follow 'cancel'";
      return Lead::Unusable;
    }
    return Lead::Cancel;
  }
  if (words.empty() || words[0] != "ok") {
    *error = "it must start with 'ok' or 'cancel'";
    return Lead::Unusable;
  }
  return Lead::Ok;
}

// Empty text is refused first, because strtol would read it as 0. errno catches overflow of long,
// the range check catches values that fit a long but not an int, and "12x" fails because end stops
// at x.
bool parseInt(const std::string& word, int* value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

// A null text is written without quotes, so it stays distinct from an empty one, written as "".
std::string quoted(const char* text) {
  if (!text) return "null";
  return std::string("\"") + text + "\"";
}

void reportBadAnswer(const std::string& dialog, const std::string& answer,
                     const std::string& reason) {
  std::string line = dialog + ": unusable answer '" + answer + "': " + reason + "; cancelled";
  vexctl::uiRecord(line);
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace vexdlg
