// Model file names of the simulated host: type from the extension, name and version suffix.
#include "host/Model.h"

#include <cctype>

#include "host/Text.h"

namespace vexhost {

ModelFileName splitModelFileName(const std::string& fileName) {
  ModelFileName out;
  std::string rest = fileName;
  // A trailing ".N" is the version.
  size_t dot = rest.rfind('.');
  if (dot != std::string::npos && dot + 1 < rest.size()) {
    std::string tail = rest.substr(dot + 1);
    bool digits = tail.size() <= 9;
    for (char c : tail) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
      out.version = std::stoi(tail);
      rest = rest.substr(0, dot);
    }
  }
  dot = rest.rfind('.');
  if (dot == std::string::npos) {
    out.name = rest;
  } else {
    out.name = rest.substr(0, dot);
    out.extension = rest.substr(dot + 1);
  }
  return out;
}

ProMdlType modelTypeFromFileName(const std::string& fileName) {
  std::string ext = lowerCase(splitModelFileName(fileName).extension);
  if (ext == "prt") return PRO_MDL_PART;
  if (ext == "asm") return PRO_MDL_ASSEMBLY;
  if (ext == "drw") return PRO_MDL_DRAWING;
  return PRO_MDL_UNUSED;
}

}  // namespace vexhost
