// The registry: a JSON file (VEXTRA_REGISTRY, else the user's configuration folder), rewritten
// atomically under a lock file. A process reads it once and keeps what it read while the file
// stays the same one (device, inode, size, times), so that it still sees other processes'
// writes; its own writes go through to the file and to what it keeps.
// Values are typed; sizes follow Windows (a REG_SZ's size counts its terminating zero).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "internal.h"
#include "text_codec.h"

namespace vexwin {
namespace {

using Json = nlohmann::json;

struct KeyHandle {
  std::string path;
  REGSAM access = 0;
};

struct Handles {
  std::mutex mutex;
  std::set<KeyHandle*> live;
};

Handles& handles() {
  static auto* h = new Handles;
  return *h;
}

const char* rootName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) return "HKEY_USERS";
  return nullptr;
}

// The key's path and access, or false for a handle that is not open.
bool resolveKey(HKEY key, std::string* path, REGSAM* access) {
  if (const char* root = rootName(key)) {
    *path = root;
    *access = KEY_ALL_ACCESS;
    return true;
  }
  std::lock_guard lock(handles().mutex);
  auto* handle = reinterpret_cast<KeyHandle*>(key);
  if (!handles().live.count(handle)) return false;
  *path = handle->path;
  *access = handle->access;
  return true;
}

std::string joinKey(const std::string& parent, const char* subKey) {
  std::string out = parent;
  if (!subKey) return out;
  std::string part;
  for (const char* c = subKey;; ++c) {
    if (*c == '\\' || *c == 0) {
      if (!part.empty()) out += "\\" + part;
      part.clear();
      if (*c == 0) break;
    } else {
      part.push_back(*c);
    }
  }
  return out;
}

std::string registryPath() {
  if (const char* path = std::getenv("VEXTRA_REGISTRY"); path && *path) return path;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/vextra/registry.json";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/vextra/registry.json";
}

// Tells once per process and store that the store is not used: every program reading it would
// otherwise run on its defaults, and write nothing back, without a word.
bool unreadable(const std::string& path, const char* why) {
  static std::mutex lock;
  static std::set<std::string> told;
  std::lock_guard<std::mutex> guard(lock);
  if (told.insert(path).second) {
    std::fprintf(stderr,
                 "registry: %s %s: its values are not read and none is saved; mend or remove the "
                 "file (VEXTRA_REGISTRY names another)\n",
                 path.c_str(), why);
    std::fflush(stderr);
  }
  return false;
}

// What this process last read or wrote, and which file that was.
struct KeptStore {
  std::mutex mutex;
  std::string path;
  struct stat file {};
  Json store;
};

KeptStore& kept() {
  static auto* k = new KeptStore;
  return *k;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void keep(const std::string& path, const struct stat& file, const Json& store) {
  std::lock_guard guard(kept().mutex);
  kept().path = path;
  kept().file = file;
  kept().store = store;
}

// The whole store as read from the file. False when it cannot be read or parsed.
bool read(const std::string& path, Json* store) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable(path, "cannot be opened");
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return unreadable(path, "cannot be read");
  *store = Json::parse(text.str(), nullptr, false);
  if (store->is_discarded() || !store->is_object() || !store->contains("keys") ||
      !(*store)["keys"].is_object())
    return unreadable(path, "is no registry store");
  for (const auto& [key, values] : (*store)["keys"].items()) {
    if (!values.is_object()) return unreadable(path, "is no registry store");
    for (const auto& [name, value] : values.items())
      if (!value.is_object()) return unreadable(path, "is no registry store");
  }
  return true;
}

// The whole store. Missing file: empty. False when the file cannot be read or parsed. The file
// is read only when it is not the one this process kept.
bool load(Json* store) {
  std::string path = registryPath();
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    *store = Json{{"keys", Json::object()}};
    return true;
  }
  {
    std::lock_guard guard(kept().mutex);
    if (kept().path == path && sameFile(kept().file, st)) {
      *store = kept().store;
      return true;
    }
  }
  if (!read(path, store)) return false;
  // Kept only when the file did not change while it was read.
  struct stat after;
  if (stat(path.c_str(), &after) == 0 && sameFile(st, after)) keep(path, st, *store);
  return true;
}

