// CString: construction, comparison, searching, parts, editing and buffer access. Formatting
// and string resources are in cstring_format.cpp.
#include <afx.h>

#include <algorithm>
#include <cstring>

namespace {

// The whitespace set used by the argument-free TrimLeft() and TrimRight(): space, tab, newline,
// vertical tab, form feed and carriage return; bytes outside ASCII never match.
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// Only the 26 ASCII capitals change, by the fixed distance of 32 between the two ASCII cases, so
// 'Q' (81) becomes 'q' (113); bytes of other code pages pass through whatever the locale.
char lowerAscii(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
}
// Mirror of lowerAscii: only 'a' to 'z' move down by 32.
char upperAscii(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
}

// Folds any comparison result to -1, 0 or 1 by subtracting two booleans: 7 gives 1 - 0 = 1, -3
// gives 0 - 1 = -1.
int sign(int value) {
  return (value > 0) - (value < 0);
}

// The zero test is needed because strchr also finds the set's own terminator, so without it a zero
// byte in the text would count as a member of every set.
bool isTarget(char ch, const char* targets) {
  return ch != '\0' && std::strchr(targets, ch) != nullptr;
}

}  // namespace

// ---- Construction and assignment -----------------------------------------------------------

CString::CString(const char* text) : text_(text ? text : "") {}

// A null pointer or a length of zero or less leaves the string empty; otherwise exactly length
// bytes are copied, embedded zeros included, so the caller must supply that many readable bytes.
CString::CString(const char* text, int length) {
  if (text && length > 0) text_.assign(text, static_cast<size_t>(length));
}

// Goes through the narrow constructor, so a null pointer also gives an empty string.
CString::CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}

// A length of -1 tells assignWide the text is zero-terminated.
CString::CString(const wchar_t* text) {
  assignWide(text, -1);
}

// A length of zero or less leaves the string empty without any conversion.
CString::CString(const wchar_t* text, int length) {
  if (length > 0) assignWide(text, length);
}

// Builds repeat copies of ch, e.g. ('-', 3) gives "---"; a repeat of zero or less gives an empty
// string.
CString::CString(char ch, int repeat) {
  if (repeat > 0) text_.assign(static_cast<size_t>(repeat), ch);
}

// A null pointer empties the string rather than failing.
CString& CString::operator=(const char* text) {
  // The text may point into this string (s = s.GetString() + 1): assign copies first.
  text_.assign(text ? text : "");
  return *this;
}

CString& CString::operator=(const unsigned char* text) {
  return *this = reinterpret_cast<const char*>(text);
}

CString& CString::operator=(const wchar_t* text) {
  assignWide(text, -1);
  return *this;
}

// Replaces the whole contents with one character, so "abc" = 'x' gives "x".
CString& CString::operator=(char ch) {
  text_.assign(1, ch);
  return *this;
}

// Converts through the ANSI code page in two passes: the first call, with no buffer, asks for the
// byte count and the second fills a buffer of that size. The string is cleared first, so a null
// pointer, a zero length or a failed conversion leaves it empty, not unchanged.
void CString::assignWide(const wchar_t* text, int length) {
  text_.clear();
  if (!text || length == 0) return;
  int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return;
  std::string narrow(static_cast<size_t>(bytes), '\0');
  bytes = WideCharToMultiByte(CP_ACP, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
  if (bytes <= 0) return;
  // Keeps only the bytes the second call reports written.
  narrow.resize(static_cast<size_t>(bytes));
  // With length -1 the count includes the terminator.
  if (length < 0 && !narrow.empty() && narrow.back() == '\0') narrow.pop_back();
  // The finished buffer is moved in only after both passes succeed.
  text_ = std::move(narrow);
}

// Goes through operator=, so a null pointer empties the string.
void CString::SetString(const char* text) {
  *this = text;
}

// Unlike the constructor of the same shape, this clears existing contents on a null pointer or
// non-positive length.
void CString::SetString(const char* text, int length) {
  if (!text || length <= 0) {
    text_.clear();
    return;
  }
  // The temporary copy is built before assign touches the buffer, so text may point into this
  // string.
  text_.assign(std::string(text, static_cast<size_t>(length)));
}

// ---- Characters ---------------------------------------------------------------------------

char CString::GetAt(int index) const {
  // A negative index or one at or past the end yields a zero character instead of failing, so a
  // zero result cannot tell a bad index from a stored zero byte.
  if (index < 0 || index >= GetLength()) return '\0';
  return text_[static_cast<size_t>(index)];
}

// Out-of-range writes are ignored; the length never changes.
void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) return;
  text_[static_cast<size_t>(index)] = ch;
}

