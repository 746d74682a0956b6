// Paths, files and temporary files: the host's working directory, existence and writability
// probes, unique temporary names, and the predicates on Windows-form path texts.
#include "Paths.h"

#include <ProDirectory.h>
#include <windows.h>

#include "CleanupStep.h"
#include "RunTemporaries.h"

namespace {

bool isAsciiLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Creates `path` only if nothing is there yet, closes it and deletes it again. An existing file
// is never opened, truncated or deleted.
bool probeCreate(const ProEString& path) {
  if (path.IsEmpty()) return false;
  HANDLE file = CreateFileA(path.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  removeTemporaryFile(path.GetString());
  return true;
}

}  // namespace

ProEString getCurrentDir() {
  ProPath path = {};
  if (ProDirectoryCurrentGet(path) != PRO_TK_NO_ERROR) return ProEString();
  path[PRO_PATH_SIZE - 1] = L'\0';
  return ProEString(path);
}

bool fileExists(const ProEString& path) {
  return GetFileAttributesA(path.GetString()) != INVALID_FILE_ATTRIBUTES;
}

bool canCreateFile(const ProEString& path) {
  if (fileExists(path)) return true;
  if (probeCreate(path)) return true;
  // Something appeared between the two looks: it exists now.
  return GetLastError() == ERROR_FILE_EXISTS && fileExists(path);
}

ProEString getTempFileNameIn(const ProEString& prefix, const ProEString& folder) {
  char name[MAX_PATH] = {};
  if (GetTempFileNameA(folder.GetString(), prefix.GetString(), 0, name) == 0) {
    return ProEString();
  }
  removeTemporaryFile(name);
  return ProEString(name);
}

bool isFolderWritable(const ProEString& folder) {
  return probeCreate(getTempFileNameIn("cvf", folder));
}

ProEString getTempFile(const ProEString& extension, ProEString& tempFolder) {
  char folder[1024 + 1] = {};
  if (GetTempPathA(1024, folder) > 1024) folder[0] = '\0';
  tempFolder = folder;

  char name[MAX_PATH] = {};
  // Without a name there is nothing to add an extension to (".dxf" alone would be a name in
  // whatever the current folder is).
  if (GetTempFileNameA(folder, extension.GetString(), 0, name) == 0) return ProEString();
  // A placeholder that stays is the run's to remove at its end.
  if (!removeTemporaryFile(name)) noteRunTemporary(name);
  ProEString result(name);
  if (!extension.IsEmpty()) {
    if (extension[0] != '.') result += '.';
    result += extension;
  }
  noteRunTemporary(result);
  return result;
}

void deleteFilesIn(const ProEString& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").GetString(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      removeTemporaryFile((folder + found.cFileName).GetString());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

ProEString getFolderPath(const ProEString& path) {
  int last = path.ReverseFind('\\');
  return last < 0 ? ProEString() : ProEString(path.Left(last));
}

PathParts splitPath(const ProEString& path) {
  ProEString text = path;
  text.Replace('/', '\\');
  int cut = text.ReverseFind('\\');
  if (cut < 0) return {ProEString(), text, false};
  return {ProEString(text.Left(cut)), ProEString(text.Mid(cut + 1)), true};
}

bool endsWithNoCase(const ProEString& text, const ProEString& tail) {
  int n = tail.GetLength();
  return text.GetLength() >= n && (n == 0 || text.Right(n).CompareNoCase(tail.GetString()) == 0);
}

bool isUNCPath(const ProEString& path, bool prefixOnly) {
  if (path.Left(2) != "\\\\") return false;
  if (prefixOnly) return true;
  int serverEnd = path.Find('\\', 2);
  if (serverEnd <= 2) return false;  // no server name
  int shareEnd = path.Find('\\', serverEnd + 1);
  return shareEnd > serverEnd + 1;  // a share name of at least one character
}

bool isDrivePath(const ProEString& path, bool colonOnly) {
  if (!isAsciiLetter(path.GetAt(0))) return false;
  if (path.Find(':') != 1) return false;
  return colonOnly || path.Find('\\') == 2;
}

bool isFullPath(const ProEString& path) {
  if (isAsciiLetter(path.GetAt(0)) && path.Find(':') == 1 && path.Find('\\') == 2) return true;
  return isUNCPath(path, false);
}

bool isFileNameOnly(const ProEString& text) {
  return text.Find('\\') < 0 && text.Find(':') < 0;
}

int checkDriveLetter(const ProEString& text) {
  return isAsciiLetter(text.GetAt(0)) ? 0 : -1;
}

std::vector<ProEString> getNetworkShares(const ProEString& server) {
  ProEString name("\\\\");
  name += server;
  std::wstring wideName = name.getWideString();
  std::vector<ProEString> shares;
  DWORD resume = 0;
  NET_API_STATUS status;
  do {
    LPBYTE buffer = nullptr;
    DWORD read = 0;
    DWORD total = 0;
    status =
        NetShareEnum(wideName.data(), 1, &buffer, MAX_PREFERRED_LENGTH, &read, &total, &resume);
    if ((status == NERR_Success || status == ERROR_MORE_DATA) && buffer != nullptr) {
      const auto* info = reinterpret_cast<const SHARE_INFO_1*>(buffer);
      for (DWORD i = 0; i < read; ++i) shares.emplace_back(info[i].shi1_netname);
    }
    if (buffer != nullptr) NetApiBufferFree(buffer);
  } while (status == ERROR_MORE_DATA);
  return shares;
}
