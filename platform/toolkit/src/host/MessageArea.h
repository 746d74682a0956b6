// The host's message area: messages shown from message files of the text folder, formatted with
// their arguments, each with the class its file gives it, and clears; every call is kept in order
// so tests and `cadhost --messages` can print the log.
#pragma once

#include <cstdarg>
#include <map>
#include <string>
#include <vector>

namespace vexhost {

// How a message file classes a message: the text's leading "%CI", "%CP", "%CW" or "%CE"
// (information, prompt, warning, error); a text without one is information.
enum class MessageClass { Info, Prompt, Warning, Error };

struct MessageEntry {
  enum class Kind { Display, Clear };
  Kind kind = Kind::Display;
  std::string file;  // message file name as given
  std::string key;     // "(host)" for a warning of the host's own
  std::wstring text;  // the formatted message ("" when the key was not found)
  bool found = false;
  MessageClass messageClass = MessageClass::Info;
};

class MessageArea {
 public:
  // Resolves `key` in the message file (POSIX path; empty when missing), formats it with the
  // arguments read from `args` as its placeholders ask, and logs it. Returns 0, or
  // PRO_TK_MSG_NOT_FOUND when the file or key is missing (the entry is logged with found false).
  int display(const std::string& fileName, const std::string& filePath, const std::string& key,
              va_list args);
  void clear();
  // A warning of the host's own (a damaged file it read): shown in the area and written to
  // standard error as "host: warning: <text>".
  void warn(const std::string& text);

  const std::vector<MessageEntry>& log() const { return log_; }
  // The log as lines: "KEY: text" for a message, "KEY: (no such message)" for a missing key,
  // "(clear)" for a clear.
  std::vector<std::string> printable() const;
  // What the area shows now (empty after a clear).
  std::wstring current() const;
  void reset();

  // The first error displayed from the log's entry `from` on, or null.
  const MessageEntry* firstErrorFrom(size_t from) const;

  // The text of `key` in a message file, as the file holds it (placeholders unformatted, its
  // class taken off into `messageClass` when given). False when the file or the key is missing.
  bool lookup(const std::string& filePath, const std::string& key, std::wstring* text,
              MessageClass* messageClass = nullptr);

 private:
  struct FileEntry {
    std::wstring text;
    MessageClass messageClass = MessageClass::Info;
  };
  static std::map<std::string, FileEntry> readMessageFile(const std::string& path, bool* ok);
  std::map<std::string, std::map<std::string, FileEntry>> files_;  // cache by path
  std::vector<MessageEntry> log_;
};

// Formats a message text: %Ns and %Nw take a wide text (const wchar_t*), %Nd a pointer to
// int, %Nf a pointer to double, in order of appearance; "%%" is a percent sign. Arguments are
// read from `args` in placeholder order.
std::wstring formatMessage(const std::wstring& text, va_list args);

}  // namespace vexhost
