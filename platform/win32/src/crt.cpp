// C-runtime extras: path splitting and joining (_splitpath_s, _makepath_s, _wsplitpath ...),
// the checked string copies, case-insensitive compares, __argc/__argv, GetCommandLineA and the
// environment calls.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "internal.h"
#include "text_codec.h"
#include "vexwin/paths.h"
#include "vexwin/processes.h"

extern char** environ;

namespace vexwin {
namespace {

// Counts the elements before the first zero, so one template serves both narrow and wide paths. An
// empty string gives 0.
template <typename C>
size_t textLength(const C* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Holds the four pieces of a split path. The dir part keeps its trailing separator and ext keeps
// its leading dot, so joining the pieces in order gives back the input.
template <typename C>
struct PathParts {
  std::basic_string<C> drive, dir, fname, ext;
};

template <typename C>
PathParts<C> splitParts(const C* path) {
  std::basic_string<C> text(path, textLength(path));
  PathParts<C> parts;
  size_t at = 0;
  // Only the second character is checked: any character followed by a colon counts as a drive. For
  // "C:\dir\file.tar.gz" this gives drive "C:", dir "\dir\", fname "file.tar" and ext ".gz".
  if (text.size() >= 2 && text[1] == C(':')) {
    parts.drive = text.substr(0, 2);
    at = 2;
  }
  size_t lastSep = std::basic_string<C>::npos;
  for (size_t i = at; i < text.size(); ++i)
    if (text[i] == C('\\') || text[i] == C('/')) lastSep = i;
  size_t nameStart = at;
  if (lastSep != std::basic_string<C>::npos) {
    parts.dir = text.substr(at, lastSep + 1 - at);
    nameStart = lastSep + 1;
  }
  std::basic_string<C> name = text.substr(nameStart);
  // The dot is searched in the name alone, so dots inside directories never start an extension.
  // ".profile" gives an empty fname and ext ".profile".
  size_t dot = name.rfind(C('.'));
  if (dot == std::basic_string<C>::npos) {
    parts.fname = name;
  } else {
    parts.fname = name.substr(0, dot);
    parts.ext = name.substr(dot);
  }
  return parts;
}

// The results are all or nothing. Every length is checked before any buffer is written, and on any
// error each usable buffer is set to an empty string.
template <typename C>
errno_t splitChecked(const C* path, C* drive, size_t driveSize, C* dir, size_t dirSize, C* fname,
                     size_t fnameSize, C* ext, size_t extSize) {
  struct Out {
    C* buffer;
    size_t size;
  } outs[] = {{drive, driveSize}, {dir, dirSize}, {fname, fnameSize}, {ext, extSize}};
  auto clearAll = [&] {
    for (auto& o : outs)
      if (o.buffer && o.size) o.buffer[0] = 0;
  };
  for (auto& o : outs) {
    // A buffer may be omitted only as null with size 0. A null buffer with a size, or a buffer
    // with size 0, is EINVAL.
    if ((o.buffer == nullptr) != (o.size == 0)) {
      clearAll();
      return EINVAL;
    }
  }
  if (!path) {
    clearAll();
    return EINVAL;
  }
  PathParts<C> parts = splitParts(path);
  const std::basic_string<C>* texts[] = {&parts.drive, &parts.dir, &parts.fname, &parts.ext};
  for (int i = 0; i < 4; ++i) {
    // Each part needs room for its terminator: ext ".gz" needs 4 elements, so an extSize of 3
    // gives ERANGE.
    if (outs[i].buffer && texts[i]->size() + 1 > outs[i].size) {
      clearAll();
      return ERANGE;
    }
  }
  for (int i = 0; i < 4; ++i)
    if (outs[i].buffer)
      std::memcpy(outs[i].buffer, texts[i]->c_str(), (texts[i]->size() + 1) * sizeof(C));
  return 0;
}

// The unchecked forms cannot know the buffers; each part is cut to the C runtime's _MAX_*
// size (at a character boundary), which is what such buffers are declared with.
void copyLimited(const std::string& text, char* out, size_t limit) {
  if (out) copyFitting(text, out, limit);
}

// Keeps at most limit - 1 characters so the terminator still fits. With a limit of 4, "abcdef"
// becomes "abc".
void copyLimited(const std::wstring& text, wchar_t* out, size_t limit) {
  if (!out) return;
  size_t keep = std::min(text.size(), limit - 1);
  std::memcpy(out, text.data(), keep * sizeof(wchar_t));
  out[keep] = 0;
}

template <typename C>
void splitUnchecked(const C* path, C* drive, C* dir, C* fname, C* ext) {
  // A null path leaves every output untouched. Null outputs are skipped inside copyLimited.
  if (!path) return;
  PathParts<C> parts = splitParts(path);
  copyLimited(parts.drive, drive, _MAX_DRIVE);
  copyLimited(parts.dir, dir, _MAX_DIR);
  copyLimited(parts.fname, fname, _MAX_FNAME);
  copyLimited(parts.ext, ext, _MAX_EXT);
}

// Only the first character of drive is used, so "c" and "c:" both give "c:". Drive "c", dir "tmp",
// fname "a" and ext "txt" give "c:tmp\a.txt": a backslash is added after dir unless it already
// ends in a separator, and a dot is added before ext unless it already has one.
std::string joinPath(const char* drive, const char* dir, const char* fname, const char* ext) {
  std::string out;
  if (drive && *drive) {
    out.push_back(drive[0]);
    out.push_back(':');
  }
  if (dir && *dir) {
    out += dir;
    if (out.back() != '\\' && out.back() != '/') out.push_back('\\');
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (ext[0] != '.') out.push_back('.');
    out += ext;
  }
  return out;
}

// Only A–Z are lowered. Every other byte compares as it stands.
int foldAscii(int c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// These objects are built on first use and never destroyed, so __argv and the command line stay
// valid until the process ends.
std::vector<std::string>& argumentStore() {
  static auto* store = new std::vector<std::string>;
  return *store;
}
std::vector<char*>& argumentPointers() {
  static auto* pointers = new std::vector<char*>;
  return *pointers;
}

std::string& commandLine() {
  static auto* line = new std::string;
  return *line;
}

// The process's arguments, read once when the library loads.
__attribute__((constructor)) void readArguments() {
  // The file holds each argument ended by a zero byte. The last one may lack its terminator, which
  // the npos case covers.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto& store = argumentStore();
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    store.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  auto& pointers = argumentPointers();
  // Pointers are taken only after the store is complete, because growing the vector can move short
  // strings' characters. The trailing null ends the list as in argv.
  for (auto& a : store) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  __argc = static_cast<int>(store.size());
  __argv = pointers.data();
  // The program in Windows form, taken now: a relative name means the starting directory.
  std::string& line = commandLine();
  // The program name is quoted only when it holds a space or tab. Every later argument goes
  // through quoteArgument and is joined with single spaces.
  for (size_t i = 0; i < store.size(); ++i) {
    if (i == 0) {
      std::string program =
          store[0].find('/') != std::string::npos ? toWindowsPath(store[0]) : store[0];
      line += program.find_first_of(" \t") != std::string::npos ? "\"" + program + "\"" : program;
    } else {
      line += " " + quoteArgument(store[i]);
    }
  }
}

// The exact name is tried first. Otherwise only entries whose name has exactly the same length are
// compared without case, so "path" finds "PATH=/bin" and returns "/bin". The flag tells an unset
// variable from one set to an empty value.
std::string findEnvironment(const std::string& name, bool* found) {
  if (const char* value = std::getenv(name.c_str())) {
    *found = true;
    return value;
  }
  // Windows names are not case-sensitive.
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (!eq || size_t(eq - *e) != name.size()) continue;
    if (_strnicmp(*e, name.c_str(), name.size()) == 0) {
      *found = true;
      return eq + 1;
    }
  }
  *found = false;
  return {};
}

}  // namespace

// Names between two '%' are replaced with their values. An unknown name keeps its first '%', and
// its closing '%' is scanned again. If neither NOPE nor B is set, "a%NOPE%B%HOME%" becomes
// "a%NOPE%B" followed by HOME's value. "%%" stays as it is, because the empty name is never looked
// up.
std::string expandEnvironment(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('%', i);
    if (open == std::string::npos) break;
    size_t close = text.find('%', open + 1);
    // An unpaired '%' is copied literally by the final append.
    if (close == std::string::npos) break;
    out.append(text, i, open - i);
    bool found = false;
    std::string value = findEnvironment(text.substr(open + 1, close - open - 1), &found);
    if (found && close > open + 1) {
      out += value;
      i = close + 1;
    } else {
      out.append(text, open, close - open);
      i = close;  // the closing '%' may open the next name
    }
  }
  out.append(text, i, std::string::npos);
  return out;
}

}  // namespace vexwin

