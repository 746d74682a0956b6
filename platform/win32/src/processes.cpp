// Processes: ShellExecuteExA and CreateProcessA start programs directly with posix_spawn (never a
// shell) from an argument vector split by the C runtime's rules; WaitForSingleObject,
// GetExitCodeProcess, TerminateProcess; Sleep scaled by VEXTRA_TIME_SCALE.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
extern "C" {
#include <sys/pidfd.h>  // glibc 2.36 declares it without C linkage
}
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "internal.h"
#include "vexwin/paths.h"
#include "vexwin/processes.h"

// The environment the parent process has. spawn passes it to the child when a request carries no
// environment of its own.
extern char** environ;

namespace vexwin {
namespace {

// State for one spawned child. Every process handle and thread handle made for that child shares
// this record, so waiting on any of them sees the same exit.
struct Child {
  pid_t pid = 0;
  // A descriptor that becomes readable when the child ends. It is -1 when pidfd_open failed or
  // after collect closed it; waitChild then falls back to short sleeps.
  int pidfd = -1;
  std::mutex mutex;
  bool exited = false;
  int exitCode = 0;
  // Set by TerminateProcess before it sends SIGKILL, so the kill reports this code instead of 128
  // plus the signal number.
  std::optional<UINT> terminatedWith;
  bool watched = false;  // a thread collects it once it ends
};

// Handle payload for process and thread handles. The kind passed in tells which one the caller was
// given.
struct ProcessObject : HandleObject {
  ProcessObject(HandleKind k, std::shared_ptr<Child> c) : HandleObject(k), child(std::move(c)) {}
  std::shared_ptr<Child> child;
};

// Registry of all children started in this process. records keeps the program and arguments of
// every spawn for spawnedProcesses.
struct Children {
  std::mutex mutex;
  std::map<pid_t, std::shared_ptr<Child>> byPid;
  std::vector<SpawnRecord> records;
};

// Allocated once and never destroyed, so it stays usable while static objects are torn down at
// exit.
Children& children() {
  static auto* c = new Children;
  return *c;
}

// Collects the child's status when it has ended. Callers hold no lock.
bool collect(Child& child) {
  // Holding the child's mutex makes exited, exitCode and pidfd change together, and keeps two
  // callers from reaping the same pid.
  std::lock_guard lock(child.mutex);
  if (child.exited) return true;
  int status = 0;
  pid_t r = waitpid(child.pid, &status, WNOHANG);
  if (r == 0) return false;
  // An interrupted waitpid counts as still running, so the caller simply tries again.
  if (r < 0 && errno == EINTR) return false;
  child.exited = true;
  if (r < 0) {
    child.exitCode = 0;  // someone else collected it; nothing to report
  } else if (WIFEXITED(status)) {
    child.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // A kill from TerminateProcess reports its requested code. Any other signal reports 128 plus
    // its number, so SIGKILL (9) from elsewhere gives 137.
    child.exitCode = child.terminatedWith ? int(*child.terminatedWith) : 128 + WTERMSIG(status);
  }
  // Once the child is reaped the descriptor is no longer needed. Closing it here means waitChild
  // switches to sleeping if the call races it.
  if (child.pidfd >= 0) {
    ::close(child.pidfd);
    child.pidfd = -1;
  }
  return true;
}

// Waits until the child ends; a negative timeout waits without limit.
bool waitChild(Child& child, int64_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // When the timeout is negative the deadline is never read; the zero only keeps the addition
  // valid.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    if (collect(child)) return true;
    int64_t left = -1;
    if (timeoutMs >= 0) {
      left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
    }
    int fd;
    {
      std::lock_guard lock(child.mutex);
      fd = child.pidfd;
    }
    // Each wait lasts at most 1000 ms, so collect runs again at least once a second even without a
    // limit. A 2500 ms timeout polls for 1000, 1000 and then 500 ms.
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, left < 0 ? 1000 : static_cast<int>(std::min<int64_t>(left, 1000)));
    } else {
      // Without a pidfd there is nothing to wait on, so the loop checks again every millisecond.
      timespec ts{0, 1000000};
      nanosleep(&ts, nullptr);
    }
  }
}

