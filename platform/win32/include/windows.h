// The Windows API and C-runtime extras as this system calls them, implemented on Linux by the
// win32 stand-in (libvexwin32). Narrow text is UTF-8 (the "ANSI code page"), wide text is
// 32-bit wchar_t. Paths are Windows paths; see platform/win32/README.md for how they map.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <wchar.h>

// ---- Basic types ---------------------------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Fixed 32-bit types instead of long, which is 64 bits on Linux. Records built from DWORD and LONG
// keep their Windows field sizes, and a DWORD wraps after 0xFFFFFFFF.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef wchar_t WCHAR;
typedef float FLOAT;
typedef void VOID;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
// The pointer-sized types follow intptr_t, so WPARAM, LPARAM and LRESULT can carry a pointer on
// 64-bit builds while DWORD stays 32 bits.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
// HRESULT and LSTATUS are signed 32-bit, so a status with the top bit set, such as 0x80020009, is
// negative; SUCCEEDED and FAILED test exactly that sign.
typedef LONG HRESULT;
typedef LONG LSTATUS;
typedef DWORD LCID;
typedef WORD LANGID;
typedef DWORD COLORREF;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
// BOOLEAN is one byte while BOOL is an int, so the two cannot stand for each other in records or
// through pointers.
typedef BYTE BOOLEAN;

typedef char* LPSTR;
typedef const char* LPCSTR;
// Wide text points at four-byte units, so a buffer's byte size is four times its character count,
// unlike the two-byte units of Windows itself.
typedef wchar_t* LPWSTR;
typedef const wchar_t* LPCWSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef DWORD* LPDWORD;
typedef BOOL* LPBOOL;
typedef LONG* PLONG;
typedef DWORD* PDWORD;
typedef BYTE* PBYTE;
typedef char* PSTR;
typedef const char* PCSTR;
typedef wchar_t* PWSTR;
typedef const wchar_t* PCWSTR;

// Handles. Kinds that Windows keeps apart by type stay apart here.
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// Each handle kind becomes a pointer to its own struct, so an HKEY passed where an HWND is wanted
// does not compile. The unused member only gives the struct a body; comparing with nullptr and
// converting to void* still work.
#define VEXWIN_DECLARE_HANDLE(name) \
  struct name##__ {                 \
    int unused;                     \
  };                                \
  typedef struct name##__* name
VEXWIN_DECLARE_HANDLE(HWND);
VEXWIN_DECLARE_HANDLE(HINSTANCE);
VEXWIN_DECLARE_HANDLE(HKEY);
VEXWIN_DECLARE_HANDLE(HDC);
VEXWIN_DECLARE_HANDLE(HBITMAP);
VEXWIN_DECLARE_HANDLE(HBRUSH);
VEXWIN_DECLARE_HANDLE(HFONT);
VEXWIN_DECLARE_HANDLE(HPEN);
VEXWIN_DECLARE_HANDLE(HRGN);
VEXWIN_DECLARE_HANDLE(HICON);
VEXWIN_DECLARE_HANDLE(HMENU);
VEXWIN_DECLARE_HANDLE(HDROP);
VEXWIN_DECLARE_HANDLE(HACCEL);
VEXWIN_DECLARE_HANDLE(HPALETTE);
// HMODULE is HINSTANCE and HCURSOR is HICON, so either name fits wherever the other is declared.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
// These are plain void*, so every handle pointer converts to HGDIOBJ implicitly, as SelectObject
// and DeleteObject need for HBITMAP, HBRUSH and the rest, but not back without a cast.
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef void* HLOCAL;
typedef HKEY* PHKEY;
// FARPROC has no parameters; a GetProcAddress result must be cast to the real function type before
// it is called.
typedef intptr_t (*FARPROC)(void);
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#define WINAPI
#define APIENTRY
#define CALLBACK
#define WINAPIV
// The calling-convention words above expand to nothing, so declarations written with them compile
// unchanged; CONST is plain const.
#define CONST const