using namespace vexwin;

extern "C" {

// Filled by readArguments when the library loads.
int __argc = 0;
char** __argv = nullptr;

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  splitUnchecked(path, drive, dir, fname, ext);
}

errno_t _splitpath_s(const char* path, char* drive, size_t driveNumberOfElements, char* dir,
                     size_t dirNumberOfElements, char* fname, size_t nameNumberOfElements,
                     char* ext, size_t extNumberOfElements) {
  return splitChecked(path, drive, driveNumberOfElements, dir, dirNumberOfElements, fname,
                      nameNumberOfElements, ext, extNumberOfElements);
}

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext) {
  splitUnchecked(path, drive, dir, fname, ext);
}

errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveNumberOfElements,
                      wchar_t* dir, size_t dirNumberOfElements, wchar_t* fname,
                      size_t nameNumberOfElements, wchar_t* ext, size_t extNumberOfElements) {
  return splitChecked(path, drive, driveNumberOfElements, dir, dirNumberOfElements, fname,
                      nameNumberOfElements, ext, extNumberOfElements);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  copyLimited(joinPath(drive, dir, fname, ext), path, _MAX_PATH);
}

errno_t _makepath_s(char* path, size_t sizeInCharacters, const char* drive, const char* dir,
                    const char* fname, const char* ext) {
  // A null or zero-sized buffer returns EINVAL and is left untouched. A result that is too long
  // returns ERANGE and leaves an empty string.
  if (!path || sizeInCharacters == 0) return EINVAL;
  std::string joined = joinPath(drive, dir, fname, ext);
  if (joined.size() + 1 > sizeInCharacters) {
    path[0] = 0;
    return ERANGE;
  }
  std::memcpy(path, joined.c_str(), joined.size() + 1);
  return 0;
}

