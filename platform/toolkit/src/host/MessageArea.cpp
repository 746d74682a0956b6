// The message area of the simulated host: message files, formatting and the log of calls.
#include "host/MessageArea.h"

#include <ProToolkit.h>

#include <cstdio>
#include <cwchar>
#include <fstream>

#include "host/Text.h"

namespace vexhost {
namespace {

// A text's leading class ("%CE The file ..."): taken off the text, with the blank after it.
MessageClass takeClass(std::wstring* text) {
  // The letter's offset in this string is its MessageClass value: in "%CW" the W sits at offset 2,
  // which gives Warning.
  static const wchar_t kLetters[] = L"IPWE";  // in the order of MessageClass
  if (text->size() < 3 || text->compare(0, 2, L"%C") != 0) return MessageClass::Info;
  const wchar_t* letter = std::wcschr(kLetters, (*text)[2]);
  // wcschr also matches the terminating null, so a null third character is rejected here. An
  // unknown letter such as "%CX" also leaves the text whole and classes it as information.
  if (!letter || !*letter) return MessageClass::Info;
  // Takes off four characters for "%CE The file ..." and three when no blank follows the letter.
  text->erase(0, text->size() > 3 && (*text)[3] == L' ' ? 4 : 3);
  return static_cast<MessageClass>(letter - kLetters);
}

}  // namespace

// Message file: entries of a key line and a text line; lines starting with '#' and blank lines
// between entries are ignored.
std::map<std::string, MessageArea::FileEntry> MessageArea::readMessageFile(const std::string& path,
                                                                           bool* ok) {
  std::map<std::string, FileEntry> entries;
  // Binary mode keeps the '\r' of CRLF lines. ok reports only whether the file opened, so a file
  // without entries gives an empty map with ok true.
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  std::string line;
  while (std::getline(in, line)) {
    std::string key = trim(line);
    // Only the key line skips blank and '#' lines. The line after a key is always taken as its
    // text, even when it is blank or starts with '#'.
    if (key.empty() || key[0] == '#') continue;
    std::string text;
    if (!std::getline(in, text)) text.clear();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    FileEntry entry{widen(text)};
    entry.messageClass = takeClass(&entry.text);
    // emplace keeps the first text of a key that is listed twice.
    entries.emplace(key, std::move(entry));
  }
  return entries;
}

namespace {

struct Placeholder {
  size_t begin = 0, end = 0;  // [begin, end) in the text
  int index = 0;
  wchar_t kind = 's';
};

// Finds %Nx placeholders ("%%" is a literal percent sign and not returned).
std::vector<Placeholder> findPlaceholders(const std::wstring& text) {
  std::vector<Placeholder> out;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'%') continue;
    if (text[i + 1] == L'%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    int index = 0;
    bool digits = false;
    // Reading stops once the number reaches 100, so at most three digits are taken. In "%1234s"
    // the loop stops on the '4', which is no kind, and the whole run stays plain text.
    while (j < text.size() && iswdigit(text[j]) && index < 100) {
      index = index * 10 + (text[j] - L'0');
      digits = true;
      ++j;
    }
    // A '%' without digits, as in "%s", is not a placeholder and stays in the text.
    if (!digits || j >= text.size()) continue;
    wchar_t kind = text[j];
    if (kind != L's' && kind != L'w' && kind != L'd' && kind != L'f') continue;
    out.push_back({i, j + 1, index, kind});
    i = j;
  }
  return out;
}

}  // namespace