// Children whose handles were closed are collected whenever processes are touched, so none
// stays a zombie for long.
void collectFinished() {
  // The map is copied under its lock and reaped afterwards, so the map lock is never held while a
  // child's mutex is taken.
  std::vector<std::shared_ptr<Child>> all;
  {
    std::lock_guard lock(children().mutex);
    for (auto& [pid, child] : children().byPid) all.push_back(child);
  }
  for (auto& child : all) collect(*child);
}

// Everything posix_spawn needs for one start, already in POSIX terms.
struct SpawnRequest {
  std::string program;  // POSIX path
  std::vector<std::string> argv;
  std::optional<std::vector<std::string>> environment;
  std::string directory;          // POSIX; empty: inherited
  // Index 0, 1 and 2 are the child's stdin, stdout and stderr.
  int streams[3] = {-1, -1, -1};  // -1 inherited, -2 /dev/null, else a descriptor
};

// Sets the error that matches the program file: a missing file, a directory (access denied), or a
// file with no execute bit for user, group or other (bad exe format).
bool checkProgram(const std::string& posix) {
  struct stat st;
  if (stat(posix.c_str(), &st) != 0) return fail(missingError(posix), false);
  if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED, false);
  if (!(st.st_mode & 0111)) return fail(ERROR_BAD_EXE_FORMAT, false);
  return true;
}

