// Logger: the null name gives the default logger, every line is recorded in order for tests, and
// lines are appended to the file named by VEXTRA_LOG when it is set.
#include <gtest/gtest.h>

#include <string>

#include "vex_test_support.h"
#include "vexcore/Logger.h"

namespace {

TEST(Logger, NullNameGivesTheDefaultLoggerAndLinesAreRecordedInOrder) {
  vextest::ScopedEnv noFile("VEXTRA_LOG", nullptr);
  Logger::clearRecords();
  Logger* log = Logger::getLogger(nullptr);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(Logger::getLogger(""), log);
  EXPECT_EQ(log->getName(), "default");
  log->info("ProEApp::getCurrent");
  Logger::getLogger("vexcore")->warn("elsewhere");
  log->info("ProEApp::getAddinLocation");
  EXPECT_EQ(Logger::texts(nullptr),
            (std::vector<std::string>{"ProEApp::getCurrent", "ProEApp::getAddinLocation"}));
  auto records = Logger::records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].logger, "vexcore");
  EXPECT_EQ(records[1].level, "WARN");
  Logger::clearRecords();
  EXPECT_TRUE(Logger::records().empty());
}

TEST(Logger, LinesAreAppendedToTheVextraLogFile) {
  auto dir = vextest::makeDir("log");
  std::string path = (dir / "vextra.log").string();
  vextest::writeFile(path, "earlier line\n");
  {
    vextest::ScopedEnv file("VEXTRA_LOG", path.c_str());
    Logger::getLogger(nullptr)->info("write_vmodel");
    Logger::getLogger(nullptr)->error(nullptr);  // a null text is an empty line, not a crash
  }
  Logger::getLogger(nullptr)->info("not in the file");
  std::string text = vextest::readFile(path);
  EXPECT_EQ(text.rfind("earlier line\n", 0), 0u);
  EXPECT_NE(text.find(" INFO default: write_vmodel\n"), std::string::npos);
  EXPECT_NE(text.find(" ERROR default: \n"), std::string::npos);
  EXPECT_EQ(text.find("not in the file"), std::string::npos);
}

TEST(Logger, AnUnwritableLogFileDoesNotStopLogging) {
  vextest::ScopedEnv file("VEXTRA_LOG", "/nonexistent-dir/vextra.log");
  Logger::clearRecords();
  Logger::getLogger(nullptr)->info("still recorded");
  EXPECT_EQ(Logger::texts(nullptr), std::vector<std::string>{"still recorded"});
}

}  // namespace