#ifndef FALSE
// Guarded so that a FALSE or TRUE already defined by another header keeps its definition.
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

// WIN32_FIND_DATAA.cFileName has this many bytes, so a name there has at most 259 bytes before its
// terminator.
#define MAX_PATH 260
// INFINITE has all 32 bits set; a wait given it has no limit.
#define INFINITE 0xFFFFFFFFu
// -1 widened through LONG_PTR to a pointer with all bits set (0xFFFFFFFFFFFFFFFF on 64-bit
// builds), not null, so a test against nullptr does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// These mask parts of a value: for 0x12345678, LOWORD gives 0x5678, HIWORD 0x1234 and LOBYTE 0x78.
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// The first argument is the low half: MAKEWORD(0x34, 0x12) = 0x1234 and MAKELONG(0x5678, 0x1234) =
// 0x12345678.
#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | ((WORD)((BYTE)(b))) << 8))
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | ((DWORD)((WORD)(b))) << 16))
// Red goes in the low byte: RGB(0x12, 0x34, 0x56) = 0x00563412, and GetRValue, GetGValue and
// GetBValue take the three bytes back out.
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// Turns an id into a pointer value below 0x10000 so that it can travel where a name is expected.
// Ids above 0xFFFF are cut to 16 bits.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// A LANGID keeps the primary language in its low 10 bits and the sublanguage above them:
// MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT) = (1 << 10) | 0x09 = 0x0409, whose PRIMARYLANGID is
// 0x09 and SUBLANGID is 1.
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
// Keeps the low 16 bits of a locale id.
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))

// ---- Records ---------------------------------------------------------------------------------
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;  // where a byte range starts (LockFileEx, UnlockFileEx)
  // Together with Offset it forms the 64-bit start of the range, (OffsetHigh << 32) | Offset.
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// A 64-bit count split into 32-bit halves, low half first; the whole value is (dwHighDateTime <<
// 32) | dwLowDateTime.
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  // The size is (nFileSizeHigh << 32) | nFileSizeLow, so sizes of 4 GiB and more need both halves.
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

// RECT stores two corners, not a size: the width is right - left and the height bottom - top.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

// showCmd holds one of the SW_ values and flags takes the WPF_ bits; vexwin::windowState reports
// what SetWindowPlacement left.
typedef struct tagWINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

