// UTF-8 decoding and encoding, copies cut at a character boundary, and the case folding that
// path lookup uses. The narrow "ANSI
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

// Copies as much of `text` as fits into `size` (> 0) chars with the terminator, never part of a
// character, and terminates it; returns how many bytes of text it copied.
size_t copyFitting(const std::string& text, char* out, size_t size);

// Folds ASCII and Latin-1 letters to lower case (bytes of invalid sequences stay as they are).
std::string foldCase(const std::string& text);

}  // namespace vexwin