// Writes the store to a temporary file beside it, checks every step, and renames it over.
bool save(const Json& store) {
  std::string path = registryPath();
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0 && errno == ENOENT) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    temp = path + ".XXXXXX";
    fd = mkstemp(temp.data());
  }
  if (fd < 0) return false;
  std::string text = store.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  const char* data = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= size_t(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  // The file as it stands after the rename (which changes its times) is the one kept.
  struct stat written;
  const bool known = ok && ::fstat(fd, &written) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (known) keep(path, written, store);
  return true;
}

// Serialises read-modify-write across threads and processes.
class StoreLock {
 public:
  StoreLock() : guard_(mutex()) {
    std::string path = registryPath() + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno == ENOENT) {
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
      fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    }
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  static std::mutex& mutex() {
    static auto* m = new std::mutex;
    return *m;
  }
  std::lock_guard<std::mutex> guard_;
  int fd_ = -1;
};

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && _stricmp(a.c_str(), b.c_str()) == 0;
}

// The stored name of a key or value, matched without regard to case; end() when absent.
Json::iterator findName(Json& object, const std::string& name) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (sameName(it.key(), name)) return it;
  return object.end();
}

bool keyExists(Json& store, const std::string& path) {
  if (path.find('\\') == std::string::npos) return true;  // a root key
  return findName(store["keys"], path) != store["keys"].end();
}

const char* typeName(DWORD type) {
  switch (type) {
    case REG_SZ:
      return "REG_SZ";
    case REG_EXPAND_SZ:
      return "REG_EXPAND_SZ";
    case REG_DWORD:
      return "REG_DWORD";
    case REG_QWORD:
      return "REG_QWORD";
    case REG_BINARY:
      return "REG_BINARY";
    case REG_MULTI_SZ:
      return "REG_MULTI_SZ";
    case REG_NONE:
      return "REG_NONE";
    default:
      return nullptr;
  }
}

// A member of a stored value; null when the file lacks it (a hand-edited store).
Json field(const Json& value, const char* name) {
  return value.is_object() && value.contains(name) ? value.at(name) : Json();
}

// The type of a stored value; false when it names none (a hand-edited store).
bool typeOf(const Json& value, DWORD* type) {
  Json stored = field(value, "type");
  if (stored.is_number_unsigned()) {
    if (stored.get<std::uint64_t>() > 0xFFFFFFFFu) return false;
    *type = stored.get<DWORD>();
    return true;
  }
  std::string name = stored.is_string() ? stored.get<std::string>() : "";
  for (DWORD t : {REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_QWORD, REG_BINARY, REG_MULTI_SZ, REG_NONE})
    if (name == typeName(t)) return *type = t, true;
  return false;
}

std::string toHex(const BYTE* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

// Bytes from pairs of hex digits; false for anything else.
bool fromHex(const std::string& text, std::vector<BYTE>* out) {
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
  };
  if (text.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = nibble(text[i]), low = nibble(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<BYTE>(high << 4 | low));
  }
  return true;
}

bool isUtf8(const std::string& text) {
  size_t pos = 0;
  char32_t cp;
  while (pos < text.size())
    if (!decodeUtf8(text.data(), text.size(), &pos, &cp)) return false;
  return true;
}

// The stored form of a value: readable where the bytes allow (a text with exactly one
// terminating zero, a number of its exact size), else the bytes in hex.
Json storedValue(DWORD type, const BYTE* data, DWORD size) {
  Json value;
  const char* name = typeName(type);
  value["type"] = name ? Json(name) : Json(type);
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && size > 0 && data[size - 1] == 0) {
    std::string text(reinterpret_cast<const char*>(data), size - 1);
    if (text.find('\0') == std::string::npos && isUtf8(text)) {
      value["data"] = text;
      return value;
    }
  } else if (type == REG_DWORD && size == 4) {
    DWORD v;
    std::memcpy(&v, data, 4);
    value["data"] = v;
    return value;
  } else if (type == REG_QWORD && size == 8) {
    uint64_t v;
    std::memcpy(&v, data, 8);
    value["data"] = v;
    return value;
  }
  value["hex"] = toHex(data, size);
  return value;
}

