// cadhost opening part models: model files with versions, STEP files, and the error that names
// the file, the place and the fault of a broken one.
#include <gtest/gtest.h>
#include <vex_process.h>
#include <vex_test_support.h>

#include <filesystem>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The code stays -1 until a run sets it.
struct HostResult {
  int code = -1;
  std::string out, err;
};

class PartCadhostTest : public ::testing::Test {
 protected:
  // The registration file names FAKE_PLUGIN as the program to start and text as its text folder;
  // every run passes it to cadhost.
  void SetUp() override {
    dir_ = vextest::makeDir("cadhost_parts");
    vextest::writeFile(dir_ / "protk.dat", std::string("name fake\nstartup dll\nexec_file ") +
                                               FAKE_PLUGIN + "\ntext_dir text\nend\n");
  }
  // Runs cadhost with the registration and work folder first, then the test's own arguments.
  // Standard output and error go to files in dir_ and are read back into the result.
  HostResult run(std::vector<std::string> args) {
    std::vector<std::string> argv{CADHOST, "--registration", (dir_ / "protk.dat").string(),
                                  "--workdir", dir_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    HostResult r;
    r.code = vextest::runProgram(argv, out, err);
    r.out = vextest::readFile(out);
    r.err = vextest::readFile(err);
    return r;
  }
  fs::path dir_;
};

TEST_F(PartCadhostTest, OpensTheHighestVersionOfAPartAndAStepPart) {
  std::string box =
      R"({"features": [{"id": 1, "type": "protrusion", "add": {"box": {"size": [1, 2, 3]}}}]})";
  // Given block.prt, the host opens the highest version, .7 rather than .1. The 1 × 2 × 3 box then
  // reports volume 6.
  vextest::writeFile(dir_ / "block.prt.1", box);
  vextest::writeFile(dir_ / "block.prt.7", box);
  HostResult r = run({"--open", (dir_ / "block.prt").string(), "--summary"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("model 1: type 2 name block file " + (dir_ / "block.prt.7").string()),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("part block: units mm kg\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  mass properties: volume 6 "), std::string::npos) << r.out;
  fs::path step = vextest::sharedStepFile("face_recognition_sample_part.stp");
  // The shared sample may be absent, so the test is skipped rather than failed.
  if (!fs::exists(step))
    GTEST_SKIP() << "the shared STEP sample " << step << " is not on this machine";
  r = run({"--open", step.string(), "--summary"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("type 2 name face_recognition_sample_part"), std::string::npos) << r.out;
}

// A STEP file that lost a face (one face's id given to another): the host opens what it could
// translate and says what it lost, in the message area and on standard error.
TEST_F(PartCadhostTest, DamagedStepFileIsOpenedWithAWarningOfWhatItLost) {
  fs::path step = vextest::sharedStepFile("face_recognition_sample_part.stp");
  if (!fs::exists(step))
    GTEST_SKIP() << "the shared STEP sample " << step << " is not on this machine";
  std::string text = vextest::readFile(step);
  // Finds the ids of the first two ADVANCED_FACE entities and overwrites the second id with the
  // first, so two entities share one id.
  std::regex face("(#[0-9]+)=ADVANCED_FACE");
  auto first = std::sregex_iterator(text.begin(), text.end(), face), second = std::next(first);
  ASSERT_NE(second, std::sregex_iterator());
  text.replace(size_t(second->position(1)), size_t(second->length(1)), (*first)[1].str());
  vextest::writeFile(dir_ / "damaged.stp", text);
  HostResult r = run({"--open", (dir_ / "damaged.stp").string(), "--summary", "--messages"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string warning =
      (dir_ / "damaged.stp").string() + ": a damaged STEP file: 1 entity (1 CLOSED_SHELL) was not translated";
  EXPECT_NE(r.err.find("host: warning: " + warning + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("message (host): " + warning + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("type 2 name damaged"), std::string::npos) << r.out;
}

struct BrokenPart {
  const char* name;
  const char* text;
  const char* error;  // after "file: "
};

void PrintTo(const BrokenPart& c, std::ostream* os) {
  *os << c.name;
}

class BrokenPartInCadhost : public PartCadhostTest,
                            public ::testing::WithParamInterface<BrokenPart> {};

// The host neither aborts nor loads anything: it names the file, the place and the fault.
TEST_P(BrokenPartInCadhost, NamesFilePlaceAndFault) {
  vextest::writeFile(dir_ / "bad.prt", GetParam().text);
  HostResult r = run({"--open", (dir_ / "bad.prt").string(), "--summary"});
  // Exit code 70: the error names the file, then the place and fault, and no model is listed.
  EXPECT_EQ(r.code, 70);
  EXPECT_NE(r.err.find((dir_ / "bad.prt").string() + ": " + GetParam().error), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out.find("model 1"), std::string::npos) << r.out;
}

// The unknown unit is placed by its path in the document. Density 1e400 is placed at column 43,
// where that number starts in its line.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenPartInCadhost,
    ::testing::Values(
        BrokenPart{"UnknownUnit", R"({"units": {"length": "furlong"}, "features": []})",
                   "/units/length: an unknown length unit \"furlong\""},
        BrokenPart{"NumberBeyondTheDoubleRange", "1e3030=",
                   "line 1, column 1: a number beyond the range"},
        BrokenPart{"DensityBeyondTheDoubleRange",
                   R"({"material": {"name": "STEEL", "density": 1e400}, "features": []})",
                   "line 1, column 43: a number beyond the range"}),
    [](const ::testing::TestParamInfo<BrokenPart>& info) { return std::string(info.param.name); });

}  // namespace