// The process start-up record. `cb` may be this record's size or 68, the size the 32-bit
// layout has; both are accepted.
typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// The shell's execute record. `cbSize` may be this record's size or 60, the size the 32-bit
// layout has; both are accepted.
typedef struct _SHELLEXECUTEINFOA {
  DWORD cbSize;
  // An OR of the SEE_MASK_ values.
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;  // union with hMonitor on Windows
  HANDLE hProcess;
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;

// Network shares (level 1). There are none here.
typedef LPWSTR LMSTR;
typedef LPCWSTR LMCSTR;
typedef DWORD NET_API_STATUS;
typedef struct _SHARE_INFO_1 {
  // The share names and remarks are wide text, four bytes per unit.
  LMSTR shi1_netname;
  DWORD shi1_type;
  LMSTR shi1_remark;
} SHARE_INFO_1, *PSHARE_INFO_1, *LPSHARE_INFO_1;

// ---- Error codes (GetLastError, registry and network results) --------------------------------
#define ERROR_SUCCESS 0L
// ERROR_SUCCESS and NO_ERROR are both 0. The L suffix makes these long, and a LONG or DWORD status
// compared with one is converted, so a status of 1009 equals ERROR_BADDB.
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_ENVIRONMENT 10L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_BAD_NETPATH 53L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ENVVAR_NOT_FOUND 203L
// The list is grouped, not sorted: ERROR_NOT_LOCKED (158) follows 203 and
// ERROR_INVALID_WINDOW_HANDLE (1400) comes before 1113, so look a value up by name.
#define ERROR_NOT_LOCKED 158L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_INVALID_FLAGS 1004L
// The registry fuzz target takes this status from RegCreateKeyExA as a refused store and then
// requires the store file to be unchanged.
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_REGISTRY_IO_FAILED 1016L
#define ERROR_KEY_DELETED 1018L
#define ERROR_NO_ASSOCIATION 1155L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
// NetShareEnum's success value, 0 like ERROR_SUCCESS.
#define NERR_Success 0L

// ---- Files and folders ----------------------------------------------------------------------
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
// These have all 32 bits set, the same as a real low half of 0xFFFFFFFF, so the value alone does
// not prove that a call failed.
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
// Attribute bits are ORed into one DWORD. INVALID_FILE_ATTRIBUTES has every bit set, directory and
// read-only included, so ViewerControl::saveAs compares with it before testing these bits.
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100

// The u suffix keeps these unsigned, since 0x80000000 does not fit an int. They are ORed into
// dwDesiredAccess; the FILE_SHARE_ bits go into dwShareMode.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
// dwCreationDisposition takes exactly one of these values, 1 to 5; they are not bits to combine.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
// These go into dwFlagsAndAttributes beside the FILE_ATTRIBUTE_ bits.
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
// The dwMoveMethod of SetFilePointer: distances count from the start, the current position or the
// end.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
// Bits ORed into the dwFlags of MoveFileExA.
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008
// Bits ORed into the dwFlags of LockFileEx.
#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002

// Small negatives as DWORD: (DWORD)-10 = 0xFFFFFFF6, -11 = 0xFFFFFFF5, -12 = 0xFFFFFFF4.
#define STD_INPUT_HANDLE ((DWORD)-10)
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

// ---- Processes -------------------------------------------------------------------------------
#define WAIT_OBJECT_0 0x00000000L
// Results of WaitForSingleObject: WAIT_OBJECT_0 when the object is signalled, WAIT_TIMEOUT when
// the time runs out and WAIT_FAILED on error.
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
// 259 is also ERROR_NO_MORE_ITEMS. A process that itself exits with 259 reads the same as one
// still running.
#define STILL_ACTIVE 259
// Bits ORed into the dwCreationFlags of CreateProcessA.
#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_NO_WINDOW 0x08000000
#define DETACHED_PROCESS 0x00000008
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define NORMAL_PRIORITY_CLASS 0x00000020
// Bits for STARTUPINFOA.dwFlags.
#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESTDHANDLES 0x00000100

// Bits ORed into fMask; SEE_MASK_FLAG_DDEWAIT is the same bit, 0x100, as SEE_MASK_NOASYNC.
#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_DOENVSUBST 0x00000200
#define SEE_MASK_NOASYNC 0x00000100
#define SEE_MASK_FLAG_DDEWAIT SEE_MASK_NOASYNC
// SE_ERR_FNF, _PNF, _ACCESSDENIED and _OOM share their numbers with ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED and ERROR_NOT_ENOUGH_MEMORY. SE_ERR_NOASSOC (31)
// shares its number with ERROR_GEN_FAILURE, so a code must be read knowing which call gave it.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// ---- Windows, messages and drawing (there is no screen: see README) ---------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// Aliases: SW_NORMAL is SW_SHOWNORMAL, and SW_MAXIMIZE below is SW_SHOWMAXIMIZED.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
// Bits for WINDOWPLACEMENT.flags.
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_SETCURSOR 0x0020
#define WM_COMMAND 0x0111
#define WM_INITMENUPOPUP 0x0117
#define WM_DROPFILES 0x0233
// Message numbers from 0x0400 up are free for a program's own messages, above the system ones
// listed here.
#define WM_USER 0x0400
// Bits ORed into the flags of RedrawWindow; RDW_NOCHILDREN further down belongs with them.
#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_FRAME 0x0400
// The BitBlt raster operation that copies the source unchanged.
#define SRCCOPY ((DWORD)0x00CC0020)
// MF_BYCOMMAND and MF_UNCHECKED are 0, so they are the defaults: without MF_BYPOSITION an item is
// named by its command id, and without MF_CHECKED it is unchecked.
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
// Frames and their child windows (the converter's application frame).
#define WM_MOVE 0x0003
#define WM_ERASEBKGND 0x0014
#define WM_GETMINMAXINFO 0x0024
#define WM_CONTEXTMENU 0x007B
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
// Answers to WM_NCHITTEST.
#define HTTRANSPARENT (-1)
#define HTCLIENT 1
// Style bits ORed together; WS_OVERLAPPED is 0, so a top-level frame's style is whatever other
// bits are ORed in.
#define WS_OVERLAPPED 0x00000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_OVERLAPPEDWINDOW 0x00CF0000L
#define RDW_NOCHILDREN 0x0040
#define MF_STRING 0x00000000L
#define MF_POPUP 0x00000010L
// The wParam of WM_SIZE for a window that is neither minimised nor maximised.
#define SIZE_RESTORED 0
// The fields run cy, cx, y, x, the reverse of the order in which a window's position and size are
// usually given, so fill them by name.
typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, CREATESTRUCT, *LPCREATESTRUCTA, *LPCREATESTRUCT;
typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;
// bmWidthBytes counts the bytes of one row, which can exceed bmWidth times the bytes per pixel.
typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// ---- Message boxes ---------------------------------------------------------------------------
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
// A uType packs three fields: the buttons in the low four bits (MB_TYPEMASK), the icon in the next
// four (MB_ICONMASK) and the default button in bits 8 to 11 (MB_DEFMASK). MB_YESNO |
// MB_ICONQUESTION | MB_DEFBUTTON2 = 0x124, and 0x124 & MB_TYPEMASK = 4.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
// Aliases, so the icon field takes one of four values, 0x10 to 0x40.
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
// MessageBoxA answers with the id of the button chosen.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// ---- Registry --------------------------------------------------------------------------------
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
// The predefined keys are negative LONGs widened to pointer size: (LONG)0x80000001 is -2147483647,
// so on a 64-bit build HKEY_CURRENT_USER is 0xFFFFFFFF80000001.
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
// Access bits ORed into samDesired; the registry fuzz target opens with KEY_QUERY_VALUE |
// KEY_SET_VALUE = 3.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
// KEY_READ is KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY (0x19) with the bit 0x20000.
// KEY_WRITE is KEY_SET_VALUE | KEY_CREATE_SUB_KEY (0x6) with the same bit, and KEY_EXECUTE equals
// KEY_READ.
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
// The two dispositions RegCreateKeyExA can report.
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
// A REG_DWORD value is four bytes, low byte first: the fuzz target writes 0x5eed and reads back ed
// 5e 00 00. REG_DWORD_LITTLE_ENDIAN is the same type number.
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

// ---- Modules ---------------------------------------------------------------------------------
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
// Bits ORed into the dwFlags of LoadLibraryExA.
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040

// ---- Text ------------------------------------------------------------------------------------
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080
// Primary language ids for MAKELANGID. LOCALE_USER_DEFAULT, 0x0400, is MAKELANGID(LANG_NEUTRAL,
// SUBLANG_DEFAULT) = 1 << 10.
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define LANG_FRENCH 0x0c
#define LANG_JAPANESE 0x11
#define SUBLANG_DEFAULT 0x01
#define LOCALE_USER_DEFAULT 0x0400

// ---- Network shares --------------------------------------------------------------------------
#define MAX_PREFERRED_LENGTH ((DWORD)-1)
// MAX_PREFERRED_LENGTH asks NetShareEnum for all entries in one buffer; STYPE_DISKTREE is the
// shi1_type of a disk share.
#define STYPE_DISKTREE 0

// ---- Automation types (the viewer control's dispatch calls) -----------------------------------
typedef struct _GUID {
  // 4 + 2 + 2 + 8 bytes with no padding, 16 in all, and CLSID and IID are the same struct. The
  // control factory compares class ids as these 16 bytes.
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID, CLSID, IID;
typedef GUID* LPGUID;
typedef CLSID* LPCLSID;
#ifdef __cplusplus
// In C++ these are const references and in C const pointers, so the same call passes id in C++ and
// &id in C.
typedef const GUID& REFGUID;
typedef const CLSID& REFCLSID;
typedef const IID& REFIID;
#else
typedef const GUID* REFGUID;
typedef const CLSID* REFCLSID;
typedef const IID* REFIID;
#endif
typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
// A BSTR points at four-byte units here; SysStringLen takes the length from its prefix rather than
// scanning for a zero.
typedef OLECHAR* BSTR;
typedef unsigned short VARTYPE;
typedef LONG DISPID;
typedef short VARIANT_BOOL;
// VARIANT_TRUE is -1, all 16 bits set, not TRUE's 1.
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)
// Tags naming the type a Variant carries; ViewerControl answers text properties with VT_BSTR and
// numbers with VT_I4.
#define VT_EMPTY 0
#define VT_NULL 1
#define VT_I2 2
#define VT_I4 3
#define VT_R4 4
#define VT_R8 5
#define VT_BSTR 8
#define VT_DISPATCH 9
#define VT_ERROR 10
#define VT_BOOL 11
#define VT_VARIANT 12
#define VT_UNKNOWN 13
#define VT_UI1 17
// Separate bits; ViewerControl::invoke compares the kind with ==, so it serves a call that names
// exactly one of them.
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define S_OK ((HRESULT)0L)
#define S_FALSE ((HRESULT)1L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
// ViewerControl answers an unknown id with DISP_E_MEMBERNOTFOUND and a refused call with
// DISP_E_EXCEPTION, putting the text in its error out-parameter.
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009L)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000EL)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
typedef LONG SCODE;
// Only the sign counts: S_FALSE (1) succeeds, while DISP_E_MEMBERNOTFOUND as HRESULT is
// -2147352573, so FAILED is true for it.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// ---- Common file dialogs (the record the class library's file dialog fills) -------------------
#define OFN_READONLY 0x00000001
// Bits ORed into OPENFILENAMEA.Flags.
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000
typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of description and pattern, each ending in '\0', then one more
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPSTR lpstrFile;     // the initial name in, the chosen path out
  DWORD nMaxFile;      // characters in lpstrFile, the terminator included
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  // Offsets into lpstrFile of the file name and of its extension.
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

