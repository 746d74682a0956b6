// Fuzz target of the registry store: any store file is read or refused (an unreadable one is
// never rewritten), a value reads the same through its size and its bytes, and writing one value
// leaves every other value as the reader saw it. The store is a file of this process's own.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* kKey = "Software\\Vextra\\PROEOptions";
const char* const kNames[] = {"quality", "measure", "last_save_path", "last_bmp_path", "", "blob"};

struct Reading {
  LSTATUS status = ERROR_SUCCESS;
  DWORD type = 0;
  std::vector<BYTE> bytes;
  bool operator==(const Reading&) const = default;
};

// The size first, then the bytes into a buffer of that size and one more that must stay as it is.
Reading readValue(HKEY key, const char* name) {
  Reading r;
  DWORD size = 0;
  r.status = RegQueryValueExA(key, name, nullptr, &r.type, nullptr, &size);
  if (r.status != ERROR_SUCCESS) return r;
  std::vector<BYTE> bytes(size + 1, 0xA5);
  DWORD got = size, type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, bytes.data(), &got) != ERROR_SUCCESS ||
      got != size || type != r.type || bytes[size] != 0xA5)
    std::abort();
  bytes.resize(size);
  r.bytes = std::move(bytes);
  return r;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of this process's own for the store, removed at exit.
const std::string& storePath() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexreg-fuzz-XXXXXX";
    if (!mkdtemp(dir.data())) std::abort();
    static const std::string folder = dir;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    setenv("VEXTRA_REGISTRY", (dir + "/registry.json").c_str(), 1);
    return dir + "/registry.json";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = storePath();
  const std::string store(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << store;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    HKEY created = nullptr;
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                     &created, nullptr);
    if (status == ERROR_SUCCESS) RegCloseKey(created);
    if (status == ERROR_BADDB && readFile(path) != store) std::abort();
    return 0;
  }
  std::vector<Reading> before;
  for (const char* name : kNames) before.push_back(readValue(key, name));
  const DWORD probe = 0x5eed;
  if (RegSetValueExA(key, "fuzz_probe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&probe),
                     sizeof probe) == ERROR_SUCCESS) {
    for (size_t i = 0; i < std::size(kNames); ++i)
      if (!(readValue(key, kNames[i]) == before[i])) std::abort();
    Reading written = readValue(key, "fuzz_probe");
    if (written.status != ERROR_SUCCESS || written.type != REG_DWORD ||
        written.bytes != std::vector<BYTE>{0xed, 0x5e, 0, 0})
      std::abort();
  }
  RegCloseKey(key);
  return 0;
}
