// Windows paths on a POSIX file system: drive mapping, name rules, case-insensitive lookup, and
// the process's current directory (GetCurrentDirectoryA, SetCurrentDirectoryA,
// GetFullPathNameA).
#include "vexwin/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "internal.h"
#include "text_codec.h"

namespace vexwin {
namespace {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

bool isDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct ParsedPath {
  char drive = 'Z';
  std::vector<std::string> parts;
};

// The process's current directory as set through SetCurrentDirectoryA, kept in the caller's
// Windows form together with the POSIX folder it named.
struct CurrentDirectory {
  std::mutex mutex;
  std::string windows;
  std::string posix;
};

CurrentDirectory& currentDirectory() {
  static auto* state = new CurrentDirectory;
  return *state;
}

std::string posixWorkingDirectory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

void appendComponents(const std::string& text, std::vector<std::string>* parts) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !isSeparator(text[i])) ++i;
    std::string part = text.substr(start, i - start);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts->empty()) parts->pop_back();
      continue;
    }
    parts->push_back(part);
  }
}

// The folder a drive maps to ("" for Z:, the POSIX root); false when the drive is not mapped.
bool driveRoot(char drive, std::string* root) {
  if (drive == 'Z') {
    root->clear();
    return true;
  }
  std::string name = std::string("VEXTRA_DRIVE_") + drive;
  const char* value = std::getenv(name.c_str());
  if (!value || value[0] != '/') return false;
  std::vector<std::string> parts;
  appendComponents(value, &parts);
  root->clear();
  for (const auto& p : parts) *root += "/" + p;
  return true;
}

std::string currentWindowsDirectory() {
  std::string cwd = posixWorkingDirectory();
  auto& state = currentDirectory();
  std::lock_guard lock(state.mutex);
  if (!state.windows.empty() && state.posix == cwd) return state.windows;
  return toWindowsPath(cwd);
}

bool parse(const std::string& path, ParsedPath* out, DWORD* error) {
  auto refuse = [&](DWORD code) {
    if (error) *error = code;
    return false;
  };
  if (path.empty()) return refuse(ERROR_PATH_NOT_FOUND);
  // UNC paths (and the \\?\ forms) and drive-less absolute paths name nothing here.
  if (isSeparator(path[0])) return refuse(ERROR_PATH_NOT_FOUND);
  bool hasDrive = path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':';
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x20 || std::strchr("<>\"|?*", c)) return refuse(ERROR_INVALID_NAME);
    if (c == ':' && !(hasDrive && i == 1)) return refuse(ERROR_INVALID_NAME);
  }
  std::string rest = path;
  if (hasDrive) {
    out->drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    rest = path.substr(2);
    out->parts.clear();
    if (rest.empty() || !isSeparator(rest[0])) {
      // Drive-relative: against the current directory when it is on that drive.
      std::string cwd = currentWindowsDirectory();
      if (cwd.size() >= 2 && std::toupper(static_cast<unsigned char>(cwd[0])) == out->drive)
        appendComponents(cwd.substr(2), &out->parts);
    }
  } else {
    std::string cwd = currentWindowsDirectory();
    out->drive = cwd.empty() ? 'Z' : cwd[0];
    out->parts.clear();
    appendComponents(cwd.size() > 2 ? cwd.substr(2) : std::string(), &out->parts);
  }
  appendComponents(rest, &out->parts);
  // As Windows does, trailing blanks and dots of the last name are dropped ("x.zip " is "x.zip").
  size_t lastStart = rest.find_last_of("\\/");
  std::string lastText = lastStart == std::string::npos ? rest : rest.substr(lastStart + 1);
  if (!lastText.empty() && lastText != "." && lastText != ".." && !out->parts.empty()) {
    std::string& last = out->parts.back();
    size_t keep = last.find_last_not_of(" .");
    if (keep == std::string::npos)
      out->parts.pop_back();
    else
      last.resize(keep + 1);
  }
  return true;
}

// The entry of `folder` whose name equals `name` ignoring case; empty when there is none.
// Several matches: the one that sorts first, so the answer does not depend on the directory order.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return {};
  std::string wanted = foldCase(name);
  std::string best;
  while (dirent* entry = readdir(dir)) {
    // Folding keeps a name's length in bytes: a name of another length cannot match, and a
    // large folder (a shared temporary folder) is passed over without folding every name.
    if (std::strlen(entry->d_name) != name.size()) continue;
    std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (foldCase(candidate) == wanted && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(dir);
  return best;
}

}  // namespace

