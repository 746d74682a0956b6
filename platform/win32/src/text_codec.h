// UTF-8 decoding and encoding and the case folding that path lookup uses. The narrow "ANSI
// code page" is UTF-8 whatever the locale or LANG say.
#pragma once

#include <cstddef>
#include <string>

namespace vexwin {

// Decodes the character at *pos and advances past it. On an invalid or cut sequence it
// advances by one byte and returns false.
bool decodeUtf8(const char* text, size_t length, size_t* pos, char32_t* codePoint);

// Appends a code point (which must be a Unicode scalar value).
void appendUtf8(std::string* out, char32_t codePoint);

// Folds ASCII and Latin-1 letters to lower case (bytes of invalid sequences stay as they are).
std::string foldCase(const std::string& text);

}  // namespace vexwin