// ---- Comparison ---------------------------------------------------------------------------

int CString::Compare(const char* text) const {
  // strcmp compares bytes as unsigned char and stops at the first zero byte; a null argument
  // compares as empty, so "abc".Compare(nullptr) gives 1.
  return sign(std::strcmp(text_.c_str(), text ? text : ""));
}

// Walks both strings together, folding only ASCII letters: "Apple" against "apricot" matches 'a'
// and 'p', then 'p' (112) is below 'r' (114), giving -1.
int CString::CompareNoCase(const char* text) const {
  const char* a = text_.c_str();
  const char* b = text ? text : "";
  for (;; ++a, ++b) {
    auto ca = static_cast<unsigned char>(lowerAscii(*a));
    auto cb = static_cast<unsigned char>(lowerAscii(*b));
    // The mismatch test comes before the end test, so a prefix loses at its terminator: "ab"
    // against "abc" compares 0 with 'c' and gives -1.
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// ---- Searching ----------------------------------------------------------------------------

int CString::Find(char ch, int start) const {
  // The start must name an existing character; the result still counts from the start of the whole
  // string, so "a,b,c".Find(',', 2) gives 3.
  if (start < 0 || start >= GetLength()) return -1;
  const char* found = std::strchr(text_.c_str() + start, ch);
  return found ? static_cast<int>(found - text_.c_str()) : -1;
}

int CString::Find(const char* sub, int start) const {
  // Unlike the character search, start may equal the length; there only an empty sub matches,
  // since strstr returns its start for an empty needle, giving the length.
  if (!sub || start < 0 || start > GetLength()) return -1;
  const char* found = std::strstr(text_.c_str() + start, sub);
  return found ? static_cast<int>(found - text_.c_str()) : -1;
}

// strrchr returns the last match before the first zero byte, so 'l' in "hello" gives 3.
int CString::ReverseFind(char ch) const {
  const char* found = std::strrchr(text_.c_str(), ch);
  return found ? static_cast<int>(found - text_.c_str()) : -1;
}

// strcspn counts leading bytes not in chars; if that count reaches the terminator nothing matched:
// "abc" with "xc" gives 2, with "xy" gives -1.
int CString::FindOneOf(const char* chars) const {
  if (!chars || !*chars) return -1;
  size_t at = std::strcspn(text_.c_str(), chars);
  return text_.c_str()[at] ? static_cast<int>(at) : -1;
}

// ---- Parts --------------------------------------------------------------------------------

CString CString::Left(int count) const {
  // A non-positive count gives an empty string; a count covering the whole string returns a copy
  // of it.
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  return CString(text_.c_str(), count);
}

// The part starts count bytes before the end: "hello".Right(3) starts at 5 - 3 = 2 and gives
// "llo".
CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  return CString(text_.c_str() + (GetLength() - count), count);
}

// Takes everything from a clamped first to the end: "hello".Mid(2) asks for 3 bytes and gives
// "llo"; a negative first gives the whole string.
CString CString::Mid(int first) const {
  return Mid(first, GetLength() - std::max(first, 0));
}

// Negative first and count are raised to zero and count is cut to what remains: "hello".Mid(3, 10)
// takes min(10, 2) = 2 bytes, "lo". A first at or past the end gives an empty string.
CString CString::Mid(int first, int count) const {
  first = std::max(first, 0);
  count = std::max(count, 0);
  int length = GetLength();
  if (first >= length) return CString();
  count = std::min(count, length - first);
  if (first == 0 && count == length) return *this;
  return CString(text_.c_str() + first, count);
}

// ---- Appending ----------------------------------------------------------------------------

CString& CString::operator+=(const CString& text) {
  text_ += text.text_;
  return *this;
}

CString& CString::operator+=(const char* text) {
  Append(text);
  return *this;
}

// Converts through the wide constructor first, so null or unconvertible text appends nothing.
CString& CString::operator+=(const wchar_t* text) {
  return *this += CString(text);
}

CString& CString::operator+=(char ch) {
  text_ += ch;
  return *this;
}

// A null pointer appends nothing.
void CString::Append(const char* text) {
  if (text) text_.append(std::string(text));  // the text may point into this string
}

// Appends exactly length bytes; a null pointer or non-positive length appends nothing, and copying
// first allows text to point into this string.
void CString::Append(const char* text, int length) {
  if (text && length > 0) text_.append(std::string(text, static_cast<size_t>(length)));
}

void CString::AppendChar(char ch) {
  text_ += ch;
}

// ---- Editing ------------------------------------------------------------------------------

int CString::Replace(char oldChar, char newChar) {
  // Equal characters report zero replacements even when the character occurs.
  if (oldChar == newChar) return 0;
  int count = 0;
  for (char& ch : text_) {
    if (ch == oldChar) {
      ch = newChar;
      ++count;
    }
  }
  return count;
}

// Scans the original and builds the result separately, so inserted text is never rescanned:
// replacing "a" with "aa" in "aaa" gives "aaaaaa" and 3. An empty or null oldText replaces
// nothing; a null newText deletes every match.
int CString::Replace(const char* oldText, const char* newText) {
  if (!oldText || !*oldText) return 0;
  const std::string from(oldText);
  const std::string to(newText ? newText : "");
  std::string result;
  int count = 0;
  size_t at = 0;
  // Matches never overlap because the search resumes after each hit: "aa" in "aaa" matches once at
  // 0 and the last "a" is kept as tail.
  for (size_t hit; (hit = text_.find(from, at)) != std::string::npos; at = hit + from.size()) {
    result.append(text_, at, hit - at);
    result += to;
    ++count;
  }
  // With no match the original is left untouched.
  if (count == 0) return 0;
  result.append(text_, at, std::string::npos);
  text_ = std::move(result);
  return count;
}

// std::remove shifts the kept bytes forward and erase drops the leftover tail; the count is the
// length difference, so removing 'l' from "hello" gives "heo" and 2.
int CString::Remove(char ch) {
  size_t before = text_.size();
  text_.erase(std::remove(text_.begin(), text_.end(), ch), text_.end());
  return static_cast<int>(before - text_.size());
}

// A negative index counts as 0 and count is cut to what remains: "hello".Delete(3, 10) erases 2
// bytes and returns 3. The new length is returned even when nothing was deleted.
int CString::Delete(int index, int count) {
  index = std::max(index, 0);
  int length = GetLength();
  if (count > 0 && index < length) {
    count = std::min(count, length - index);
    text_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  }
  return GetLength();
}

int CString::Insert(int index, char ch) {
  // Clamping makes an index past the end append and a negative one prepend.
  index = std::clamp(index, 0, GetLength());
  text_.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  index = std::clamp(index, 0, GetLength());
  // A null text inserts nothing; the copy allows text to point into this string.
  if (text) text_.insert(static_cast<size_t>(index), std::string(text));
  return GetLength();
}

// Only ASCII letters change; other bytes are kept.
CString& CString::MakeLower() {
  for (char& ch : text_) ch = lowerAscii(ch);
  return *this;
}

CString& CString::MakeUpper() {
  for (char& ch : text_) ch = upperAscii(ch);
  return *this;
}

// Reverses byte by byte.
CString& CString::MakeReverse() {
  std::reverse(text_.begin(), text_.end());
  return *this;
}

// The right trim runs first, so an all-whitespace string is already empty when the left trim
// starts.
CString& CString::Trim() {
  return TrimRight().TrimLeft();
}
CString& CString::Trim(char target) {
  return TrimRight(target).TrimLeft(target);
}
CString& CString::Trim(const char* targets) {
  return TrimRight(targets).TrimLeft(targets);
}
CString& CString::TrimLeft() {
  return TrimLeft(kWhiteSpace);
}
CString& CString::TrimRight() {
  return TrimRight(kWhiteSpace);
}

// Builds a one-character set; a target of '\0' gives an empty set, which the set overload treats
// as nothing to trim.
CString& CString::TrimLeft(char target) {
  const char targets[2] = {target, '\0'};
  return TrimLeft(targets);
}

CString& CString::TrimRight(char target) {
  const char targets[2] = {target, '\0'};
  return TrimRight(targets);
}

// Counts the leading target bytes, then erases them in one step; a null or empty set leaves the
// string unchanged.
CString& CString::TrimLeft(const char* targets) {
  if (!targets || !*targets) return *this;
  size_t first = 0;
  while (first < text_.size() && isTarget(text_[first], targets)) ++first;
  text_.erase(0, first);
  return *this;
}

// Scans back from the end; the end > 0 test stops the scan on an empty or fully trimmed string.
CString& CString::TrimRight(const char* targets) {
  if (!targets || !*targets) return *this;
  size_t end = text_.size();
  while (end > 0 && isTarget(text_[end - 1], targets)) --end;
  text_.resize(end);
  return *this;
}

// ---- Buffer access ------------------------------------------------------------------------

char* CString::GetBuffer() {
  // Points into the string's own storage and stays valid only until the string next changes.
  return text_.data();
}

// Only grows, padding with zero bytes: "ab" with 5 becomes "ab" plus three zeros, length 5; a
// smaller request keeps the current length.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) text_.resize(static_cast<size_t>(minLength), '\0');
  return text_.data();
}

