// The choice dialog: shows a list of entries with check boxes and three answers (current only,
// the checked entries only, remember the choice). The UI script's answer line plays the user.
#include <sstream>
#include <string>
#include <vector>

#include "answer_words.h"
#include "vex_control.h"
#include "vexdlg.h"

namespace vexdlg {
namespace {

constexpr const char* kDialog = "ShowConfigDlg";

struct ConfigAnswer {
  bool accepted = false;
  bool current = false;
  bool selected = false;
  bool remember = false;
  bool setTicks = false;    // a list followed "selected"
  std::vector<int> ticked;  // 0-based positions
};

// Decides whether the word after "selected" is its list: "none", or digits and commas only, so
// "selected remember" leaves remember as a word of its own. A word such as "1,,2" passes here but
// is refused later, because its empty item fails parseInt.
bool isPositionList(const std::string& word) {
  return word == "none" || word.find_first_not_of("0123456789,") == std::string::npos;
}

// answer := "cancel" | "ok" { "current" | "selected" [ LIST ] | "remember" }
// LIST   := "none" | N { "," N }       1-based entry positions
bool parseConfigAnswer(const std::string& line, int count, ConfigAnswer* answer,
                       std::string* error) {
  std::vector<std::string> words = splitWords(line);
  if (words.empty()) {
    *error = "empty";
    return false;
  }
  // A cancel returns true with accepted left false, so the caller cancels without a report. An
  // unusable lead returns false with the error set.
  Lead lead = leadWord(words, false, error);
  if (lead != Lead::Ok) return lead == Lead::Cancel;
  answer->accepted = true;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "current") {
      answer->current = true;
    } else if (word == "remember") {
      answer->remember = true;
    } else if (word == "selected") {
      answer->selected = true;
      // With no list after it, "selected" only sets the answer, and the caller leaves states as
      // they came in.
      if (i + 1 < words.size() && isPositionList(words[i + 1])) {
        answer->setTicks = true;
        std::string list = words[++i];
        // "none" still sets setTicks, so the caller clears every tick.
        if (list == "none") continue;
        std::istringstream in(list);
        for (std::string item; std::getline(in, item, ',');) {
          int position = 0;
          // Positions are 1-based and bounded by count, which keeps the index into states in
          // range. With count 3, "selected 1,3" gives ticked {0, 2}, while "4" is refused; a
          // duplicate just ticks the same entry twice.
          if (!parseInt(item, &position) || position < 1 || position > count) {
            *error = "entry '" + item + "' is not a position from 1 to " + std::to_string(count);
            return false;
          }
          answer->ticked.push_back(position - 1);
        }
      }
    } else {
      *error = "unknown word '" + word + "'";
      return false;
    }
  }
  if (answer->current && answer->selected) {
    *error = "'current' and 'selected' exclude each other";
    return false;
  }
  return true;
}

// With ten null captions and entries a ticked and b not, this gives: ShowConfigDlg captions null …
// null entries "a"=1 "b"=0. A null id is written as empty quotes, unlike a null caption.
std::string describeShowing(const char* const captions[10], const char* const* ids,
                            const bool* states, int count) {
  std::string line = std::string(kDialog) + " captions";
  for (int i = 0; i < 10; ++i) line += " " + quoted(captions[i]);
  line += " entries";
  for (int i = 0; i < count; ++i) {
    line += " " + quoted(ids[i] ? ids[i] : "") + "=" + (states[i] ? "1" : "0");
  }
  return line;
}

}  // namespace
}  // namespace vexdlg

DlgStatus ShowConfigDlg(const char* caption1, const char* caption2, const char* caption3,
                        const char* caption4, const char* caption5, const char* caption6,
                        const char* caption7, const char* caption8, const char* caption9,
                        const char* caption10, const char* const* ids, bool* states, int count,
                        bool& useCurrentOnly, bool& useSelectedOnly, bool& rememberChoice) {
  using namespace vexdlg;
  // The answers are cleared before any check, so every return path, the not-shown one included,
  // leaves them false unless the dialog is accepted.
  useCurrentOnly = false;
  useSelectedOnly = false;
  rememberChoice = false;
  // With count 0 the arrays are never read, so null ones are allowed.
  if (count < 0 || (count > 0 && (!ids || !states))) {
    vexctl::uiRecord(std::string(kDialog) + ": no valid entry list; not shown");
    return kDlgCancelled;
  }

  const char* const captions[10] = {caption1, caption2, caption3, caption4, caption5,
                                    caption6, caption7, caption8, caption9, caption10};
  vexctl::uiRecord(describeShowing(captions, ids, states, count));

  // No answer queued: the user closes the window.
  std::string line = vexctl::uiScriptAnswer(kDialog, "cancel");
  ConfigAnswer answer;
  std::string error;
  // A bad answer is reported and treated like a cancel, so states and the three answers stay as
  // they are.
  if (!parseConfigAnswer(line, count, &answer, &error)) {
    reportBadAnswer(kDialog, line, error);
    return kDlgCancelled;
  }
  if (!answer.accepted) return kDlgCancelled;

  // The ticks replace the caller's states as a whole: every entry is cleared first, then only the
  // listed positions are set.
  if (answer.setTicks) {
    for (int i = 0; i < count; ++i) states[i] = false;
    for (int position : answer.ticked) states[position] = true;
  }
  useCurrentOnly = answer.current;
  useSelectedOnly = answer.selected;
  rememberChoice = answer.remember;
  return kDlgAccepted;
}
