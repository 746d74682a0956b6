// The fixture of the host tests: a fresh session with a text folder of its own, and cleared
// UI scripts, records and failure injections.
#pragma once

#include <gtest/gtest.h>
#include <vex_control.h>
#include <vex_test_support.h>

#include <string>

#include "host/Session.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexctl::uiScriptClear();
    vexctl::uiRecordClear();
    vexctl::clearInjections();
    session().reset();
    textDir_ = vextest::makeDir("text");
    session().setPlugin("", textDir_.string());
  }
  void TearDown() override {
    vexctl::clearInjections();
    vexctl::uiScriptClear();
  }

  static vexhost::Session& session() { return vexhost::Session::instance(); }
  // Writes a file into the text folder.
  void writeText(const std::string& name, const std::string& content) {
    vextest::writeFile(textDir_ / name, content);
  }
  const std::filesystem::path& textDir() const { return textDir_; }

 private:
  std::filesystem::path textDir_;
};
