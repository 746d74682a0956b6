// A stand-in viewer for the publish tests: keeps a copy of the viewer file it is handed (at the
// path in VEXTRA_TEST_VIEWER_COPY) and, with VEXTRA_TEST_VIEWER_KILL_HOST=1, kills the host that
// started it, as a host dying in the middle of a publish would.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: publish_viewer FILE\n");
    return 2;
  }
  if (const char* copy = std::getenv("VEXTRA_TEST_VIEWER_COPY")) {
    std::error_code ec;
    std::filesystem::copy_file(argv[1], copy, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec) {
      std::fprintf(stderr, "publish_viewer: %s\n", ec.message().c_str());
      return 1;
    }
  }
  const char* kill = std::getenv("VEXTRA_TEST_VIEWER_KILL_HOST");
  if (kill && std::strcmp(kill, "1") == 0) ::kill(getppid(), SIGKILL);
  return 0;
}