// A value as the bytes Windows hands back: exactly what was written. False for a stored value
// that is not one of the forms written here (a float or a negative number where a DWORD
// belongs, a number out of its type's range, a text of the wrong kind, bad hex): such a value
// is not there for the reader, rather than being misread.
bool bytesOf(const Json& value, std::vector<BYTE>* out, DWORD* type) {
  if (!typeOf(value, type)) return false;
  Json hex = field(value, "hex");
  if (!hex.is_null()) return hex.is_string() && fromHex(hex.get<std::string>(), out);
  Json data = field(value, "data");
  out->clear();
  if ((*type == REG_SZ || *type == REG_EXPAND_SZ) && data.is_string()) {
    std::string text = data.get<std::string>();
    out->assign(text.begin(), text.end());
    out->push_back(0);
    return true;
  }
  // JSON keeps whole numbers that are not negative as unsigned; anything else is no DWORD.
  if (!data.is_number_unsigned()) return false;
  std::uint64_t number = data.get<std::uint64_t>();
  if (*type == REG_DWORD && number <= 0xFFFFFFFFu) {
    DWORD v = static_cast<DWORD>(number);
    out->resize(4);
    std::memcpy(out->data(), &v, 4);
    return true;
  }
  if (*type == REG_QWORD) {
    out->resize(8);
    std::memcpy(out->data(), &number, 8);
    return true;
  }
  return false;
}

LSTATUS openOrCreate(HKEY hKey, LPCSTR lpSubKey, REGSAM sam, bool create, PHKEY phkResult,
                     LPDWORD disposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::string parent;
  REGSAM parentAccess = 0;
  if (!resolveKey(hKey, &parent, &parentAccess)) return ERROR_INVALID_HANDLE;
  std::string path = joinKey(parent, lpSubKey);
  Json store;
  if (!load(&store)) return ERROR_BADDB;
  bool exists = keyExists(store, path);
  if (!exists && !create) return ERROR_FILE_NOT_FOUND;
  // Only a key to be made needs the lock; the store is read again under it.
  std::optional<StoreLock> lock;
  if (!exists) {
    lock.emplace();
    if (!load(&store)) return ERROR_BADDB;
    exists = keyExists(store, path);
  }
  if (!exists) {
    // The key and every missing parent; parents that exist keep their stored case.
    Json& keys = store["keys"];
    std::string built;
    size_t start = 0;
    for (;;) {
      size_t end = path.find('\\', start);
      std::string part =
          path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (built.empty()) {
        built = part;
      } else {
        built += "\\" + part;
        auto it = findName(keys, built);
        if (it == keys.end())
          keys[built] = Json::object();
        else
          built = it.key();
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    path = built;
    if (!save(store)) return ERROR_REGISTRY_IO_FAILED;
  } else if (path.find('\\') != std::string::npos) {
    path = findName(store["keys"], path).key();
  }
  if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  auto* handle = new KeyHandle{path, sam};
  std::lock_guard hl(handles().mutex);
  handles().live.insert(handle);
  *phkResult = reinterpret_cast<HKEY>(handle);
  return ERROR_SUCCESS;
}

LSTATUS injectedStatus(const char* call) {
  return injectedFailure(call) ? static_cast<LSTATUS>(GetLastError()) : ERROR_SUCCESS;
}

}  // namespace
}  // namespace vexwin

using namespace vexwin;

