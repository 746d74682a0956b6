// Modules: GetModuleHandleA / GetModuleFileNameA find our loaded shared objects by file name;
// LoadLibraryA / FreeLibrary load by Windows path; LoadStringA / LoadStringW read a module's
// exported string table (vex_string_table.h). A module handle is the dlopen handle.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "internal.h"
#include "text_codec.h"
#include "vex_string_table.h"
#include "vexwin/paths.h"

namespace vexwin {
namespace {

struct Known {
  std::string path;  // POSIX; empty for the program itself
  int loads = 0;     // LoadLibraryA calls not yet freed
};

struct Modules {
  std::mutex mutex;
  std::map<void*, Known> byHandle;
  std::map<std::pair<void*, UINT>, std::wstring> wideTexts;  // for LoadStringW with size 0
};

Modules& modules() {
  static auto* m = new Modules;
  return *m;
}

std::string programPath() {
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  return n > 0 ? std::string(buffer.data(), size_t(n)) : std::string();
}

void* programHandle() {
  static void* handle = [] {
    void* h = dlopen(nullptr, RTLD_LAZY);
    std::lock_guard lock(modules().mutex);
    modules().byHandle[h] = Known{};
    return h;
  }();
  return handle;
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Windows adds ".dll" to a module name without an extension; a trailing '.' means none.
std::string withDefaultExtension(std::string name) {
  std::string base = baseName(name);
  if (!base.empty() && base.back() == '.') {
    name.pop_back();
    return name;
  }
  if (base.find('.') == std::string::npos) name += ".dll";
  return name;
}

std::vector<std::string> loadedPaths() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name ? info->dlpi_name
                                                                                : "");
        return 0;
      },
      &paths);
  return paths;
}

bool isKnown(void* handle, Known* known) {
  std::lock_guard lock(modules().mutex);
  auto it = modules().byHandle.find(handle);
  if (it == modules().byHandle.end()) return false;
  if (known) *known = it->second;
  return true;
}

void* resolveModule(HMODULE module) {
  void* handle = module ? static_cast<void*>(module) : programHandle();
  if (!isKnown(handle, nullptr)) return fail<void*>(ERROR_MOD_NOT_FOUND, nullptr);
  return handle;
}

std::string realPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// The string of `id` in the module's table; false when the module has no table or no such id.
bool findString(void* handle, UINT id, std::string* text) {
  void* symbol = dlsym(handle, VEX_STRING_TABLE_SYMBOL);
  if (!symbol) return fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
  // dlsym also searches the module's dependencies; only the module's own table counts.
  Dl_info info;
  link_map* owner = nullptr;
  link_map* self = nullptr;
  if (dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) &&
      dlinfo(handle, RTLD_DI_LINKMAP, &self) == 0 && owner != self)
    return fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
  for (auto* entry = static_cast<const VexStringTableEntry*>(symbol); entry->text; ++entry) {
    if (entry->id == id) {
      *text = entry->text;
      return true;
    }
  }
  return fail(ERROR_RESOURCE_NAME_NOT_FOUND, false);
}

HMODULE load(LPCSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) return fail<HMODULE>(ERROR_INVALID_PARAMETER, nullptr);
  std::string name = withDefaultExtension(lpLibFileName);
  std::string posix;
  if (name.find_first_of("\\/") == std::string::npos) {
    // A bare name: a module already loaded under it, else the current folder, else the
    // program's folder.
    if (HMODULE loaded = GetModuleHandleA(name.c_str())) {
      Known known;
      isKnown(loaded, &known);
      if (!known.path.empty()) posix = known.path;
    }
    if (posix.empty()) {
      std::string candidate;
      struct stat st;
      if (toPosixPath(name, &candidate, nullptr) && stat(candidate.c_str(), &st) == 0) {
        posix = candidate;
      } else {
        std::string program = programPath();
        posix = program.substr(0, program.find_last_of('/') + 1) + name;
      }
    }
  } else {
    DWORD error = 0;
    if (!toPosixPath(name, &posix, &error)) return fail<HMODULE>(error, nullptr);
  }
  struct stat st;
  if (stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return fail<HMODULE>(ERROR_MOD_NOT_FOUND, nullptr);
  posix = realPath(posix);
  void* handle = dlopen(posix.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail<HMODULE>(ERROR_BAD_EXE_FORMAT, nullptr);
  std::lock_guard lock(modules().mutex);
  Known& known = modules().byHandle[handle];
  known.path = posix;
  ++known.loads;
  return static_cast<HMODULE>(handle);
}

}  // namespace
}  // namespace vexwin

using namespace vexwin;