// ---- C runtime extras ------------------------------------------------------------------------
typedef int errno_t;
// These sizes count the terminator: _MAX_DRIVE 3 holds "C:" and its zero, and _MAX_PATH equals
// MAX_PATH.
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
#ifndef _TRUNCATE
// The all-ones size_t; passed as the count to strncpy_s, it copies as much as fits.
#define _TRUNCATE ((size_t)-1)
#endif
#ifdef __cplusplus
// The helper is declared but never defined; it is only named inside sizeof, where its return type,
// a pointer to char[N], yields N. Passing a pointer instead of an array finds no match and does
// not compile.
template <typename T, size_t N>
char (*vexwin_countof_helper(T (&)[N]))[N];
#define _countof(a) (sizeof(*vexwin_countof_helper(a)))
#else
// C has no templates, so here the sizes are divided. A pointer compiles and gives sizeof(pointer)
// / sizeof(element), e.g. 8 / 4 = 2 for an int*.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Errors
// Console control events. Ctrl-C (SIGINT) calls the registered handlers, newest first, on a
// thread of their own while the interrupted thread waits; when none returns TRUE the process
// ends as an interrupted one.
#define CTRL_C_EVENT 0
// The handler gets the event, CTRL_C_EVENT for Ctrl-C, and returns TRUE to mark it handled.
typedef BOOL(WINAPI* PHANDLER_ROUTINE)(DWORD CtrlType);
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE HandlerRoutine, BOOL Add);

