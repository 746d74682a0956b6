// writeLogFile: formatted text appended to "vextraProeLog.txt" in the current directory.
#include "LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "vex_test_support.h"

namespace {

TEST(LogFile, AppendsFormattedTextInTheCurrentDirectory) {
  auto dir = vextest::makeDir("log");
  auto previous = std::filesystem::current_path();
  // writeLogFile writes into the current directory, so that directory is switched to a fresh
  // folder and restored before the file is read.
  std::filesystem::current_path(dir);
  EXPECT_TRUE(writeLogFile("%s=%d\n", ProEString("quality"), 25));
  EXPECT_TRUE(writeLogFile("100%% %s\n", "done"));
  std::filesystem::current_path(previous);
  // Both calls append to the same file; %% gave one %, and a ProEString served for %s.
  EXPECT_EQ(vextest::readFile(dir / "vextraProeLog.txt"), "quality=25\n100% done\n");
}

}  // namespace
