// Text helpers of the scripted dialogs: word splitting, numbers, quoting, bad-answer reports.
#include "answer_words.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "vex_control.h"

namespace vexdlg {

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool parseInt(const std::string& word, int* value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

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