// Read right after the failing call, before any other call can change it, as ViewerControl::saveAs
// does after GetFileAttributesA.
DWORD GetLastError(void);
void SetLastError(DWORD dwErrCode);

// ---- Files, folders, current directory, temporary names
DWORD GetFileAttributesA(LPCSTR lpFileName);
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectoryA(LPCSTR lpPathName);
BOOL DeleteFileA(LPCSTR lpFileName);
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
// With uUnique 0 the call makes a new file under a fresh name and returns nonzero;
// ViewerControl::saveAs uses this to test a folder and removes the file itself. Its output buffer
// there has MAX_PATH + 16 bytes.
UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique,
                      LPSTR lpTempFileName);
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// Counts are DWORD, so one call moves at most 0xFFFFFFFF bytes; the number moved comes back
// through the LPDWORD.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, void* lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, void* lpOverlapped);
BOOL FlushFileBuffers(HANDLE hFile);
// Byte-range locks of an open file, held until unlocked or the handle is closed (a process that
// ends loses its locks). Ranges may lie beyond the end of the file. A range locked through one
// handle cannot be locked again through it; an unlock names exactly a range that was locked.
BOOL LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped);
BOOL UnlockFileEx(HANDLE hFile, DWORD dwReserved, DWORD nNumberOfBytesToUnlockLow,
                  DWORD nNumberOfBytesToUnlockHigh, LPOVERLAPPED lpOverlapped);