extern "C" {

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (LSTATUS status = injectedStatus("RegCreateKeyExA")) return status;
  return openOrCreate(hKey, lpSubKey, samDesired, true, phkResult, lpdwDisposition);
}

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (LSTATUS status = injectedStatus("RegOpenKeyExA")) return status;
  return openOrCreate(hKey, lpSubKey, samDesired, false, phkResult, nullptr);
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
  std::string path;
  REGSAM access = 0;
  if (!resolveKey(hKey, &path, &access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  Json store;
  if (!load(&store)) return ERROR_BADDB;
  if (!keyExists(store, path)) return ERROR_KEY_DELETED;
  if (path.find('\\') == std::string::npos) return ERROR_FILE_NOT_FOUND;  // roots hold no values
  Json& values = findName(store["keys"], path).value();
  auto it = findName(values, lpValueName ? lpValueName : "");
  std::vector<BYTE> bytes;
  DWORD type = REG_NONE;
  if (it == values.end() || !bytesOf(it.value(), &bytes, &type)) return ERROR_FILE_NOT_FOUND;
  if (lpType) *lpType = type;
  DWORD size = static_cast<DWORD>(bytes.size());
  if (!lpData) {
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
  }
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  if (size) std::memcpy(lpData, bytes.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
  std::string path;
  REGSAM access = 0;
  if (!resolveKey(hKey, &path, &access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  if (LSTATUS status = injectedStatus("RegSetValueExA")) return status;
  Json value = storedValue(dwType, lpData, cbData);
  std::string valueName = lpValueName ? lpValueName : "";
  // The same value again leaves the store as it is: no lock, no rewrite of the whole file.
  auto unchanged = [&](Json& store) {
    auto key = findName(store["keys"], path);
    if (key == store["keys"].end()) return false;
    auto existing = findName(key.value(), valueName);
    return existing != key.value().end() && existing.value() == value;
  };
  Json store;
  if (!load(&store)) return ERROR_BADDB;
  if (path.find('\\') == std::string::npos) return ERROR_ACCESS_DENIED;  // not on a root
  if (unchanged(store)) return ERROR_SUCCESS;
  StoreLock lock;
  if (!load(&store)) return ERROR_BADDB;
  auto key = findName(store["keys"], path);
  if (key == store["keys"].end()) return ERROR_KEY_DELETED;
  if (unchanged(store)) return ERROR_SUCCESS;
  auto existing = findName(key.value(), valueName);
  if (existing != key.value().end()) valueName = existing.key();
  key.value()[valueName] = value;
  return save(store) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  std::string path;
  REGSAM access = 0;
  if (!resolveKey(hKey, &path, &access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  StoreLock lock;
  Json store;
  if (!load(&store)) return ERROR_BADDB;
  auto key = findName(store["keys"], path);
  if (key == store["keys"].end()) return ERROR_FILE_NOT_FOUND;
  auto value = findName(key.value(), lpValueName ? lpValueName : "");
  if (value == key.value().end()) return ERROR_FILE_NOT_FOUND;
  key.value().erase(value);
  return save(store) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  std::string parent;
  REGSAM access = 0;
  if (!resolveKey(hKey, &parent, &access)) return ERROR_INVALID_HANDLE;
  if (!lpSubKey || !*lpSubKey) return ERROR_INVALID_PARAMETER;
  std::string path = joinKey(parent, lpSubKey);
  StoreLock lock;
  Json store;
  if (!load(&store)) return ERROR_BADDB;
  Json& keys = store["keys"];
  auto key = findName(keys, path);
  if (key == keys.end()) return ERROR_FILE_NOT_FOUND;
  std::string stored = key.key();
  for (auto it = keys.begin(); it != keys.end(); ++it)
    if (it.key().size() > stored.size() &&
        sameName(it.key().substr(0, stored.size() + 1), stored + "\\"))
      return ERROR_ACCESS_DENIED;  // a key with subkeys stays
  keys.erase(key);
  return save(store) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

LSTATUS RegCloseKey(HKEY hKey) {
  if (rootName(hKey)) return ERROR_SUCCESS;
  auto* handle = reinterpret_cast<KeyHandle*>(hKey);
  {
    std::lock_guard lock(handles().mutex);
    if (!handles().live.erase(handle)) return ERROR_INVALID_HANDLE;
  }
  delete handle;
  return ERROR_SUCCESS;
}

}  // extern "C"
