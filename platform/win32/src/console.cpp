// Console control events on POSIX: Ctrl-C arrives as SIGINT. As on Windows the registered
// handlers run on a thread of their own, newest first; the thread the signal interrupted waits
// inside the signal handler meanwhile, so that it creates nothing the handlers are removing.
// When no handler returns TRUE the process ends as SIGINT's default action ends it (exit status
// 130 in a shell); when one does, the interrupted thread goes on.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

std::mutex handlersMutex;
std::vector<PHANDLER_ROUTINE> handlers;
// The signal handler wakes the dispatching thread through `wake` and waits on `resume`.
int wake[2] = {-1, -1};
int resume[2] = {-1, -1};

void onInterrupt(int) {
  int saved = errno;
  char byte = 0;
  if (write(wake[1], &byte, 1) == 1) {
    while (read(resume[0], &byte, 1) < 0 && errno == EINTR) {
    }
  }
  errno = saved;
}

void endInterrupted() {
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGINT, &fallback, nullptr);
  // The interrupted thread does not block SIGINT (SA_NODEFER): the default action reaches it.
  kill(getpid(), SIGINT);
  _exit(128 + SIGINT);
}

void dispatch() {
  for (;;) {
    char byte = 0;
    ssize_t got = read(wake[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    std::vector<PHANDLER_ROUTINE> now;
    {
      std::lock_guard<std::mutex> lock(handlersMutex);
      now = handlers;
    }
    bool handled = false;
    for (auto h = now.rbegin(); h != now.rend() && !handled; ++h) handled = (*h)(CTRL_C_EVENT);
    if (!handled) endInterrupted();
    if (write(resume[1], &byte, 1) < 0) endInterrupted();
  }
}

// The pipes, the dispatching thread (which never takes a signal) and the SIGINT handler, once.
bool start() {
  if (pipe2(wake, O_CLOEXEC) != 0) return false;
  if (pipe2(resume, O_CLOEXEC) != 0) return false;
  sigset_t all, kept;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &kept);
  std::thread(dispatch).detach();
  pthread_sigmask(SIG_SETMASK, &kept, nullptr);
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  action.sa_flags = SA_RESTART | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace

extern "C" BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE routine, BOOL add) {
  // A null routine asks to ignore Ctrl-C, which no caller of ours does.
  if (!routine) return FALSE;
  static const bool started = start();
  if (!started) return FALSE;
  std::lock_guard<std::mutex> lock(handlersMutex);
  if (add) {
    handlers.push_back(routine);
    return TRUE;
  }
  for (auto h = handlers.rbegin(); h != handlers.rend(); ++h) {
    if (*h == routine) {
      handlers.erase(std::next(h).base());
      return TRUE;
    }
  }
  return FALSE;
}