// Returns the low half of the size and stores the high half through lpFileSizeHigh when that
// pointer is given.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
// lDistanceToMove, with *lpDistanceToMoveHigh as its high half, forms a signed 64-bit distance
// counted from the FILE_BEGIN, FILE_CURRENT or FILE_END point.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                     DWORD dwMoveMethod);
// Fills in the first match and returns the handle that FindNextFileA continues from; FindClose
// ends the search.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
BOOL CloseHandle(HANDLE hObject);
HANDLE GetStdHandle(DWORD nStdHandle);

// ---- Environment
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize);

// ---- Modules and string tables
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
BOOL FreeLibrary(HMODULE hLibModule);
// The FARPROC must be cast to the function's real type before it is called.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// Both look the id up in the module's vex_string_table. cchBufferMax counts characters, and a wide
// character is four bytes.
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

// ---- Processes and time
LPSTR GetCommandLineA(void);
// Every process started here is recorded for vexwin::spawnedProcesses and can be waited for with
// vexwin::waitSpawned.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                    DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                    LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);
// Given INFINITE, the wait has no limit.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
DWORD GetCurrentProcessId(void);
void Sleep(DWORD dwMilliseconds);
DWORD GetTickCount(void);

// ---- Registry
LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                        DWORD dwOptions, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition);
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      PHKEY phkResult);
// Called with null lpData, it stores only the type and size. The registry fuzz target then passes
// a buffer of that size and expects the same size and type back, with the byte after the buffer
// untouched.
LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData);
LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                       const BYTE* lpData, DWORD cbData);
LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
LSTATUS RegCloseKey(HKEY hKey);

// ---- Text conversion (CP_ACP, CP_THREAD_ACP, CP_OEMCP and CP_UTF8 are all UTF-8 here)
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
// cchWideChar counts wchar_t units, four bytes each.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);
LCID GetThreadLocale(void);
BOOL SetThreadLocale(LCID Locale);

// ---- Message boxes, windows and drawing
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
// Calls the window's procedure and returns its answer; a window made with a null procedure answers
// 0.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetSystemMetrics(int nIndex);
int ShowCursor(BOOL bShow);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR LoadCursorFromFileA(LPCSTR lpFileName);
HMENU GetMenu(HWND hWnd);
HMENU GetSubMenu(HMENU hMenu, int nPos);
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
void DragAcceptFiles(HWND hWnd, BOOL fAccept);
// The drop may come from vexwin::makeDrop; DragFinish releases it.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
void DragFinish(HDROP hDrop);
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
BOOL DeleteObject(HGDIOBJ ho);
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);

