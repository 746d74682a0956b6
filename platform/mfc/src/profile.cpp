// The application's profile in the registry (HKEY_CURRENT_USER\Software\<key>\<application>)
// and the recent-file list kept in it.
#include <afxadv.h>
#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The profile key of a section, or empty when SetRegistryKey named none.
std::string sectionKey(const CWinApp& app, LPCSTR section) {
  // With either name missing there is no key, so reads fall back to their defaults and writes
  // fail. For example, key "Vendor", app "Draw" and section "Settings" give
  // Software\Vendor\Draw\Settings.
  if (!app.m_pszRegistryKey || !app.m_pszProfileName) return {};
  return std::string("Software\\") + app.m_pszRegistryKey + "\\" + app.m_pszProfileName + "\\" +
         section;
}

HKEY openSection(const CWinApp& app, LPCSTR section, bool create) {
  std::string key = sectionKey(app, section);
  if (key.empty()) return nullptr;
  HKEY handle = nullptr;
  // Writing creates the section key with full access if it is absent. Reading only opens an
  // existing key read-only, so a missing section gives null and the caller uses its default.
  LSTATUS status =
      create ? RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                               nullptr, &handle, nullptr)
             : RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle);
  return status == ERROR_SUCCESS ? handle : nullptr;
}

}  // namespace

// Frees the earlier strdup copies before replacing both names. The profile name is copied from the
// app name as it is now, and a null key becomes an empty name.
void CWinApp::SetRegistryKey(LPCSTR key) {
  std::free(const_cast<char*>(m_pszRegistryKey));
  std::free(const_cast<char*>(m_pszProfileName));
  m_pszRegistryKey = strdup(key ? key : "");
  m_pszProfileName = strdup(m_pszAppName ? m_pszAppName : "");
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  HKEY key = openSection(*this, section, false);
  if (!key) return UINT(defaultValue);
  // A value of another type, or one too big for four bytes, fails the status or type test and
  // gives the default.
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  LSTATUS status =
      RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_DWORD ? UINT(value) : UINT(defaultValue);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  CString fallback(defaultValue);
  HKEY key = openSection(*this, section, false);
  if (!key) return fallback;
  // The first query only asks for the size. The buffer gets one extra zero byte, so a stored
  // string with no terminator still ends inside it.
  DWORD size = 0;
  DWORD type = 0;
  // Any failure, including a value of another type than REG_SZ, leaves the default text.
  CString text = fallback;
  if (RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::string buffer(size + 1, '\0');
    if (RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &size) == ERROR_SUCCESS)
      text = buffer.c_str();
  }
  RegCloseKey(key);
  return text;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  HKEY key = openSection(*this, section, true);
  if (!key) return FALSE;
  // A negative value is stored as its DWORD bit pattern, e.g. -1 as 0xFFFFFFFF, and GetProfileInt
  // returns it as a UINT.
  DWORD data = DWORD(value);
  LSTATUS status =
      RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  HKEY key = openSection(*this, section, true);
  if (!key) return FALSE;
  // A null value deletes the entry instead of writing it. The stored length counts the terminating
  // zero.
  LSTATUS status = value ? RegSetValueExA(key, entry, 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(value),
                                          DWORD(std::strlen(value) + 1))
                         : RegDeleteValueA(key, entry);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles) {
  // Any earlier list is dropped without being written back. With zero files there is no list, so
  // AddToRecentFileList and OnOpenRecentFile then do nothing.
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (maxFiles == 0) return;
  // The start offset is 0, so the entries are named File1, File2 and so on in the "Recent File
  // List" section.
  m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", int(maxFiles));
  m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(LPCSTR path) {
  if (m_pRecentFileList && path) m_pRecentFileList->Add(path);
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
  if (!m_pRecentFileList) return FALSE;
  // Command ids from ID_FILE_MRU_FILE1 upward map to slots from 0. An id outside the list reads an
  // empty slot, so the call returns FALSE.
  int index = int(id) - ID_FILE_MRU_FILE1;
  CString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return FALSE;
  // An entry that fails to open is dropped from the list, but the command still counts as handled.
  if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
  return TRUE;
}

int CWinApp::ExitInstance() {
  // The list is written back at exit, and empty slots delete their registry entries.
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  return 0;
}

// ---- CRecentFileList

CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int)
    : entries_(size_t(size > 0 ? size : 0)),
      section_(section),
      entryFormat_(entryFormat),
      size_(size > 0 ? size : 0),
      start_(start) {}

// An index out of range gets a shared empty string. It is emptied on each such call, so anything
// written through it does not carry over to later reads.
CString& CRecentFileList::operator[](int index) {
  static CString none;
  if (index < 0 || index >= size_) {
    none.Empty();
    return none;
  }
  return entries_[size_t(index)];
}

// Moves the path to the front, matching existing entries without regard to case. If it is found at
// slot i, slots 0..i-1 shift down one. If it is not found, the shift drops the last slot. Adding
// "B" to [a,b,c] gives [B,a,c]; adding "d" gives [d,a,b].
void CRecentFileList::Add(LPCSTR path) {
  if (!path || !*path || size_ == 0) return;
  int found = size_ - 1;
  for (int i = 0; i < size_; ++i) {
    if (entries_[size_t(i)].CompareNoCase(path) == 0) {
      found = i;
      break;
    }
  }
  for (int i = found; i > 0; --i) entries_[size_t(i)] = entries_[size_t(i - 1)];
  entries_[0] = path;
}

// Shifts the later entries up to close the gap and empties the last slot: removing 0 from [a,b,c]
// gives [b,c,""].
void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= size_) return;
  for (int i = index; i + 1 < size_; ++i) entries_[size_t(i)] = entries_[size_t(i + 1)];
  entries_[size_t(size_ - 1)].Empty();
}

CString CRecentFileList::entryName(int index) const {
  char entry[32];
  // The number is 1-based and offset by start_, so "File%d" with start 0 names index 0 File1.
  std::snprintf(entry, sizeof entry, entryFormat_, int(index + 1 + int(start_)));
  return CString(entry);
}

// Reads each slot through the application's profile, so a slot whose entry is missing becomes
// empty.
void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (int i = 0; i < size_; ++i)
    entries_[size_t(i)] = app->GetProfileString(section_, entryName(i), "");
}

// Only slots 0..size_-1 are written. Entries from an earlier, longer list beyond size_ stay in the
// registry.
void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (int i = 0; i < size_; ++i) {
    const CString& path = entries_[size_t(i)];
    app->WriteProfileString(section_, entryName(i), path.IsEmpty() ? nullptr : path.GetString());
  }
}