std::wstring formatMessage(const std::wstring& text, va_list args) {
  auto placeholders = findPlaceholders(text);
  // count is the highest index plus one, so "%0s and %2d" reads three pointers from args even
  // though index 1 never appears.
  int count = 0;
  for (const auto& p : placeholders) count = std::max(count, p.index + 1);
  // Every argument is a pointer (a wide text, or the address of a number).
  std::vector<const void*> values;
  va_list copy;
  va_copy(copy, args);
  for (int i = 0; i < count; ++i) values.push_back(va_arg(copy, const void*));
  va_end(copy);

  std::wstring out;
  size_t pos = 0;
  for (const auto& p : placeholders) {
    out += text.substr(pos, p.begin - pos);
    // Values are picked by index, not by position in the text: "%1s %0s" with the texts "a" and
    // "b" gives "b a".
    const void* v = values[p.index];
    if (p.kind == L's' || p.kind == L'w') {
      if (v) out += static_cast<const wchar_t*>(v);
    } else if (p.kind == L'd') {
      if (v) out += std::to_wstring(*static_cast<const int*>(v));
    } else if (v) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g", *static_cast<const double*>(v));
      out += widen(buf);
    }
    pos = p.end;
  }
  out += text.substr(pos);
  // "%%" becomes "%".
  std::wstring result;
  for (size_t i = 0; i < out.size(); ++i) {
    result += out[i];
    if (out[i] == L'%' && i + 1 < out.size() && out[i + 1] == L'%') ++i;
  }
  return result;
}

bool MessageArea::lookup(const std::string& filePath, const std::string& key, std::wstring* text,
                         MessageClass* messageClass) {
  if (filePath.empty()) return false;
  auto it = files_.find(filePath);
  if (it == files_.end()) {
    bool ok = false;
    auto entries = readMessageFile(filePath, &ok);
    // A file that cannot be opened is not cached, so a later call tries it again. A cached file is
    // not reread until reset.
    if (!ok) return false;
    it = files_.emplace(filePath, std::move(entries)).first;
  }
  auto entry = it->second.find(key);
  if (entry == it->second.end()) return false;
  *text = entry->second.text;
  if (messageClass) *messageClass = entry->second.messageClass;
  return true;
}

// Every call adds one log entry, found or not. The arguments are read and formatted only when the
// key is found, and a missing key leaves the text empty.
int MessageArea::display(const std::string& fileName, const std::string& filePath,
                         const std::string& key, va_list args) {
  MessageEntry e;
  e.file = fileName;
  e.key = key;
  std::wstring text;
  e.found = lookup(filePath, key, &text, &e.messageClass);
  if (e.found) e.text = formatMessage(text, args);
  log_.push_back(std::move(e));
  return log_.back().found ? PRO_TK_NO_ERROR : PRO_TK_MSG_NOT_FOUND;
}

void MessageArea::clear() {
  MessageEntry e;
  e.kind = MessageEntry::Kind::Clear;
  log_.push_back(std::move(e));
}

void MessageArea::warn(const std::string& text) {
  MessageEntry e;
  e.key = "(host)";
  e.text = widen(text);
  e.found = true;
  e.messageClass = MessageClass::Warning;
  log_.push_back(std::move(e));
  std::fprintf(stderr, "host: warning: %s\n", text.c_str());
}

std::vector<std::string> MessageArea::printable() const {
  std::vector<std::string> out;
  for (const auto& e : log_) {
    if (e.kind == MessageEntry::Kind::Clear)
      out.push_back("(clear)");
    else if (!e.found)
      out.push_back(e.key + ": (no such message)");
    else
      out.push_back(e.key + ": " + narrow(e.text));
  }
  return out;
}

// Clears, missing keys and non-error classes are skipped. The pointer refers into the log and
// lasts until the log grows or is reset.
const MessageEntry* MessageArea::firstErrorFrom(size_t from) const {
  for (size_t i = from; i < log_.size(); ++i)
    if (log_[i].kind == MessageEntry::Kind::Display && log_[i].found &&
        log_[i].messageClass == MessageClass::Error)
      return &log_[i];
  return nullptr;
}

std::wstring MessageArea::current() const {
  if (log_.empty() || log_.back().kind == MessageEntry::Kind::Clear) return {};
  return log_.back().text;
}

void MessageArea::reset() {
  log_.clear();
  // Dropping the cache makes the next lookup read each message file again.
  files_.clear();
}

}  // namespace vexhost
