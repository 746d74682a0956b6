// A stand-in viewer for the VXEngine::publish tests: copies the viewer file it is given (its one
// argument) to the path in VEXCORE_VIEWER_COPY, and exits 0 (3 when VEXCORE_VIEWER_FAIL is set).
#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: api_copy_viewer FILE\n";
    return 2;
  }
  if (std::getenv("VEXCORE_VIEWER_FAIL")) return 3;
  const char* target = std::getenv("VEXCORE_VIEWER_COPY");
  if (!target) return 4;
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return 5;
  std::ofstream out(target, std::ios::binary);
  out << in.rdbuf();
  out.close();
  return out ? 0 : 6;
}
