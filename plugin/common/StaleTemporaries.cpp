// Sweeping temporary files that a killed or aborted run left: by folder, name and age.
#include "StaleTemporaries.h"

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "Paths.h"

namespace {

// Seconds since 1970 of a file time (100 ns steps since 1601).
long long secondsOf(const FILETIME& time) {
  // The two 32-bit halves form one count of 100 ns ticks since 1601.
  std::uint64_t ticks = (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // Dividing by ten million gives whole seconds since 1601, and 11644473600 is the span from 1601
  // to 1970 in seconds. A tick count of 116444736000000000 therefore becomes 0.
  return static_cast<long long>(ticks / 10000000ull) - 11644473600ll;
}

bool isStale(const WIN32_FIND_DATAA& found) {
  // The age is now minus the last write. A write time in the future gives a negative age, so such
  // a file is never stale.
  return std::time(nullptr) - secondsOf(found.ftLastWriteTime) > kStaleTemporarySeconds;
}

bool isViewerFileName(const std::string& name) {
  return endsWithNoCase(name.c_str(), ".vprt") || endsWithNoCase(name.c_str(), ".vasm") ||
         endsWithNoCase(name.c_str(), ".vdrw");
}

bool allOf(const std::string& text, size_t from, size_t to, int (*test)(int)) {
  // An empty range or one past the end fails, so at least one character must pass `test`.
  if (from >= to || to > text.size()) return false;
  for (size_t i = from; i < to; ++i)
    if (!test(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// The prefix + 1 to 4 hex digits + ".tmp", as RunFolder's names come from GetTempFileNameA.
bool isRunFolderName(const std::string& name) {
  // The name is "vxd" (3) plus 1 to 4 hex digits plus ".tmp" (4), so 8 to 11 characters.
  // "vxd1A2F.tmp" has 11.
  if (name.size() < 8 || name.size() > 11 || name.compare(0, 3, kRunFolderPrefix) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0)
    return false;
  return allOf(name, 3, name.size() - 4, &isxdigit);
}

// "sheet<N>.dxf" or "sheet<N>.dxf.part".
bool isSheetExportName(const std::string& name) {
  std::string stem = name;
  // Dropping ".part" lets a partial export and a finished one pass the same test.
  if (endsWithNoCase(stem.c_str(), ".part")) stem.resize(stem.size() - 5);
  // The shortest stem is "sheet" plus one digit plus ".dxf", 10 characters. "sheet" is matched
  // case-sensitively, the extension in any case.
  if (stem.size() < 10 || stem.compare(0, 5, "sheet") != 0 || !endsWithNoCase(stem.c_str(), ".dxf"))
    return false;
  return allOf(stem, 5, stem.size() - 4, &isdigit);
}

// The entries of a folder (with its trailing '\') but "." and ".."; false when it cannot be
// listed.
bool listFolder(const ProEString& folder, std::vector<WIN32_FIND_DATAA>* entries) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").GetString(), &found);
  // ERROR_FILE_NOT_FOUND counts as a listing with no entries. Any other failure, such as a missing
  // folder, is false.
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") entries->push_back(found);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}

}  // namespace

void sweepStaleConverterInputs(const ProEString& folder) {
  std::vector<WIN32_FIND_DATAA> entries;
  // This folder comes without its trailing '\', so one is added here.
  if (!listFolder(folder + "\\", &entries)) return;
  for (const WIN32_FIND_DATAA& entry : entries) {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !isViewerFileName(entry.cFileName) ||
        !isStale(entry))
      continue;
    DeleteFileA((folder + "\\" + entry.cFileName).GetString());
  }
}

void sweepStaleRunFolders(const ProEString& folder) {
  std::vector<WIN32_FIND_DATAA> entries;
  if (!listFolder(folder, &entries)) return;
  for (const WIN32_FIND_DATAA& entry : entries) {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !isRunFolderName(entry.cFileName) ||
        !isStale(entry))
      continue;
    ProEString runFolder = folder + entry.cFileName + "\\";
    std::vector<WIN32_FIND_DATAA> files;
    if (!listFolder(runFolder, &files)) continue;
    // A run folder goes only when every entry is an old sheet export. One subfolder, other file or
    // fresh export keeps it whole. An empty one passes.
    bool ours = true;
    for (const WIN32_FIND_DATAA& file : files)
      ours = ours && !(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
             isSheetExportName(file.cFileName) && isStale(file);
    if (!ours) continue;
    for (const WIN32_FIND_DATAA& file : files)
      DeleteFileA((runFolder + file.cFileName).GetString());
    // The path has no trailing '\'. This fails if some delete above failed and files remain.
    RemoveDirectoryA((folder + entry.cFileName).GetString());
  }
}
