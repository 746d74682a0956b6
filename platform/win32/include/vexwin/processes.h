// The processes that ShellExecuteExA and CreateProcessA started in this process, and the
// command-line splitting they use, for tests and the other stand-ins.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vexwin {

// Splits an argument text by the Windows C runtime's rules (blanks and tabs separate; 2n
// backslashes before '"' give n and the quote toggles; 2n+1 give n and a literal '"'; inside
// quotes '""' gives '"' and stays quoted; an open quote runs to the end).
std::vector<std::string> splitArguments(const std::string& text);

// Splits a whole command line: the program name (quotes only, no escapes) and the arguments.
// `rest` receives the text after the program name.
std::string splitProgramName(const std::string& commandLine, std::string* rest);

// Quotes one argument so that splitArguments gives it back unchanged.
std::string quoteArgument(const std::string& argument);

struct SpawnRecord {
  pid_t pid = 0;
  std::string program;            // the POSIX path that was started
  std::vector<std::string> argv;  // argv[0] is the program as the caller named it
};

// Every process started so far, in order.
std::vector<SpawnRecord> spawnedProcesses();

// Waits for a process started here (also after its handle was closed). A negative timeout waits
// without limit. True and *exitCode when it ended; false on timeout or an unknown pid.
bool waitSpawned(pid_t pid, int timeoutMs, int* exitCode);

}  // namespace vexwin
