// Reading a README's commands into argument vectors (see ReadmeCommands.h).
#include "ReadmeCommands.h"

#include <cctype>
#include <regex>
#include <sstream>

namespace readme {
namespace {

// A word is a NAME=VALUE assignment when the whole word is a name (a letter or underscore, then
// letters, digits or underscores) followed by '=' and any value, empty included: "X=1" and "Y="
// match, "--opt=x" and "1X=2" do not.
bool isNameAssignment(const std::string& word) {
  static const std::regex kAssignment("[A-Za-z_][A-Za-z0-9_]*=.*");
  return std::regex_match(word, kAssignment);
}

// A table cell's code is a command when its program is one of the tree's: a script or a built
// program (a folder name alone, such as `scripts/`, is not).
bool startsCommand(const std::string& code) {
  // Words are split on whitespace only, without quoting, which is enough to find the program of a
  // table cell.
  std::istringstream words(code);
  std::string word;
  // Leading assignments are skipped, so `word` ends as the first other word; if every word is an
  // assignment, the failed read leaves `word` empty and neither prefix below matches.
  while (words >> word && isNameAssignment(word)) {
  }
  // rfind(prefix, 0) == 0 is a prefix test; the trailing '/' check rejects a bare folder such as
  // `build/` while `build/stage/cadhost` passes.
  return (word.rfind("scripts/", 0) == 0 || word.rfind("build/", 0) == 0) && word.back() != '/';
}

// The exit code a trailing comment promises ("# exits 3"), else 0.
int promisedExit(const std::string& comment) {
  // The search finds "exits N" anywhere in the comment, so "# exits 3" and "# it exits 3 here"
  // both give 3.
  static const std::regex kExits(R"(exits (\d+))");
  std::smatch m;
  return std::regex_search(comment, m, kExits) ? std::stoi(m[1].str()) : 0;
}

}  // namespace

// One left-to-right pass builds the words; each quote or escape branch consumes its whole span and
// moves `i` past it, so the blank test only ever sees unquoted blanks.
Command splitCommand(const std::string& text, const std::string& pwd) {
  Command c;
  c.text = text;
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  // Refusal keeps `text` and `exitCode` but empties `args` and `env`, so a caller never runs a
  // half-split command.
  auto refuse = [&](const std::string& why) {
    c.error = why;
    c.args.clear();
    c.env.clear();
    return c;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ' || ch == '\t') {
      if (inWord) words.push_back(word), word.clear(), inWord = false;
      continue;
    }
    // '#' starts a comment only at the start of a word, as in a shell: "prog a#b" keeps "a#b" as
    // one word.
    if (ch == '#' && !inWord) {
      c.exitCode = promisedExit(text.substr(i));
      break;
    }
    // This is set before the quote branches, so an empty quoted string such as '' still yields an
    // empty word.
    inWord = true;
    if (ch == '\'') {
      size_t end = text.find('\'', i + 1);
      if (end == std::string::npos) return refuse("an unclosed '");
      word += text.substr(i + 1, end - i - 1);
      i = end;
    } else if (ch == '"') {
      // Inside double quotes only $PWD is expanded; `j += 3` plus the loop's `++j` skips the four
      // characters, so "$PWD/x" with pwd "/t" gives "/t/x".
      size_t j = i + 1;
      for (; j < text.size() && text[j] != '"'; ++j) {
        if (text[j] == '\\' || text[j] == '`') return refuse("an escape or ` inside \"...\"");
        if (text[j] == '$') {
          if (text.compare(j, 4, "$PWD") != 0) return refuse("an expansion other than $PWD");
          word += pwd;
          j += 3;
          continue;
        }
        word += text[j];
      }
      // Reaching the end of the text means no closing quote was found.
      if (j == text.size()) return refuse("an unclosed \"");
      i = j;
    } else if (ch == '\\') {
      if (i + 1 == text.size()) return refuse("a \\ at the end");
      word += text[++i];
    } else if (ch == '$') {
      if (text.compare(i, 4, "$PWD") != 0) return refuse("an expansion other than $PWD");
      word += pwd;
      i += 3;
    } else if (std::string("|&;<>`*?[(){}~").find(ch) != std::string::npos) {
      return refuse(std::string("'") + ch + "' needs a shell");
    } else {
      word += ch;
    }
  }
  if (inWord) words.push_back(word);
  size_t first = 0;
  while (first < words.size() && isNameAssignment(words[first])) c.env.push_back(words[first++]);
  c.args.assign(words.begin() + static_cast<long>(first), words.end());
  if (c.args.empty()) return refuse("no program");
  return c;
}

// Fence lines open and close blocks; lines of a ```sh block are joined across trailing backslashes
// and split, and outside blocks only table rows are scanned for code spans.
std::vector<Command> readCommands(const std::string& markdown, const std::string& pwd) {
  std::vector<Command> commands;
  std::istringstream in(markdown);
  std::string line, pending;
  int number = 0, pendingLine = 0;
  bool inShell = false, inOtherBlock = false;
  auto add = [&](const std::string& text, int at) {
    Command c = splitCommand(text, pwd);
    c.line = at;
    commands.push_back(c);
  };
  while (std::getline(in, line)) {
    ++number;
    // Any line starting with ``` closes whichever block is open, and only exactly "```sh" opens a
    // shell block ("```bash" counts as another block).
    if (line.rfind("```", 0) == 0) {
      if (inShell || inOtherBlock) {
        inShell = inOtherBlock = false;
      } else {
        (line == "```sh" ? inShell : inOtherBlock) = true;
      }
      continue;
    }
    if (inOtherBlock) continue;
    if (inShell) {
      if (pending.empty()) pendingLine = number;
      if (!line.empty() && line.back() == '\\') {
        // The backslash is dropped and a blank put in its place, so the joined parts stay separate
        // words.
        pending += line.substr(0, line.size() - 1) + " ";
        continue;
      }
      pending += line;
      size_t start = pending.find_first_not_of(" \t");
      // Blank lines and comment-only lines are not commands.
      if (start != std::string::npos && pending[start] != '#') add(pending, pendingLine);
      pending.clear();
      continue;
    }
    if (line.rfind("|", 0) != 0) continue;
    // Code spans of a table row.
    for (size_t open = line.find('`'); open != std::string::npos;) {
      size_t close = line.find('`', open + 1);
      // An unpaired backtick ends the scan of this row.
      if (close == std::string::npos) break;
      const std::string code = line.substr(open + 1, close - open - 1);
      if (startsCommand(code)) add(code, number);
      // The next search starts after the closing backtick, so it is never taken for an opening
      // one.
      open = line.find('`', close + 1);
    }
  }
  return commands;
}

}  // namespace readme
