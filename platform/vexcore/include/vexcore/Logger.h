// Logger: named loggers writing one line per message. Every line is kept in memory (the last
// 100000, for tests) and appended to the file named by the environment variable VEXTRA_LOG when
// it is set. Loggers live for the whole process (they are used while libraries unload).
#pragma once

#include <string>
#include <vector>

class Logger {
 public:
  struct Record {
    std::string logger;  // the logger's name ("default" for the null name)
    std::string level;   // "DEBUG", "INFO", "WARN", "ERROR"
    std::string text;
  };

  // The logger of that name, made on first use; a null or empty name gives the default logger.
  static Logger* getLogger(const char* name);

  void debug(const char* text);
  void info(const char* text);
  void warn(const char* text);
  void error(const char* text);
  const std::string& getName() const { return name_; }

  // What was logged since the start or the last clearRecords, oldest first.
  static std::vector<Record> records();
  // Only the texts of one logger ("default" for the one of getLogger(nullptr)).
  static std::vector<std::string> texts(const char* loggerName);
  static void clearRecords();

 private:
  explicit Logger(std::string name) : name_(std::move(name)) {}
  void write(const char* level, const char* text);
  std::string name_;
};