// Sets the length exactly, truncating or zero-padding; a negative length gives an empty string.
char* CString::GetBufferSetLength(int length) {
  text_.resize(static_cast<size_t>(std::max(length, 0)), '\0');
  return text_.data();
}

// A negative length takes the position of the first zero byte, so a buffer of 5 holding "ab" and
// three zeros becomes length 2; a non-negative length is capped at the current size, so it can
// only shorten.
void CString::ReleaseBuffer(int newLength) {
  size_t length = newLength < 0 ? strnlen(text_.data(), text_.size())
                                : std::min(static_cast<size_t>(newLength), text_.size());
  text_.resize(length);
}

// Clamping makes a negative length empty the string instead of scanning for a terminator.
void CString::ReleaseBufferSetLength(int newLength) {
  ReleaseBuffer(std::max(newLength, 0));
}

// ---- Operators ----------------------------------------------------------------------------

CString operator+(const CString& left, const CString& right) {
  // Each concatenation copies the left operand and appends to the copy, so neither operand
  // changes.
  CString result(left);
  result += right;
  return result;
}

CString operator+(const CString& left, const char* right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(const char* left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(const CString& left, char right) {
  CString result(left);
  result += right;
  return result;
}

CString operator+(char left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

// Every comparison operator goes through Compare, so all share its byte order and its stop at the
// first zero byte.
bool operator==(const CString& l, const CString& r) {
  return l.Compare(r) == 0;
}
bool operator==(const CString& l, const char* r) {
  return l.Compare(r) == 0;
}
bool operator==(const char* l, const CString& r) {
  return r.Compare(l) == 0;
}
bool operator!=(const CString& l, const CString& r) {
  return l.Compare(r) != 0;
}
bool operator!=(const CString& l, const char* r) {
  return l.Compare(r) != 0;
}
bool operator!=(const char* l, const CString& r) {
  return r.Compare(l) != 0;
}
bool operator<(const CString& l, const CString& r) {
  return l.Compare(r) < 0;
}
bool operator<(const CString& l, const char* r) {
  return l.Compare(r) < 0;
}
// With the C string on the left the call runs on the right operand, so the test flips: "a" <
// CString("b") asks "b".Compare("a"), which gives 1, and > 0 is true.
bool operator<(const char* l, const CString& r) {
  return r.Compare(l) > 0;
}
bool operator>(const CString& l, const CString& r) {
  return l.Compare(r) > 0;
}
bool operator>(const CString& l, const char* r) {
  return l.Compare(r) > 0;
}
bool operator>(const char* l, const CString& r) {
  return r.Compare(l) < 0;
}
bool operator<=(const CString& l, const CString& r) {
  return l.Compare(r) <= 0;
}
bool operator<=(const CString& l, const char* r) {
  return l.Compare(r) <= 0;
}
bool operator<=(const char* l, const CString& r) {
  return r.Compare(l) >= 0;
}
bool operator>=(const CString& l, const CString& r) {
  return l.Compare(r) >= 0;
}
bool operator>=(const CString& l, const char* r) {
  return l.Compare(r) >= 0;
}
bool operator>=(const char* l, const CString& r) {
  return r.Compare(l) <= 0;
}
