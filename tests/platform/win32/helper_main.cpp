// A small program the process tests start: it writes what it was given to the file named by
// VEXWIN_HELPER_OUT, or waits, exits with a code, or reads a registry value.
#include <dirent.h>
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool writeOut(const std::string& bytes) {
  const char* out = std::getenv("VEXWIN_HELPER_OUT");
  if (!out) return false;
  FILE* f = std::fopen(out, "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return (std::fclose(f) == 0) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--wait") == 0) {
    for (;;) pause();
  }
  if (argc >= 3 && std::strcmp(argv[1], "--exit") == 0) return std::atoi(argv[2]);
  if (argc >= 4 && std::strcmp(argv[1], "--reg-read") == 0) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, argv[2], 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return 3;
    char text[256] = {};
    DWORD size = sizeof text, type = 0;
    LSTATUS status =
        RegQueryValueExA(key, argv[3], nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return 4;
    return writeOut(text) ? 0 : 5;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--fds") == 0) {
    // The descriptors open past the standard three (the listing's own excepted).
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dirent* e = dir ? readdir(dir) : nullptr)
      if (e->d_name[0] != '.' && std::atoi(e->d_name) > 2 && std::atoi(e->d_name) != dirfd(dir))
        ++count;
    if (dir) closedir(dir);
    return writeOut(std::to_string(count)) ? 0 : 2;
  }
  // Default: every argument after the program, each ended by a zero byte.
  std::string all;
  for (int i = 1; i < argc; ++i) all += std::string(argv[i]) + '\0';
  return writeOut(all) ? 0 : 2;
}
