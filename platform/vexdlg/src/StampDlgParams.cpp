// The stamp image dialog: its record (image path, alignment, keep aspect, do not resize) and the
// scripted showing that leaves the user's choice in it.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "answer_words.h"
#include "vex_control.h"
#include "vexdlg.h"

namespace vexdlg {
namespace {

constexpr const char* kDialog = "ShowStampSettingDlg";
// Windows hands back at most MAX_PATH - 1 characters from its file pickers.
constexpr size_t kMaxImagePath = 259;

// Returns a malloc'd copy, with null given as empty text, so the destructor's free can release it.
// It throws bad_alloc rather than returning null, which keeps imagePath never null.
char* copyText(const char* text) {
  const char* source = text ? text : "";
  size_t size = std::strlen(source) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, source, size);
  return copy;
}

// Each has flag tells whether the answer named that field. Only named fields are written into the
// record; the others keep the caller's values.
struct StampAnswer {
  bool accepted = false;
  bool hasImage = false;
  std::string image;
  bool hasAlign = false;
  int align = 0;
  bool hasKeep = false;
  int keep = 0;
  bool hasNoResize = false;
  int noResize = 0;
};

// Only the exact words 0 and 1 are accepted; "2" or "yes" is a bad value.
bool parseFlag(const std::string& word, int* value) {
  if (word != "0" && word != "1") return false;
  *value = word == "1";
  return true;
}

// answer := "cancel" | "ok" { "align" N | "keep" 0|1 | "noresize" 0|1 } [ "image" PATH ]
// PATH is the rest of the line, so it may hold blanks; "image" with nothing after clears it.
bool parseStampAnswer(const std::string& line, StampAnswer* answer, std::string* error) {
  // The first whole-word "image" splits the line, so the path may hold blanks. For example, "ok
  // keep 1 image C:\My Pics\a.png" gives the head "ok keep 1 " and the path "C:\My Pics\a.png".
  std::string head = line;
  size_t imageAt = std::string::npos;
  for (size_t pos = line.find("image"); pos != std::string::npos;
       pos = line.find("image", pos + 1)) {
    // These two checks skip a match inside a longer word such as "images".
    bool startsWord = pos == 0 || line[pos - 1] == ' ' || line[pos - 1] == '\t';
    bool endsWord = pos + 5 == line.size() || line[pos + 5] == ' ' || line[pos + 5] == '\t';
    if (startsWord && endsWord) {
      imageAt = pos;
      break;
    }
  }
  if (imageAt != std::string::npos) {
    head = line.substr(0, imageAt);
    std::string rest = line.substr(imageAt + 5);
    size_t begin = rest.find_first_not_of(" \t");
    answer->hasImage = true;
    // Leading blanks of the path are dropped and trailing ones kept; "ok image" alone gives an
    // empty path.
    answer->image = begin == std::string::npos ? "" : rest.substr(begin);
    // A 260-character path is refused; one of 259 passes.
    if (answer->image.size() > kMaxImagePath) {
      *error = "the image path is longer than " + std::to_string(kMaxImagePath) + " characters";
      return false;
    }
  }
  std::vector<std::string> words = splitWords(head);
  // hasImage tells leadWord that the line goes on, so "cancel image x" is unusable rather than a
  // cancel.
  Lead lead = leadWord(words, answer->hasImage, error);
  if (lead != Lead::Ok) return lead == Lead::Cancel;
  answer->accepted = true;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Every keyword takes one value. This check comes before the keyword is looked at, so any lone
    // last word reports that it needs a value.
    if (i + 1 >= words.size()) {
      *error = "'" + word + "' needs a value";
      return false;
    }
    const std::string& value = words[++i];
    bool ok = false;
    // A repeated keyword overwrites the earlier value. align takes any int and is stored unchanged
    // as the alignment code.
    if (word == "align") {
      ok = parseInt(value, &answer->align);
      answer->hasAlign = true;
    } else if (word == "keep") {
      ok = parseFlag(value, &answer->keep);
      answer->hasKeep = true;
    } else if (word == "noresize") {
      ok = parseFlag(value, &answer->noResize);
      answer->hasNoResize = true;
    } else {
      *error = "unknown word '" + word + "'";
      return false;
    }
    if (!ok) {
      *error = "bad value '" + value + "' for '" + word + "'";
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace vexdlg

// The three value fields are copied out of the references; only the path is duplicated into owned
// memory.
StampDlgParams::StampDlgParams(const char* imagePath, STAMP_ALIGNMENT& alignment, int& keepAspect,
                               int& doNotResize)
    : imagePath(vexdlg::copyText(imagePath)),
      alignment(alignment),
      keepAspect(keepAspect),
      doNotResize(doNotResize) {}

// This pairs with the malloc in copyText, and the deleted copy operations keep this the only free
// of that text.
StampDlgParams::~StampDlgParams() {
  std::free(const_cast<char*>(imagePath));
}

DlgStatus ShowStampSettingDlg(StampDlgParams& params) {
  using namespace vexdlg;
  // Records the record's state before the answer, for example: ShowStampSettingDlg image "" align
  // 0 keep 1 noresize 0.
  vexctl::uiRecord(std::string(kDialog) + " image " + quoted(params.imagePath) + " align " +
                   std::to_string(static_cast<int>(params.alignment)) + " keep " +
                   std::to_string(params.keepAspect) + " noresize " +
                   std::to_string(params.doNotResize));

  std::string line = vexctl::uiScriptAnswer(kDialog, "cancel");
  StampAnswer answer;
  std::string error;
  if (!parseStampAnswer(line, &answer, &error)) {
    reportBadAnswer(kDialog, line, error);
    return kDlgCancelled;
  }
  if (!answer.accepted) return kDlgCancelled;

  // The new copy is made before the old text is freed, so if copyText throws, the record still
  // holds its old, valid path.
  if (answer.hasImage) {
    char* copy = copyText(answer.image.c_str());
    std::free(const_cast<char*>(params.imagePath));
    params.imagePath = copy;
  }
  if (answer.hasAlign) params.alignment = static_cast<STAMP_ALIGNMENT>(answer.align);
  if (answer.hasKeep) params.keepAspect = answer.keep;
  if (answer.hasNoResize) params.doNotResize = answer.noResize;
  return kDlgAccepted;
}
