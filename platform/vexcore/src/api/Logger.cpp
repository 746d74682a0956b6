// Logger: named loggers, the in-memory record of every line (for tests) and the VEXTRA_LOG file.
// Loggers and the record are never destroyed: libraries log while they unload.
#include "vexcore/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr size_t kMaxRecords = 100000;

struct LogState {
  std::mutex mutex;
  std::map<std::string, Logger*> loggers;
  std::deque<Logger::Record> records;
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
  std::string message = text ? text : "";
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.records.size() >= kMaxRecords) s.records.pop_front();
  s.records.push_back({name_, level, message});

  const char* path = std::getenv("VEXTRA_LOG");
  if (!path || !*path) return;
  FILE* f = std::fopen(path, "a");
  if (!f) return;  // logging never fails the caller
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::fprintf(f, "%s %s %s: %s\n", stamp, level, name_.c_str(), message.c_str());
  std::fclose(f);
}

std::vector<Logger::Record> Logger::records() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return {s.records.begin(), s.records.end()};
}

std::vector<std::string> Logger::texts(const char* loggerName) {
  std::string key = (loggerName && *loggerName) ? loggerName : "default";
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<std::string> out;
  for (const auto& r : s.records)
    if (r.logger == key) out.push_back(r.text);
  return out;
}

void Logger::clearRecords() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.records.clear();
}