bool fullWindowsPath(const std::string& windowsPath, std::string* full, DWORD* error) {
  ParsedPath parsed;
  if (!parse(windowsPath, &parsed, error)) return false;
  std::string text = std::string(1, parsed.drive) + ":";
  for (const auto& p : parsed.parts) text += "\\" + p;
  if (parsed.parts.empty()) text += "\\";
  *full = text;
  return true;
}

bool toPosixPath(const std::string& windowsPath, std::string* posix, DWORD* error) {
  ParsedPath parsed;
  if (!parse(windowsPath, &parsed, error)) return false;
  std::string current;
  if (!driveRoot(parsed.drive, &current)) {
    if (error) *error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  bool walking = true;  // while every folder so far exists, names are looked up
  for (const auto& part : parsed.parts) {
    std::string candidate = current + "/" + part;
    if (walking) {
      struct stat st;
      if (lstat(candidate.c_str(), &st) != 0) {
        std::string found = findIgnoringCase(current, part);
        if (found.empty()) {
          walking = false;
        } else {
          candidate = current + "/" + found;
        }
      }
    }
    current = candidate;
  }
  *posix = current.empty() ? "/" : current;
  return true;
}

std::string toWindowsPath(const std::string& posixPath) {
  std::string absolute = !posixPath.empty() && posixPath[0] == '/'
                             ? posixPath
                             : posixWorkingDirectory() + "/" + posixPath;
  std::vector<std::string> parts;
  appendComponents(absolute, &parts);
  std::string normal;
  for (const auto& p : parts) normal += "/" + p;
  // The deepest mapped drive folder that holds the path names its drive.
  char drive = 'Z';
  size_t rootLength = 0;
  for (char d = 'A'; d < 'Z'; ++d) {
    std::string root;
    if (!driveRoot(d, &root) || root.empty()) continue;
    bool inside =
        normal == root || (normal.size() > root.size() &&
                           normal.compare(0, root.size(), root) == 0 && normal[root.size()] == '/');
    if (inside && root.size() > rootLength) {
      drive = d;
      rootLength = root.size();
    }
  }
  std::string rest = normal.substr(rootLength);
  std::replace(rest.begin(), rest.end(), '/', '\\');
  if (rest.empty()) rest.push_back('\\');
  std::string out;
  out.push_back(drive);
  out.push_back(':');
  return out + rest;
}

}  // namespace vexwin

using namespace vexwin;

extern "C" {

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  std::string cwd = currentWindowsDirectory();
  if (!lpBuffer || nBufferLength <= cwd.size()) return static_cast<DWORD>(cwd.size() + 1);
  std::memcpy(lpBuffer, cwd.c_str(), cwd.size() + 1);
  return static_cast<DWORD>(cwd.size());
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
  if (!lpPathName) return fail(ERROR_INVALID_PARAMETER, FALSE);
  std::string posix, full;
  DWORD error = 0;
  if (!toPosixPath(lpPathName, &posix, &error) || !fullWindowsPath(lpPathName, &full, &error))
    return fail(error, FALSE);
  struct stat st;
  if (stat(posix.c_str(), &st) != 0) return fail(errorFromErrno(errno), FALSE);
  if (!S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY, FALSE);
  if (chdir(posix.c_str()) != 0) return fail(errorFromErrno(errno), FALSE);
  auto& state = currentDirectory();
  std::lock_guard lock(state.mutex);
  state.windows = full;
  state.posix = posixWorkingDirectory();
  return TRUE;
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  if (!lpFileName) return fail(ERROR_INVALID_PARAMETER, 0u);
  std::string full;
  DWORD error = 0;
  if (!fullWindowsPath(lpFileName, &full, &error)) return fail(error, 0u);
  std::string name = lpFileName;
  bool trailing = !name.empty() && isSeparator(name.back()) && full.back() != '\\';
  if (trailing) full += "\\";
  if (!lpBuffer || nBufferLength <= full.size()) return static_cast<DWORD>(full.size() + 1);
  std::memcpy(lpBuffer, full.c_str(), full.size() + 1);
  if (lpFilePart) {
    size_t slash = full.rfind('\\');
    *lpFilePart = slash + 1 < full.size() ? lpBuffer + slash + 1 : nullptr;
  }
  return static_cast<DWORD>(full.size());
}

}  // extern "C"