// ---- Automation strings (length-prefixed wide text; null is the empty text)
BSTR SysAllocString(const OLECHAR* psz);
// The length is a count of OLECHAR units, not bytes.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
void SysFreeString(BSTR bstrString);
UINT SysStringLen(BSTR pbstr);

// ---- Network shares
NET_API_STATUS NetShareEnum(LMSTR servername, DWORD level, LPBYTE* bufptr, DWORD prefmaxlen,
                            LPDWORD entriesread, LPDWORD totalentries, LPDWORD resume_handle);
// Frees the buffer that NetShareEnum stored through bufptr.
NET_API_STATUS NetApiBufferFree(LPVOID Buffer);

// ---- C runtime extras. Path splitting takes '\' and '/' as separators.
extern int __argc;
// The process arguments under the names the Windows C runtime gives them.
extern char** __argv;
// Splits "C:\dir\name.ext" into "C:", "\dir\", "name" and ".ext".
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// The checked form takes each buffer's size in elements, terminator included.
errno_t _splitpath_s(const char* path, char* drive, size_t driveNumberOfElements, char* dir,
                     size_t dirNumberOfElements, char* fname, size_t nameNumberOfElements,
                     char* ext, size_t extNumberOfElements);
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname,
                 wchar_t* ext);
errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveNumberOfElements,
                      wchar_t* dir, size_t dirNumberOfElements, wchar_t* fname,
                      size_t nameNumberOfElements, wchar_t* ext, size_t extNumberOfElements);
void _makepath(char* path, const char* drive, const char* dir, const char* fname,
               const char* ext);
errno_t _makepath_s(char* path, size_t sizeInCharacters, const char* drive, const char* dir,
                    const char* fname, const char* ext);
// Comparisons that ignore case, returning a negative, zero or positive result like strcmp.
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
int _wcsicmp(const wchar_t* a, const wchar_t* b);
char* _strdup(const char* text);
// destSize counts the whole buffer, terminator included.
errno_t strcpy_s(char* dest, size_t destSize, const char* src);
errno_t strcat_s(char* dest, size_t destSize, const char* src);
errno_t strncpy_s(char* dest, size_t destSize, const char* src, size_t count);
// The C runtime's own fopen, remove and rename take POSIX paths here; these take Windows
// paths through the stand-in's mapping.
errno_t fopen_s(FILE** pFile, const char* filename, const char* mode);
FILE* _wfopen(const wchar_t* filename, const wchar_t* mode);
// These take Windows paths as well, mapped the same way as fopen_s.
int _unlink(const char* filename);
int _access(const char* path, int mode);

#ifdef __cplusplus
}  // extern "C"

// The C runtime's array forms of the checked calls.
template <size_t D, size_t Di, size_t F, size_t E>
inline errno_t _splitpath_s(const char* path, char (&drive)[D], char (&dir)[Di],
                            char (&fname)[F], char (&ext)[E]) {
  // The array forms take every buffer size from the array's declared length, so no size can differ
  // from its buffer. A pointer argument does not match them and needs the form with explicit
  // sizes.
  return _splitpath_s(path, drive, D, dir, Di, fname, F, ext, E);
}
template <size_t D, size_t Di, size_t F, size_t E>
inline errno_t _wsplitpath_s(const wchar_t* path, wchar_t (&drive)[D], wchar_t (&dir)[Di],
                             wchar_t (&fname)[F], wchar_t (&ext)[E]) {
  return _wsplitpath_s(path, drive, D, dir, Di, fname, F, ext, E);
}
template <size_t N>
inline errno_t _makepath_s(char (&path)[N], const char* drive, const char* dir,
                           const char* fname, const char* ext) {
  return _makepath_s(path, N, drive, dir, fname, ext);
}
template <size_t N>
inline errno_t strcpy_s(char (&dest)[N], const char* src) {
  // With char buf[16], strcpy_s(buf, src) passes 16 as destSize.
  return strcpy_s(dest, N, src);
}
template <size_t N>
inline errno_t strcat_s(char (&dest)[N], const char* src) {
  return strcat_s(dest, N, src);
}
#endif
