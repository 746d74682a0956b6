// Logger: named loggers, the in-memory record of every line (for tests) and the VEXTRA_LOG file.
// Loggers and the record are never destroyed: libraries log while they unload. The record is a
// ring of the latest lines whose texts are overwritten in place, so a line costs no allocation
// once the ring is full.
#include "vexcore/Logger.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr size_t kMaxRecords = 100000;

struct LogState {
  std::mutex mutex;
  std::map<std::string, Logger*> loggers;
  std::vector<Logger::Record> records;  // a ring once it holds kMaxRecords
  size_t oldest = 0;                    // where the ring starts
  bool unwritableNamed = false;         // the VEXTRA_LOG file that cannot be opened was named

  template <typename Visit>
  void forEachRecord(Visit visit) const {
    for (size_t i = 0; i < records.size(); ++i) visit(records[(oldest + i) % records.size()]);
  }
};

LogState& state() {
  static LogState* s = new LogState();  // immortal
  return *s;
}

}  // namespace

Logger* Logger::getLogger(const char* name) {
  std::string key = (name && *name) ? name : "default";
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.loggers.find(key);
  if (it != s.loggers.end()) return it->second;
  Logger* logger = new Logger(key);  // immortal
  s.loggers.emplace(key, logger);
  return logger;
}

void Logger::debug(const char* text) { write("DEBUG", text); }
void Logger::info(const char* text) { write("INFO", text); }
void Logger::warn(const char* text) { write("WARN", text); }
void Logger::error(const char* text) { write("ERROR", text); }

void Logger::write(const char* level, const char* text) {
  const char* message = text ? text : "";
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.records.size() < kMaxRecords) {
    s.records.push_back({name_, level, message});
  } else {
    Logger::Record& record = s.records[s.oldest];
    record.logger = name_;
    record.level = level;
    record.text = message;
    s.oldest = (s.oldest + 1) % s.records.size();
  }

  const char* path = std::getenv("VEXTRA_LOG");
  if (!path || !*path) return;
  FILE* f = std::fopen(path, "a");
  if (!f) {
    // Logging never fails the caller; a log that cannot be opened is named once a process.
    if (!s.unwritableNamed) {
      s.unwritableNamed = true;
      std::fprintf(stderr, "the log %s cannot be written (%s): nothing is logged there\n", path,
                   std::strerror(errno));
    }
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::fprintf(f, "%s %s %s: %s\n", stamp, level, name_.c_str(), message);
  std::fclose(f);
}

std::vector<Logger::Record> Logger::records() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<Record> out;
  out.reserve(s.records.size());
  s.forEachRecord([&](const Record& r) { out.push_back(r); });
  return out;
}

std::vector<std::string> Logger::texts(const char* loggerName) {
  std::string key = (loggerName && *loggerName) ? loggerName : "default";
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<std::string> out;
  s.forEachRecord([&](const Record& r) {
    if (r.logger == key) out.push_back(r.text);
  });
  return out;
}

void Logger::clearRecords() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.records.clear();
  s.oldest = 0;
}