// Starts the request and registers the child. On failure it returns null with the mapped error
// set.
std::shared_ptr<Child> spawn(const SpawnRequest& request) {
  // Reaping finished children before each start keeps zombies from piling up when handles are
  // seldom waited on.
  collectFinished();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int target = 0; target < 3; ++target) {
    int source = request.streams[target];
    // File actions run in order. The dup2 of a descriptor above 2 must come before closefrom,
    // which would otherwise close its source first.
    if (source == -2)
      posix_spawn_file_actions_addopen(&actions, target, "/dev/null", O_RDWR, 0);
    else if (source >= 0 && source != target)
      posix_spawn_file_actions_adddup2(&actions, source, target);
  }
  // Nothing but the three standard streams reaches the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!request.directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t mask, defaults;
  sigemptyset(&mask);
  sigemptyset(&defaults);
  // The child starts with an empty signal mask and with these signals at their default action.
  // Without this it would keep whatever this process blocks or ignores, for example an ignored
  // SIGPIPE.
  for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  for (const auto& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (request.environment) {
    for (const auto& e : *request.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argv.data(),
                       request.environment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    // posix_spawn returns the errno value instead of setting errno. ENOEXEC and ENOENT map to the
    // codes Windows gives for a bad or missing program.
    DWORD error = rc == ENOEXEC  ? ERROR_BAD_EXE_FORMAT
                  : rc == ENOENT ? ERROR_FILE_NOT_FOUND
                                 : errorFromErrno(rc);
    return fail<std::shared_ptr<Child>>(error, nullptr);
  }
  auto child = std::make_shared<Child>();
  child->pid = pid;
  // May give -1 when pidfd_open fails; the child still works, and waitChild then sleeps between
  // checks.
  child->pidfd = pidfd_open(pid, 0);
  std::lock_guard lock(children().mutex);
  children().byPid[pid] = child;
  // These records are kept for every start and are not removed when the child ends.
  children().records.push_back({pid, request.program, request.argv});
  return child;
}

HANDLE makeHandle(HandleKind kind, const std::shared_ptr<Child>& child) {
  // Both handle kinds wrap the same Child, so closing one leaves the other usable.
  return registerHandle(std::make_shared<ProcessObject>(kind, child));
}

// Thread handles are accepted only when threadsToo is set. WaitForSingleObject allows them;
// exit-code queries and termination do not.
std::shared_ptr<Child> childOf(HANDLE handle, bool threadsToo) {
  auto object = lookupAnyHandle(handle);
  if (!object ||
      !(object->kind == HandleKind::Process || (threadsToo && object->kind == HandleKind::Thread)))
    return fail<std::shared_ptr<Child>>(ERROR_INVALID_HANDLE, nullptr);
  return static_cast<ProcessObject*>(object.get())->child;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// A program file named by a Windows path: the name as given, else with ".exe" added when it
// has no extension (as Windows does).
bool resolveProgram(const std::string& windowsName, std::string* posix) {
  DWORD error = 0;
  if (!toPosixPath(windowsName, posix, &error)) return fail(error, false);
  struct stat st;
  // Only a regular file counts. A directory of the same name falls through to the ".exe" try.
  if (stat(posix->c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  size_t slash = windowsName.find_last_of("\\/");
  std::string name = slash == std::string::npos ? windowsName : windowsName.substr(slash + 1);
  // The dot test looks only at the last path part, so "tools.d\conv" still gets "tools.d\conv.exe"
  // tried.
  if (name.find('.') == std::string::npos) {
    std::string withExe;
    if (toPosixPath(windowsName + ".exe", &withExe, &error) && stat(withExe.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode)) {
      *posix = withExe;
      return true;
    }
  }
  // The error refers to the name as given, not to the ".exe" form that was also tried.
  return fail(missingError(*posix), false);
}

}  // namespace

// Splits a command line by the Microsoft C runtime rules. For example, `"a b" c` gives [a b] and
// [c], and `x\\\"y` (three backslashes before the quote) gives `x\"y`.
std::vector<std::string> splitArguments(const std::string& text) {
  std::vector<std::string> args;
  size_t i = 0, n = text.size();
  for (;;) {
    while (i < n && isBlank(text[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = text[i];
      if (!quoted && isBlank(c)) break;
      // Backslashes are literal unless a quote follows them. Before a quote, each pair gives one
      // backslash, and an odd one left over makes the quote a literal character.
      if (c == '\\') {
        size_t j = i;
        while (j < n && text[j] == '\\') ++j;
        size_t count = j - i;
        if (j < n && text[j] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2) {
            arg.push_back('"');
            i = j + 1;
          } else {
            i = j;  // the quote is handled below
          }
        } else {
          arg.append(count, '\\');
          i = j;
        }
        continue;
      }
      if (c == '"') {
        // `"a""b"` therefore gives a"b, while a quote followed by any other character just toggles
        // quoting.
        if (quoted && i + 1 < n && text[i + 1] == '"') {
          arg.push_back('"');  // a doubled quote inside quotes: one quote, still quoted
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      arg.push_back(c);
      ++i;
    }
    args.push_back(arg);
  }
  return args;
}

// Returns the first word of a command line and puts everything after it into rest. A quoted name
// runs to the next quote with no escapes, or to the end of the line when no closing quote exists.
// `"C:\x y\p.exe" -v` gives `C:\x y\p.exe` and " -v".
std::string splitProgramName(const std::string& commandLine, std::string* rest) {
  size_t i = 0, n = commandLine.size();
  while (i < n && isBlank(commandLine[i])) ++i;
  std::string name;
  if (i < n && commandLine[i] == '"') {
    size_t close = commandLine.find('"', i + 1);
    if (close == std::string::npos) close = n;
    name = commandLine.substr(i + 1, close - i - 1);
    i = close < n ? close + 1 : n;
  } else {
    size_t start = i;
    while (i < n && !isBlank(commandLine[i])) ++i;
    name = commandLine.substr(start, i - start);
  }
  if (rest) *rest = commandLine.substr(i);
  return name;
}

// The reverse of splitArguments: the result splits back into exactly this one argument.
std::string quoteArgument(const std::string& argument) {
  // Arguments without blanks or quotes pass unchanged. An empty argument becomes "" so it does not
  // disappear.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Backslashes before a quote are doubled and one more escapes the quote, so a\"b becomes
      // "a\\\"b" inside the quotes.
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

std::vector<SpawnRecord> spawnedProcesses() {
  std::lock_guard lock(children().mutex);
  return children().records;
}

bool waitSpawned(pid_t pid, int timeoutMs, int* exitCode) {
  std::shared_ptr<Child> child;
  {
    std::lock_guard lock(children().mutex);
    auto it = children().byPid.find(pid);
    // Only children started through spawn are known here. Any other pid gives false, the same
    // result as a timeout.
    if (it == children().byPid.end()) return false;
    child = it->second;
  }
  if (!waitChild(*child, timeoutMs)) return false;
  if (exitCode) *exitCode = child->exitCode;
  return true;
}

// A child nobody holds a handle to any more is collected by a thread of its own as soon as it
// ends, so it never lingers as a zombie (the converter is started and never waited for).
void watchChild(const std::shared_ptr<Child>& child) {
  {
    // The watched flag makes sure at most one watcher thread starts per child, however many
    // handles are closed.
    std::lock_guard lock(child->mutex);
    if (child->exited || child->watched) return;
    child->watched = true;
  }
  // The thread holds its own shared_ptr, so the Child outlives every handle until it has been
  // reaped.
  std::thread([child] { waitChild(*child, -1); }).detach();
}

void closeProcessObject(HandleObject* object) {
  // Reaps any children that already ended, then hands this one to a watcher thread unless it has
  // ended too.
  collectFinished();
  watchChild(static_cast<ProcessObject*>(object)->child);
}

}  // namespace vexwin

using namespace vexwin;

extern "C" {

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo) {
  if (!pExecInfo) return fail(ERROR_INVALID_PARAMETER, FALSE);
  SHELLEXECUTEINFOA& info = *pExecInfo;
  auto refuse = [&](DWORD error, int shellError) {
    // hInstApp carries the shell error code, which is 32 or less on failure. hProcess is cleared
    // so callers never see a stale handle.
    info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(shellError));
    info.hProcess = nullptr;
    return fail(error, FALSE);
  };
  // The record as this build lays it out, or the 32-bit layout's size that callers pass.
  if (info.cbSize != sizeof(SHELLEXECUTEINFOA) && info.cbSize != 60)
    return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!info.lpFile || !*info.lpFile) return refuse(ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
  // No verb or "open" (in any case) is accepted; any other verb has no association to run.
  if (info.lpVerb && *info.lpVerb && _stricmp(info.lpVerb, "open") != 0)
    return refuse(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
  if (injectedFailure("ShellExecuteExA")) return refuse(GetLastError(), SE_ERR_FNF);
  bool expand = info.fMask & SEE_MASK_DOENVSUBST;
  std::string file = expand ? expandEnvironment(info.lpFile) : info.lpFile;
  std::string directory;
  if (info.lpDirectory && *info.lpDirectory)
    directory = expand ? expandEnvironment(info.lpDirectory) : info.lpDirectory;
  SpawnRequest request;
  if (!directory.empty()) {
    DWORD error = 0;
    if (!toPosixPath(directory, &request.directory, &error)) return refuse(error, SE_ERR_PNF);
    // A relative file name is taken inside lpDirectory. A drive letter or a leading slash or
    // backslash counts as absolute.
    bool relative = !(file.size() >= 2 && file[1] == ':') && file[0] != '\\' && file[0] != '/';
    if (relative) file = directory + "\\" + file;
  }
  if (!resolveProgram(file, &request.program)) {
    DWORD error = GetLastError();
    return refuse(error, error == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF);
  }
  // Without file associations only programs can be opened.
  struct stat st;
  // The program must carry an execute bit; a document has nothing to open it with.
  if (stat(request.program.c_str(), &st) != 0 || !(st.st_mode & 0111))
    return refuse(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
  // argv[0] is the Windows-style name, not the POSIX path that was resolved.
  request.argv.push_back(file);
  for (auto& a : splitArguments(info.lpParameters ? info.lpParameters : ""))
    request.argv.push_back(a);
  auto child = spawn(request);
  if (!child) return refuse(GetLastError(), SE_ERR_FNF);
  // Any value above 32 tells shell callers that the call succeeded.
  info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
  info.hProcess =
      (info.fMask & SEE_MASK_NOCLOSEPROCESS) ? makeHandle(HandleKind::Process, child) : nullptr;
  // When no handle is returned nobody can wait on the child, so a watcher thread reaps it when it
  // ends.
  if (!info.hProcess) watchChild(child);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
  // lpStartupInfo's size is checked next: 68, or at least this build's STARTUPINFOA.
  if (!lpStartupInfo || !lpProcessInformation) return fail(ERROR_INVALID_PARAMETER, FALSE);
  // The record as this build lays it out, or the 32-bit layout's size that callers pass.
  if (lpStartupInfo->cb != 68 && lpStartupInfo->cb < sizeof(STARTUPINFOA))
    return fail(ERROR_INVALID_PARAMETER, FALSE);
  // A program must come from somewhere: either lpApplicationName or a non-blank command line.
  if (!lpApplicationName && (!lpCommandLine || !*lpCommandLine))
    return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (injectedFailure("CreateProcessA")) return FALSE;
  SpawnRequest request;
  std::string commandLine = lpCommandLine ? lpCommandLine : "";
  std::string rest;
  if (lpApplicationName) {
    if (!resolveProgram(lpApplicationName, &request.program)) return FALSE;
    std::string first = splitProgramName(commandLine, &rest);
    // When the command line is empty, the application name becomes argv[0].
    request.argv.push_back(first.empty() ? std::string(lpApplicationName) : first);
  } else {
    size_t start = commandLine.find_first_not_of(" \t");
    if (start == std::string::npos) return fail(ERROR_INVALID_PARAMETER, FALSE);
    if (commandLine[start] == '"') {
      std::string name = splitProgramName(commandLine, &rest);
      if (!resolveProgram(name, &request.program)) return FALSE;
      request.argv.push_back(name);
    } else {
      // An unquoted name with blanks: as Windows does, the shortest leading run of words that
      // names a program is the program.
      bool found = false;
      DWORD error = 0;
      // Tries each place where a word ends, shortest first. For `C:\Program Files\app.exe -x` it
      // tries `C:\Program` first, then `C:\Program Files\app.exe`.
      for (size_t end = start; end <= commandLine.size() && !found; ++end) {
        if (end < commandLine.size() && !isBlank(commandLine[end])) continue;
        // A blank after another blank ends no new word, so a double space gives no extra
        // candidate.
        if (isBlank(commandLine[end - 1])) continue;  // runs of blanks end one word
        std::string name = commandLine.substr(start, end - start);
        if (resolveProgram(name, &request.program)) {
          request.argv.push_back(name);
          rest = commandLine.substr(end);
          found = true;
        } else if (error == 0) {
          error = GetLastError();  // what the first word alone gave
        }
      }
      if (!found) return fail(error, FALSE);
    }
  }
  // Resolution only proved that a regular file exists; this also checks that it can be executed.
  if (!checkProgram(request.program)) return FALSE;
  for (auto& a : splitArguments(rest)) request.argv.push_back(a);
  if (lpCurrentDirectory && *lpCurrentDirectory) {
    DWORD error = 0;
    if (!toPosixPath(lpCurrentDirectory, &request.directory, &error)) return fail(error, FALSE);
    struct stat st;
    if (stat(request.directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return fail(ERROR_DIRECTORY, FALSE);
  }
  if (lpEnvironment) {
    std::vector<std::string> env;
    if (dwCreationFlags & CREATE_UNICODE_ENVIRONMENT) {
      // The block is a list of zero-terminated strings that ends with an empty string.
      for (const wchar_t* e = static_cast<const wchar_t*>(lpEnvironment); *e; e += wcslen(e) + 1) {
        int size = WideCharToMultiByte(CP_ACP, 0, e, -1, nullptr, 0, nullptr, nullptr);
        // The first call gives the size needed. A size of zero still gets one byte, so the second
        // call writes into valid storage.
        std::string narrow(size_t(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_ACP, 0, e, -1, narrow.data(), size, nullptr, nullptr);
        // Drops the terminating zero the conversion wrote, along with anything after it.
        narrow.resize(strlen(narrow.c_str()));
        env.push_back(narrow);
      }
    } else {
      for (const char* e = static_cast<const char*>(lpEnvironment); *e; e += strlen(e) + 1)
        env.emplace_back(e);
    }
    request.environment = env;
  }
  if (lpStartupInfo->dwFlags & STARTF_USESTDHANDLES) {
    HANDLE given[3] = {lpStartupInfo->hStdInput, lpStartupInfo->hStdOutput,
                       lpStartupInfo->hStdError};
    for (int i = 0; i < 3; ++i) {
      int fd = (given[i] && given[i] != INVALID_HANDLE_VALUE) ? descriptorOf(given[i]) : -1;
      // Under STARTF_USESTDHANDLES a stream with no usable handle goes to /dev/null. Without the
      // flag all three streams are inherited.
      request.streams[i] = fd >= 0 ? fd : -2;  // no handle: the stream leads nowhere
    }
  }
  auto child = spawn(request);
  if (!child) return FALSE;
  lpProcessInformation->hProcess = makeHandle(HandleKind::Process, child);
  // The thread handle is the same child under another kind, and its id is the pid as well.
  lpProcessInformation->hThread = makeHandle(HandleKind::Thread, child);
  lpProcessInformation->dwProcessId = static_cast<DWORD>(child->pid);
  lpProcessInformation->dwThreadId = static_cast<DWORD>(child->pid);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  auto child = childOf(hHandle, true);
  if (!child) return WAIT_FAILED;
  // INFINITE becomes a negative timeout, which waitChild treats as no limit.
  int64_t timeout = dwMilliseconds == INFINITE ? -1 : int64_t(dwMilliseconds);
  return waitChild(*child, timeout) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  // Returns STILL_ACTIVE while the child runs, since collect reaps without blocking.
  auto child = childOf(hProcess, false);
  if (!child) return FALSE;
  if (!lpExitCode) return fail(ERROR_INVALID_PARAMETER, FALSE);
  *lpExitCode = collect(*child) ? static_cast<DWORD>(child->exitCode) : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  auto child = childOf(hProcess, false);
  if (!child) return FALSE;
  // A child that has already ended cannot be terminated; its recorded exit code stays.
  if (collect(*child)) return fail(ERROR_ACCESS_DENIED, FALSE);
  {
    std::lock_guard lock(child->mutex);
    // Stored before the kill so that collect, which may run right after, reports uExitCode.
    child->terminatedWith = uExitCode;
  }
  if (::kill(child->pid, SIGKILL) != 0) return fail(ERROR_ACCESS_DENIED, FALSE);
  return TRUE;
}

DWORD GetCurrentProcessId(void) {
  return static_cast<DWORD>(getpid());
}

void Sleep(DWORD dwMilliseconds) {
  // Each call appends a line such as "Sleep 250" to the named file before sleeping.
  if (const char* log = std::getenv("VEXTRA_SLEEP_LOG"); log && *log) {
    int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd >= 0) {
      std::string line = "Sleep " + std::to_string(dwMilliseconds) + "\n";
      (void)!::write(fd, line.data(), line.size());
      ::close(fd);
    }
  }
  if (dwMilliseconds == INFINITE) {
    // An infinite sleep waits for signals forever and never returns.
    for (;;) pause();
  }
  double scale = 1.0;
  if (const char* value = std::getenv("VEXTRA_TIME_SCALE"); value && *value) {
    char* end = nullptr;
    double parsed = std::strtod(value, &end);
    // A value that is unparsable, negative, infinite or NaN leaves the scale at 1. A scale of 0
    // makes every finite sleep return at once.
    if (end != value && std::isfinite(parsed) && parsed >= 0) scale = parsed;
  }
  double ms = double(dwMilliseconds) * scale;
  if (ms <= 0) return;
  // Splits the scaled time into seconds and nanoseconds. 2500 ms gives 2 s plus 500000000 ns, and
  // 3000 ms at scale 0.5 gives 1 s plus 500000000 ns.
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(std::fmod(ms, 1000.0) * 1e6)};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

DWORD GetTickCount(void) {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  // Milliseconds of the monotonic clock, cut to 32 bits, so the count wraps around like the
  // Windows tick count.
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // extern "C"