extern "C" {

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return static_cast<HMODULE>(programHandle());
  std::string name = withDefaultExtension(lpModuleName);
  bool byPath = name.find_first_of("\\/") != std::string::npos;
  std::string wantedPath;
  if (byPath) {
    DWORD error = 0;
    if (!toPosixPath(name, &wantedPath, &error)) return fail<HMODULE>(ERROR_MOD_NOT_FOUND, nullptr);
    wantedPath = realPath(wantedPath);
  }
  std::string wantedBase = baseName(name);
  std::string program = programPath();
  for (const std::string& loaded : loadedPaths()) {
    bool isProgram = loaded.empty();
    std::string path = isProgram ? program : loaded;
    if (path.empty() || path.find('/') == std::string::npos) continue;  // the vDSO
    bool match = byPath ? realPath(path) == wantedPath
                        : _stricmp(baseName(path).c_str(), wantedBase.c_str()) == 0;
    if (!match) continue;
    if (isProgram) return static_cast<HMODULE>(programHandle());
    void* handle = dlopen(loaded.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) continue;
    dlclose(handle);  // a module handle does not keep the module loaded
    std::lock_guard lock(modules().mutex);
    auto& known = modules().byHandle[handle];
    if (known.path.empty()) known.path = realPath(loaded);
    return static_cast<HMODULE>(handle);
  }
  return fail<HMODULE>(ERROR_MOD_NOT_FOUND, nullptr);
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  void* handle = resolveModule(hModule);
  if (!handle) return 0;
  std::string path;
  if (handle == programHandle()) {
    path = programPath();
  } else {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return fail(ERROR_MOD_NOT_FOUND, 0u);
    path = map->l_name && *map->l_name ? realPath(map->l_name) : programPath();
  }
  std::string windows = toWindowsPath(path);
  if (!lpFilename || nSize == 0) return fail(ERROR_INSUFFICIENT_BUFFER, 0u);
  if (nSize > windows.size()) {
    std::memcpy(lpFilename, windows.c_str(), windows.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(windows.size());
  }
  // Truncated and terminated, as Windows does; the size then comes back.
  std::memcpy(lpFilename, windows.c_str(), nSize - 1);
  lpFilename[nSize - 1] = 0;
  return fail(ERROR_INSUFFICIENT_BUFFER, nSize);
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
  if (injectedFailure("LoadLibraryA")) return nullptr;
  return load(lpLibFileName);
}

HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE, DWORD) {
  // Data-file loading maps the library too: its string table is read the same way.
  if (injectedFailure("LoadLibraryExA")) return nullptr;
  return load(lpLibFileName);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  void* handle = hLibModule;
  Known known;
  if (!handle || !isKnown(handle, &known)) return fail(ERROR_MOD_NOT_FOUND, FALSE);
  if (known.loads == 0) return TRUE;  // not loaded by LoadLibraryA: nothing to release
  dlclose(handle);
  std::lock_guard lock(modules().mutex);
  auto it = modules().byHandle.find(handle);
  if (--it->second.loads == 0) {
    // Forget the handle once the module is gone, so it cannot be used after unloading.
    void* still = dlopen(known.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (still)
      dlclose(still);
    else
      modules().byHandle.erase(it);
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  void* handle = resolveModule(hModule);
  if (!handle) return nullptr;
  if (reinterpret_cast<ULONG_PTR>(lpProcName) < 0x10000)  // ordinals: none here
    return fail<FARPROC>(ERROR_PROC_NOT_FOUND, nullptr);
  void* symbol = dlsym(handle, lpProcName);
  if (!symbol) return fail<FARPROC>(ERROR_PROC_NOT_FOUND, nullptr);
  return reinterpret_cast<FARPROC>(symbol);
}

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) return fail(ERROR_INVALID_PARAMETER, 0);
  lpBuffer[0] = 0;
  void* handle = resolveModule(hInstance);
  if (!handle) return 0;
  std::string text;
  if (!findString(handle, uID, &text)) return 0;
  size_t keep = copyFitting(text, lpBuffer, size_t(cchBufferMax));
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(keep);
}

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax < 0) return fail(ERROR_INVALID_PARAMETER, 0);
  if (cchBufferMax > 0) lpBuffer[0] = 0;
  void* handle = resolveModule(hInstance);
  if (!handle) return 0;
  std::string text;
  if (!findString(handle, uID, &text)) return 0;
  std::wstring wide;
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp;
    if (!decodeUtf8(text.data(), text.size(), &pos, &cp)) cp = 0xFFFD;
    wide.push_back(static_cast<wchar_t>(cp));
  }
  SetLastError(ERROR_SUCCESS);
  if (cchBufferMax == 0) {
    // A pointer to the text itself, which stays valid (not terminated on Windows; here it is).
    std::lock_guard lock(modules().mutex);
    auto& kept = modules().wideTexts[{handle, uID}];
    if (kept.empty()) kept = wide;  // earlier pointers stay valid
    *reinterpret_cast<const wchar_t**>(lpBuffer) = kept.c_str();
    return static_cast<int>(kept.size());
  }
  size_t keep = std::min(wide.size(), size_t(cchBufferMax) - 1);
  std::memcpy(lpBuffer, wide.data(), keep * sizeof(wchar_t));
  lpBuffer[keep] = 0;
  return static_cast<int>(keep);
}

}  // extern "C"
