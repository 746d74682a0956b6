// Small text helpers the scripted dialogs share: splitting an answer line into words, its lead
// word, reading whole numbers, and quoting texts for the record of what was shown.
#pragma once

#include <string>
#include <vector>

namespace vexdlg {

std::vector<std::string> splitWords(const std::string& line);

// The word an answer starts with: "ok", "cancel" (nothing may follow it; `more` tells that the
// line goes on past `words`), or anything else, unusable, with *error saying why.
enum class Lead { Ok, Cancel, Unusable };
Lead leadWord(const std::vector<std::string>& words, bool more, std::string* error);

// True and *value set when `word` is a whole decimal number (optional sign) that fits an int.
bool parseInt(const std::string& word, int* value);

// The text in double quotes, or null for a null text.
std::string quoted(const char* text);

// Reports an answer the dialog cannot use: to the record and to standard error.
void reportBadAnswer(const std::string& dialog, const std::string& answer,
                     const std::string& reason);

}  // namespace vexdlg
