// Reading the host's registration file: "key value" lines up to "end".
#include "cadhost/Registration.h"

#include <filesystem>
#include <fstream>

#include "host/Text.h"

namespace vexhost {

bool readRegistration(const std::string& path, Registration* out, std::string* error) {
  namespace fs = std::filesystem;
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  // Relative exec_file and text_dir values are joined to the file's own absolute folder; an
  // absolute value replaces that folder when joined.
  fs::path base = fs::absolute(fs::path(path)).parent_path();
  Registration reg;
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& reason) {
    *error = path + ":" + std::to_string(lineNo) + ": " + reason;
    return false;
  };
  bool ended = false;
  // Reading stops at "end"; later lines are never read, so they cannot fail.
  while (!ended && std::getline(in, line)) {
    ++lineNo;
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find_first_of(" \t");
    std::string key = line.substr(0, space);
    // A key alone on its line gets an empty value; a key given twice keeps the later value.
    std::string value = space == std::string::npos ? "" : trim(line.substr(space));
    if (key == "end") {
      ended = true;
    } else if (key == "name") {
      reg.name = value;
    } else if (key == "startup") {
      if (value != "dll") return fail("only 'startup dll' is supported");
    } else if (key == "exec_file" || key == "text_dir") {
      if (value.empty()) return fail(key + " without a path");
      // lexically_normal folds "." and ".." segments without touching the file system; for
      // example, "lib/../x.so" becomes "x.so" under the base.
      std::string p = (base / value).lexically_normal().string();
      (key == "exec_file" ? reg.execFile : reg.textFolder) = p;
    } else if (key == "revision" || key == "allow_stop" || key == "delay_start") {
      // Known to the host, nothing to do here.
    } else {
      return fail("unknown key '" + key + "'");
    }
  }
  // text_dir is optional but exec_file is not; out is left untouched on any failure.
  if (reg.execFile.empty()) {
    *error = path + ": no exec_file";
    return false;
  }
  *out = std::move(reg);
  return true;
}

}  // namespace vexhost
