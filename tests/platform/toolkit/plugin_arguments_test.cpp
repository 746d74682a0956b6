// Tests of how the host turns the paths in the plug-in's arguments into Windows form.
#include <gtest/gtest.h>
#include <vexwin/paths.h>

#include <filesystem>

#include "cadhost/PluginArguments.h"

namespace {

struct ArgumentCase {
  std::string name;
  std::string given;
  std::string expected;  // "{W:path}" stands for the Windows form of the POSIX path
};

// Replaces the first "{W:...}" in text with toWindowsPath of what it encloses; text without one is
// returned as is. For example, "+output={W:/a}\" becomes "+output=" plus the Windows form of "/a"
// plus "\".
std::string expand(const std::string& text) {
  size_t at = text.find("{W:");
  if (at == std::string::npos) return text;
  size_t end = text.find('}', at);
  return text.substr(0, at) + vexwin::toWindowsPath(text.substr(at + 3, end - at - 3)) +
         text.substr(end + 1);
}

class PluginArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(PluginArgumentTest, PathValuesBecomeAbsoluteWindowsPaths) {
  EXPECT_EQ(vexhost::convertPluginArgument(GetParam().given), expand(GetParam().expected));
}

// The process's working directory, read at static initialisation, which relative plug-in paths are
// expected to resolve against.
const std::string cwd = std::filesystem::current_path().string();

// Only the input, output and stampfile values, in any case, are converted. Relative values become
// absolute, a trailing folder slash becomes a backslash, and quotes stay. Drive paths, empty
// values, other options and switches stay unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PluginArgumentTest,
    ::testing::Values(
        ArgumentCase{"absolute_input", "+input=/data/plate.prt", "+input={W:/data/plate.prt}"},
        ArgumentCase{"relative_output", "+output=out/p.vPRT", "+output={W:" + cwd + "/out/p.vPRT}"},
        ArgumentCase{"folder_output", "+output=out/dir/", "+output={W:" + cwd + "/out/dir}\\"},
        ArgumentCase{"prefix_any_case", "+INPUT=/a.prt", "+INPUT={W:/a.prt}"},
        ArgumentCase{"quoted_kept", "+output=\"/a b/p.vPRT\"", "+output=\"{W:/a b/p.vPRT}\""},
        ArgumentCase{"stampfile", "+stampfile=/img/s.png", "+stampfile={W:/img/s.png}"},
        ArgumentCase{"drive_path_kept", "+input=C:\\m\\a.prt", "+input=C:\\m\\a.prt"},
        ArgumentCase{"empty_kept", "+input=", "+input="},
        ArgumentCase{"bare_stampfile_kept", "+stampfile", "+stampfile"},
        ArgumentCase{"other_kept", "+tessellation=/x", "+tessellation=/x"},
        ArgumentCase{"switch_kept", "+batchvdrw", "+batchvdrw"},
        ArgumentCase{"minus_switch_kept", "-AspectRatio", "-AspectRatio"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

}  // namespace
