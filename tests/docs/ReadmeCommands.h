// The commands a README shows, read without a shell: every line of its ```sh blocks and every
// table cell whose code starts a command, each split into its environment, words and exit code.
#pragma once

#include <string>
#include <vector>

namespace readme {

struct Command {
  int line = 0;                      // where it starts in the README
  std::string text;                  // as the README shows it (continuations joined)
  std::vector<std::string> env;      // leading NAME=VALUE words
  std::vector<std::string> args;     // the program and its arguments
  int exitCode = 0;                  // from a trailing "# exits N", else 0
  std::string error;                 // why it cannot run without a shell (then args is empty)
};

// Splits one command line as a POSIX shell would for this subset: blanks, '...' and "..."
// quoting, a backslash outside quotes, $PWD (outside single quotes) as `pwd`, leading NAME=VALUE
// words, and a trailing comment. Pipes, redirections, lists, globs, other expansions and
// substitutions are refused with the reason in `error`.
Command splitCommand(const std::string& text, const std::string& pwd);

// Every command of a README's text in order.
std::vector<Command> readCommands(const std::string& markdown, const std::string& pwd);

}  // namespace readme
