// Placeholder bodies for calls not yet implemented: each fails without doing anything.
#include <windows.h>

extern "C" {
// Argument count and vector under the names the Microsoft C runtime uses. They stay at zero and
// null, so code that walks __argv must check __argc first.
int __argc = 0;
char** __argv = nullptr;
// Returns 0 whatever happened before, since SetLastError below stores nothing for it to report.
DWORD GetLastError(void) { return {}; }
void SetLastError(DWORD dwErrCode) { }
// Returns 0 for every path: an attribute word with no bit set.
DWORD GetFileAttributesA(LPCSTR lpFileName) { return {}; }
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) { return {}; }
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) { return {}; }
BOOL RemoveDirectoryA(LPCSTR lpPathName) { return {}; }
BOOL DeleteFileA(LPCSTR lpFileName) { return {}; }
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) { return {}; }
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) { return {}; }
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) { return {}; }
// Writes neither lpBuffer nor *lpFilePart, so a caller that reads the buffer after this call sees
// whatever it held before.
DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) { return {}; }
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) { return {}; }
BOOL SetCurrentDirectoryA(LPCSTR lpPathName) { return {}; }
// Returns 0 and leaves lpBuffer as it was.
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) { return {}; }
UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) { return {}; }
// Returns a null handle and opens nothing; no file is created whatever dwCreationDisposition asks.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) { return {}; }
// Returns FALSE and writes neither the buffer nor *lpNumberOfBytesRead.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead, void* lpOverlapped) { return {}; }
// Returns FALSE without writing *lpNumberOfBytesWritten; no byte reaches the handle.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten, void* lpOverlapped) { return {}; }
BOOL FlushFileBuffers(HANDLE hFile) { return {}; }
// Returns 0 as the low size word and leaves *lpFileSizeHigh unwritten.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) { return {}; }
// Returns 0 and moves no position; *lpDistanceToMoveHigh keeps the value the caller put there.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) { return {}; }
// Returns a null search handle and fills no field of lpFindFileData.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) { return {}; }
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) { return {}; }
BOOL FindClose(HANDLE hFindFile) { return {}; }
BOOL CloseHandle(HANDLE hObject) { return {}; }
HANDLE GetStdHandle(DWORD nStdHandle) { return {}; }
// Returns 0 for every name and leaves lpBuffer unwritten; SetEnvironmentVariableA below keeps no
// value to read back.
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) { return {}; }
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue) { return {}; }
DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize) { return {}; }
HMODULE GetModuleHandleA(LPCSTR lpModuleName) { return {}; }
// Returns 0 and writes no module path into lpFilename.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) { return {}; }
HMODULE LoadLibraryA(LPCSTR lpLibFileName) { return {}; }
HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) { return {}; }
BOOL FreeLibrary(HMODULE hLibModule) { return {}; }
// Returns a null function pointer for any module and name.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) { return {}; }
// Both string loaders return 0 and write nothing into lpBuffer, not even a terminator.
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) { return {}; }
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) { return {}; }
// Returns a null pointer rather than a command line.
LPSTR GetCommandLineA(void) { return {}; }
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo) { return {}; }
// Returns FALSE and starts no process. *lpProcessInformation is not written, so its handles must
// not be waited on or closed.
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) { return {}; }
// Returns 0 at once, whatever the timeout.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) { return {}; }
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) { return {}; }
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) { return {}; }
DWORD GetCurrentProcessId(void) { return {}; }
// Returns at once; no time passes, and GetTickCount below stays at 0.
void Sleep(DWORD dwMilliseconds) { }
DWORD GetTickCount(void) { return {}; }
// Each registry call in this block returns 0 and writes no key into *phkResult, no data into
// lpData and no size into *lpcbData.
LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition) { return {}; }
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) { return {}; }
LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) { return {}; }
LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData) { return {}; }
LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) { return {}; }
LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) { return {}; }
LSTATUS RegCloseKey(HKEY hKey) { return {}; }
// Returns 0 and writes nothing to lpWideCharStr, whatever the code page.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar) { return {}; }
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) { return {}; }
LCID GetThreadLocale(void) { return {}; }
BOOL SetThreadLocale(LCID Locale) { return {}; }
// Returns 0, which matches no button ID, and shows nothing.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) { return {}; }
// Returns 0 and calls no window procedure.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) { return {}; }
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) { return {}; }
BOOL ShowWindow(HWND hWnd, int nCmdShow) { return {}; }
BOOL UpdateWindow(HWND hWnd) { return {}; }
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) { return {}; }
BOOL DestroyWindow(HWND hWnd) { return {}; }
BOOL IsWindow(HWND hWnd) { return {}; }
BOOL IsWindowVisible(HWND hWnd) { return {}; }
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) { return {}; }
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) { return {}; }
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) { return {}; }
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) { return {}; }
// Returns 0 for every index, the screen size included.
int GetSystemMetrics(int nIndex) { return {}; }
int ShowCursor(BOOL bShow) { return {}; }
HCURSOR SetCursor(HCURSOR hCursor) { return {}; }
HCURSOR LoadCursorFromFileA(LPCSTR lpFileName) { return {}; }
HMENU GetMenu(HWND hWnd) { return {}; }
HMENU GetSubMenu(HMENU hMenu, int nPos) { return {}; }
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) { return {}; }
void DragAcceptFiles(HWND hWnd, BOOL fAccept) { }
// Returns 0 even for the count query with iFile 0xFFFFFFFF, and copies no name.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) { return {}; }
void DragFinish(HDROP hDrop) { }
HDC GetDC(HWND hWnd) { return {}; }
int ReleaseDC(HWND hWnd, HDC hDC) { return {}; }
HDC CreateCompatibleDC(HDC hdc) { return {}; }
BOOL DeleteDC(HDC hdc) { return {}; }
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) { return {}; }
BOOL DeleteObject(HGDIOBJ ho) { return {}; }
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) { return {}; }
// Returns 0, the value of NERR_Success, without writing *bufptr, *entriesread or *totalentries.
NET_API_STATUS NetShareEnum(LMSTR servername, DWORD level, LPBYTE* bufptr, DWORD prefmaxlen, LPDWORD entriesread, LPDWORD totalentries, LPDWORD resume_handle) { return {}; }
NET_API_STATUS NetApiBufferFree(LPVOID Buffer) { return {}; }
// Writes nothing into drive, dir, fname or ext, so those buffers keep their old contents.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) { }
// Returns 0 while leaving every output buffer as it was.
errno_t _splitpath_s(const char* path, char* drive, size_t driveNumberOfElements, char* dir, size_t dirNumberOfElements, char* fname, size_t nameNumberOfElements, char* ext, size_t extNumberOfElements) { return {}; }
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext) { }
errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveNumberOfElements, wchar_t* dir, size_t dirNumberOfElements, wchar_t* fname, size_t nameNumberOfElements, wchar_t* ext, size_t extNumberOfElements) { return {}; }
// Leaves path unwritten and unterminated.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) { }
errno_t _makepath_s(char* path, size_t sizeInCharacters, const char* drive, const char* dir, const char* fname, const char* ext) { return {}; }
// Returns 0 for every pair, the result equal strings give, whatever their case or length.
int _stricmp(const char* a, const char* b) { return {}; }
int _strnicmp(const char* a, const char* b, size_t count) { return {}; }
int _wcsicmp(const wchar_t* a, const wchar_t* b) { return {}; }
// Returns a null pointer and allocates no copy.
char* _strdup(const char* text) { return {}; }
// Returns 0 and leaves dest as it was, with no terminator written.
errno_t strcpy_s(char* dest, size_t destSize, const char* src) { return {}; }
errno_t strcat_s(char* dest, size_t destSize, const char* src) { return {}; }
errno_t strncpy_s(char* dest, size_t destSize, const char* src, size_t count) { return {}; }
// Returns 0 without writing *pFile, so the caller's FILE pointer stays whatever it was before.
errno_t fopen_s(FILE** pFile, const char* filename, const char* mode) { return {}; }
FILE* _wfopen(const wchar_t* filename, const wchar_t* mode) { return {}; }
int _unlink(const char* filename) { return {}; }
// Returns 0 for every path and mode.
int _access(const char* path, int mode) { return {}; }
}