int _stricmp(const char* a, const char* b) {
  // The largest count means only a difference or the terminator ends the comparison.
  return _strnicmp(a, b, static_cast<size_t>(-1));
}

int _strnicmp(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int ca = foldAscii(static_cast<unsigned char>(a[i]));
    int cb = foldAscii(static_cast<unsigned char>(b[i]));
    // Returns the difference of the folded bytes, so "a" against "B" gives 'a' - 'b', which is -1.
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
  return 0;
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
  auto fold = [](wchar_t c) -> long {
    // The range 0xC0–0xDE, except 0xD7, is also folded by +32. Unlike the narrow compare, the
    // result is only -1, 0 or 1.
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return long(c) + 32;
    return long(c);
  };
  for (size_t i = 0;; ++i) {
    long ca = fold(a[i]), cb = fold(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// The copy comes from malloc and is released with free. Null is returned for null input or when
// allocation fails.
char* _strdup(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

errno_t strcpy_s(char* dest, size_t destSize, const char* src) {
  if (!dest || destSize == 0) return EINVAL;
  if (!src) {
    dest[0] = 0;
    return EINVAL;
  }
  size_t n = std::strlen(src);
  if (n + 1 > destSize) {
    dest[0] = 0;
    return ERANGE;
  }
  std::memcpy(dest, src, n + 1);
  return 0;
}

errno_t strcat_s(char* dest, size_t destSize, const char* src) {
  if (!dest || destSize == 0) return EINVAL;
  // If no terminator lies within destSize, dest is not a string and the call returns EINVAL. With
  // destSize 8 and dest "abc", the source "defg" fits exactly (3 + 4 + 1), while "defgh" gives
  // ERANGE and clears dest.
  size_t have = strnlen(dest, destSize);
  if (have == destSize || !src) {
    dest[0] = 0;
    return EINVAL;
  }
  size_t n = std::strlen(src);
  if (have + n + 1 > destSize) {
    dest[0] = 0;
    return ERANGE;
  }
  std::memcpy(dest + have, src, n + 1);
  return 0;
}

errno_t strncpy_s(char* dest, size_t destSize, const char* src, size_t count) {
  if (!dest || destSize == 0) return EINVAL;
  if (!src) {
    dest[0] = 0;
    return EINVAL;
  }
  // With _TRUNCATE, whatever fits is copied. With destSize 4, "hello" becomes "hel" and the call
  // returns 80. Otherwise count bounds the copy: count 3 with "hello" gives "hel", while count 5
  // needs 6 elements and gives ERANGE.
  size_t n = strnlen(src, count == _TRUNCATE ? destSize : count);
  if (count == _TRUNCATE && n >= destSize) {
    std::memcpy(dest, src, destSize - 1);
    dest[destSize - 1] = 0;
    return 80;  // STRUNCATE
  }
  if (n + 1 > destSize) {
    dest[0] = 0;
    return ERANGE;
  }
  std::memcpy(dest, src, n);
  dest[n] = 0;
  return 0;
}

// Returns the buffer built at load, so writes through it are seen by later calls.
LPSTR GetCommandLineA(void) {
  return commandLine().data();
}

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
  if (!lpName) return fail(ERROR_INVALID_PARAMETER, 0u);
  bool found = false;
  std::string value = findEnvironment(lpName, &found);
  if (!found) return fail(ERROR_ENVVAR_NOT_FOUND, 0u);
  // When the value does not fit, the size including the terminator is returned and nothing is
  // copied. On success the length without the terminator is returned. For "/bin", nSize 4 returns
  // 5, and nSize 5 copies the value and returns 4.
  if (!lpBuffer || nSize <= value.size()) return static_cast<DWORD>(value.size() + 1);
  std::memcpy(lpBuffer, value.c_str(), value.size() + 1);
  return static_cast<DWORD>(value.size());
}

BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue) {
  // An empty name, or one containing '=', is rejected. A null value removes the variable, and any
  // failure from setenv or unsetenv is reported as ERROR_NOT_ENOUGH_MEMORY.
  if (!lpName || !*lpName || std::strchr(lpName, '=')) return fail(ERROR_INVALID_PARAMETER, FALSE);
  int rc = lpValue ? setenv(lpName, lpValue, 1) : unsetenv(lpName);
  return rc == 0 ? TRUE : fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
}

DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize) {
  if (!lpSrc) return fail(ERROR_INVALID_PARAMETER, 0u);
  std::string expanded = expandEnvironment(lpSrc);
  // The size including the terminator is returned whether or not it fit. The text is copied only
  // when it fits.
  DWORD needed = static_cast<DWORD>(expanded.size() + 1);
  if (lpDst && nSize >= needed) std::memcpy(lpDst, expanded.c_str(), needed);
  return needed;
}

}  // extern "C"

// Automation strings: the length in bytes sits before the text, as in the automation library.
extern "C" {

// The block holds a 32-bit byte count, the text and a terminator. The returned pointer points past
// the count, and SysFreeString and SysStringLen step back over it. Requests past the limit return
// null before any allocation, and a null strIn gives zero-filled text.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  size_t bytes = size_t(ui) * sizeof(OLECHAR);
  if (bytes > 0xFFFFFFF0u) return nullptr;
  auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  uint32_t length = static_cast<uint32_t>(bytes);
  std::memcpy(block, &length, sizeof length);
  auto* text = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
  if (strIn)
    std::memcpy(text, strIn, bytes);
  else
    std::memset(text, 0, bytes);
  text[ui] = 0;
  return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

void SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(reinterpret_cast<char*>(bstrString) - sizeof(uint32_t));
}

UINT SysStringLen(BSTR pbstr) {
  if (!pbstr) return 0;
  uint32_t length;
  std::memcpy(&length, reinterpret_cast<char*>(pbstr) - sizeof(uint32_t), sizeof length);
  // The prefix stores bytes, so it is divided back into characters.
  return length / sizeof(OLECHAR);
}

}  // extern "C"
