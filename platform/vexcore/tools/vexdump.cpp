// vexdump FILE [--password P]: prints what a viewer file holds as JSON on standard output.
// Exit codes: 0 printed, 1 the file cannot be read (the reason on standard error), 2 bad usage.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "file/SceneDump.h"
#include "file/ViewerFile.h"
#include "model/SceneModel.h"

int main(int argc, char** argv) {
  std::string path, password;
  bool havePath = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc) {
      password = argv[++i];
    } else if (!havePath && argv[i][0] != '-') {
      path = argv[i];
      havePath = true;
    } else {
      havePath = false;
      break;
    }
  }
  if (!havePath) {
    std::fprintf(stderr, "usage: vexdump FILE [--password P]\n");
    return 2;
  }
  vexcore::model::Scene scene;
  std::string error;
  if (!vexcore::file::readViewerFile(path, password, &scene, &error)) {
    std::fprintf(stderr, "vexdump: %s\n", error.c_str());
    return 1;
  }
  nlohmann::ordered_json out;
  out["file"] = path;
  out["scene"] = vexcore::file::dumpScene(scene);
  std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  std::cout.flush();
  return std::cout ? 0 : 1;
}
