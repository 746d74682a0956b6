// Path mapping for the scene library: POSIX paths pass through; Windows paths go through the
// win32 stand-in when it is built, else drive Z: (the POSIX root) and relative paths are mapped
// here.
#include "file/PathMap.h"

#if defined(VEXCORE_HAVE_VEXWIN)
#include <vexwin/paths.h>
#endif

namespace vexcore {

bool mapPath(const std::string& path, std::string* posix) {
  if (path.empty() || !posix) return false;
  if (path[0] == '/') {
    *posix = path;
    return true;
  }
#if defined(VEXCORE_HAVE_VEXWIN)
  return vexwin::toPosixPath(path, posix, nullptr);
#else
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.size() >= 2 && p[1] == ':') {
    if (p[0] != 'Z' && p[0] != 'z') return false;
    p = p.substr(2);
    if (p.empty() || p[0] != '/') return false;
  }
  *posix = p;
  return true;
#endif
}

std::string fileNameOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.size() >= 2 && name[1] == ':') name = name.substr(2);
  return name;
}

}  // namespace vexcore
