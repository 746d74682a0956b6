// Headless and J-Link publishing through the staged host: the file a headless start writes
// (header texts, export parameters, what the option arguments add), the user's registry options
// after the run, a J-Link task beside a model the user has open, and failures that write nothing.
#include <gtest/gtest.h>
#include <vexwin/paths.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostFolder;
using e2e::HostRun;
using e2e::linesStartingWith;
using nlohmann::json;
using vextest::runProgram;

constexpr const char* kOptionsKey = "HKEY_CURRENT_USER\\Software\\Vextra\\PROEOptions";

// A small red PNG for the stamp.
std::string stampImage() {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
      0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x00, 0x08, 0xfe, 0x01, 0xff, 0xc6, 0x9e,
      0x79, 0xf7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The length argument keeps every byte of the table, including the zero bytes inside it; the
  // constructor that takes only a char pointer would stop at the first zero.
  return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

// Each test gets its own host folder holding copies of plate.prt and shaft.prt, an empty out
// folder for the publishes and logo.png for the stamp options; run and headless both start the
// host inside that folder.
class HeadlessInHost : public testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so files written by one test never land in
    // another test's folder.
    folder_ =
        std::make_unique<HostFolder>(testing::UnitTest::GetInstance()->current_test_info()->name());
    // copy_file with default options fails if the target already exists, which is why later tests
    // check for plate.prt and shaft.prt before copying an example themselves.
    for (const char* name : {"plate.prt", "shaft.prt"})
      fs::copy_file(vextest::sourceDir() / "examples" / name, dir() / name);
    // Outputs are named "out/<name>", so the folder must exist before any publish; the failure
    // tests also count what ends up in it.
    fs::create_directories(dir() / "out");
    vextest::writeFile(dir() / "logo.png", stampImage());
  }
  const fs::path& dir() const { return folder_->dir(); }
  // Arguments are passed as given, so relative input and output names resolve in the test's own
  // folder.
  HostRun run(const std::vector<std::string>& args) const { return folder_->run(args); }

  // The output name has no extension; the checks expect the host to add ".vPRT" for a part. For
  // example, headless({"+Mass"}) runs the host with {"+batchvdrw", "+input=plate.prt",
  // "+output=out/plate", "+Mass"}, and the test then reads out/plate.vPRT.
  HostRun headless(std::vector<std::string> options, const std::string& input = "plate.prt",
                   const std::string& output = "out/plate") const {
    // The three fixed arguments come first and the options are appended after them, in the order
    // given.
    std::vector<std::string> args{"+batchvdrw", "+input=" + input, "+output=" + output};
    args.insert(args.end(), options.begin(), options.end());
    return run(args);
  }

  // The scene of a viewer file as vexdump prints it.
  json scene(const fs::path& file) const { return e2e::dumpedScene(file, dir() / "dump.json"); }

  // The Khronos validator's report of a file.
  void expectValid(const fs::path& file) const {
    // The report is written to report.json; ASSERT_TRUE inside this void helper returns only from
    // the helper, so the calling test goes on after a missing report.
    auto report = vextest::validateGltf(file, dir() / "report.json");
    ASSERT_TRUE(report);
    json issues = report->json["issues"];
    // Printing the issues object on failure shows the validator's messages next to the count.
    EXPECT_EQ(issues["numErrors"], 0) << issues.dump();
    EXPECT_EQ(report->code, 0);
  }

  json registryOptions() const {
    // Parsing with exceptions turned off, then taking the options key the test itself wrote under
    // "keys".
    json r = json::parse(vextest::readFile(folder_->registryFile()), nullptr, false);
    return r["keys"][kOptionsKey];
  }

  // Every success and failure test expects this log to be empty, so no run may leave a model
  // recorded as crashed.
  std::string crashList() const { return vextest::readFile(dir() / "vextraCrashFile.log"); }

  std::unique_ptr<HostFolder> folder_;
};

TEST_F(HeadlessInHost, WritesAValidFileWithTheHeaderAndParametersOfAHeadlessSave) {
  // With no options, the file shows the defaults a headless save uses.
  HostRun r = headless({});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fs::path file = dir() / "out" / "plate.vPRT";
  ASSERT_TRUE(fs::is_regular_file(file));
  expectValid(file);
  json s = scene(file);
  EXPECT_EQ(s["header"]["title"], "ProEngineer - 28 - 2021340");
  EXPECT_EQ(s["header"]["version"], "Vexpub Version : 7.0");
  EXPECT_EQ(s["header"]["build"], "BuildCode: 10.3.0.102");
  const json& p = s["exportParams"];
  // None of these parameters is set by an argument here, so they show the values a headless start
  // writes on its own.
  EXPECT_EQ(p["previousExportCrashed"], 0);
  EXPECT_EQ(p["shadedSolids"], 1);
  EXPECT_EQ(p["enableViewerTools"], 1);
  EXPECT_EQ(p["measure"], 0);
  EXPECT_EQ(p["stl"], 0);
  EXPECT_EQ(p["shaded"], 1);
  EXPECT_EQ(p["hiddenLines"], 0);
  EXPECT_EQ(p["unitCode"], 0);
  EXPECT_EQ(p["displayMode"], 0);
  EXPECT_EQ(p["sceneKind"], 0);
  EXPECT_EQ(p["backgroundColor"], 0x009B5D00);
  // Without "+Config" only the one configuration "Default" is written, and without "+Mass" it has
  // no mass properties.
  ASSERT_EQ(s["configurations"].size(), 1u);
  EXPECT_EQ(s["configurations"][0]["name"], "Default");
  EXPECT_TRUE(s["configurations"][0]["massProperties"].empty());
  EXPECT_TRUE(s["stamps"].empty());
  EXPECT_EQ(crashList(), "");
}

TEST_F(HeadlessInHost, OptionArgumentsAddWhatTheyName) {
  // The stamp file is given as an absolute path inside the test folder; "+stampalignment=3" is
  // carried through as the stamp's alignment value.
  HostRun r = headless({"+MASS", "+Config", "+Stamp", "+stampfile=" + (dir() / "logo.png").string(),
                        "+stampalignment=3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fs::path file = dir() / "out" / "plate.vPRT";
  expectValid(file);
  json s = scene(file);
  // Every family-table instance in every simplified representation.
  EXPECT_EQ(s["configurations"].size(), 6u);
  // The configuration's name is printed on failure, so an empty entry can be told apart from the
  // others.
  for (const json& c : s["configurations"]) EXPECT_FALSE(c["massProperties"].empty()) << c["name"];
  // The first mass property line of the first configuration carries the model's material text.
  EXPECT_EQ(s["configurations"][0]["massProperties"][0]["text"], "AL6061");
  ASSERT_EQ(s["stamps"].size(), 1u);
  EXPECT_EQ(s["stamps"][0]["alignment"], 3);
  EXPECT_EQ(s["stamps"][0]["image"]["width"], 2);
  // None of these arguments is "+Measure", so the measure flag stays at its headless value of 0.
  EXPECT_EQ(s["exportParams"]["measure"], 0);
}

// The file names the stamp image but not the folder it was taken from on the publisher's disk.
TEST_F(HeadlessInHost, StampKeepsTheImageNameWithoutItsFolder) {
  // The folder has a name of its own, so its bare name can be searched for in the written bytes
  // without matching anything else in the output.
  const fs::path folder = dir() / "private-stamp-folder";
  fs::create_directories(folder);
  vextest::writeFile(folder / "logo.png", stampImage());
  HostRun r = headless({"+Stamp", "+stampfile=" + (folder / "logo.png").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fs::path file = dir() / "out" / "plate.vPRT";
  json s = scene(file);
  ASSERT_EQ(s["stamps"].size(), 1u);
  EXPECT_EQ(s["stamps"][0]["imagePath"], "logo.png");
  const std::string bytes = vextest::readFile(file);
  // The folder is checked in three forms: the path as the test wrote it, its Windows form and its
  // bare name; none of them may appear anywhere in the file.
  for (const std::string& path :
       {folder.string(), vexwin::toWindowsPath(folder.string()), folder.filename().string()})
    EXPECT_EQ(bytes.find(path), std::string::npos) << path;
}

// The stamp image options of the command line reach the plug-in through the host.
struct StampOptionCase {
  // The extra command-line argument added after "+Stamp" and the stamp file.
  const char* argument;
  // The flag the stamp is expected to carry once that argument has been applied.
  bool maintainAspectRatio;
  // As above, for the resize flag.
  bool doNotResize;
};

class HeadlessStampOption : public HeadlessInHost,
                            public testing::WithParamInterface<StampOptionCase> {};

TEST_P(HeadlessStampOption, ReachesTheStamp) {
  // Only the third argument differs between the cases, so each case isolates the effect of one
  // argument.
  HostRun r =
      headless({"+Stamp", "+stampfile=" + (dir() / "logo.png").string(), GetParam().argument});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json s = scene(dir() / "out" / "plate.vPRT");
  ASSERT_EQ(s["stamps"].size(), 1u);
  EXPECT_EQ(s["stamps"][0]["maintainAspectRatio"], GetParam().maintainAspectRatio);
  EXPECT_EQ(s["stamps"][0]["doNotResize"], GetParam().doNotResize);
}

// "+Measure" touches neither stamp flag, so its case gives the baseline where both stay true; each
// minus argument turns off exactly one flag.
INSTANTIATE_TEST_SUITE_P(Headless, HeadlessStampOption,
                         testing::Values(StampOptionCase{"-AspectRatio", false, true},
                                         StampOptionCase{"-DoNotResizeImage", true, false},
                                         StampOptionCase{"+Measure", true, true}),
                         [](const testing::TestParamInfo<StampOptionCase>& info) {
                           // Skipping the leading sign gives names such as "AspectRatio"; gtest
                           // accepts only letters, digits and underscores in parameter names, so a
                           // "-" or "+" would be rejected.
                           std::string name = info.param.argument + 1;
                           return name;
                         });

// Counts triangles by treating every three indices of a face as one triangle, summed over every
// face of every body; a face with 36 indices counts 12, and a scene without bodies counts 0.
size_t triangles(const json& scene) {
  size_t count = 0;
  for (const json& body : scene["bodies"])
    for (const json& face : body["faces"]) count += face["indices"].size() / 3;
  return count;
}

TEST_F(HeadlessInHost, DatumsAndAFinerTessellationAddGeometry) {
  // Three publishes of the same part, each to its own output name, so the three files can be
  // compared.
  ASSERT_EQ(headless({}, "plate.prt", "out/plain").exitCode, 0);
  ASSERT_EQ(headless({"+Datums"}, "plate.prt", "out/datums").exitCode, 0);
  ASSERT_EQ(headless({"+TESSELLATION=80"}, "plate.prt", "out/fine").exitCode, 0);
  size_t plain = triangles(scene(dir() / "out" / "plain.vPRT"));
  json fine = scene(dir() / "out" / "fine.vPRT");
  EXPECT_GT(plain, 0u);
  // The datum plane is a face of its own; the finer tessellation gives many more triangles.
  EXPECT_GT(triangles(scene(dir() / "out" / "datums.vPRT")), plain);
  // Integer arithmetic: with plain at 100 triangles, the finer tessellation must give more than
  // 150.
  EXPECT_GT(triangles(fine), plain * 3 / 2);
  expectValid(dir() / "out" / "fine.vPRT");
}

// A quilt the host does not show (hidden, or on a hidden layer) is not published either.
TEST_F(HeadlessInHost, HiddenQuiltsAreNotPublished) {
  // Builds a part's model text from one box feature; the quilt text is spliced in right after that
  // feature, so it must start with its own comma, and the layers text goes inside the layers
  // array.
  auto part = [](const std::string& quilt, const std::string& layers) {
    return R"({"type": "part", "units": {"length": "mm", "mass": "kg"}, "features": [
      {"id": 1, "type": "protrusion", "add": {"box": {"size": [40, 30, 10]}}})" +
           quilt + R"(], "layers": [)" + layers + "]}";
  };
  // The flags are placed just before "plane", so a flag must end with a comma and a space, as in
  // the hidden case.
  auto withQuilt = [](const std::string& flags) {
    return R"(, {"id": 2, "type": "quilt", )" + flags +
           R"("plane": {"origin": [20, 15, 30], "width": 20, "height": 10}})";
  };
  // box.prt has no quilt at all and gives the baseline count the other three are compared against.
  vextest::writeFile(dir() / "box.prt", part("", ""));
  vextest::writeFile(dir() / "shown.prt", part(withQuilt(""), ""));
  vextest::writeFile(dir() / "hidden.prt", part(withQuilt(R"("hidden": true, )"), ""));
  // The hidden layer lists item 2, which is the id withQuilt gives the quilt, so only the quilt
  // sits on that layer.
  vextest::writeFile(dir() / "layered.prt",
                     part(withQuilt(""), R"({"name": "Q", "status": "hidden", "items": [2]})"));
  std::map<std::string, size_t> counts;
  for (const char* name : {"box", "shown", "hidden", "layered"}) {
    // Each model publishes to out/<name>, so the four results are kept side by side.
    HostRun r = headless({}, std::string(name) + ".prt", std::string("out/") + name);
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
    counts[name] = triangles(scene(dir() / "out" / (std::string(name) + ".vPRT")));
  }
  // A shown quilt adds triangles; a hidden one, or one on a hidden layer, leaves the count equal
  // to the box alone.
  EXPECT_GT(counts["shown"], counts["box"]);
  EXPECT_EQ(counts["hidden"], counts["box"]);
  EXPECT_EQ(counts["layered"], counts["box"]);
}

// One model published twice gives the same bytes: holes, curves, edges and datum faces come in
// the host's order, not in the order of where their wrappers happen to live.
class HeadlessExample : public HeadlessInHost, public testing::WithParamInterface<const char*> {};

// The two runs use different output names, so equal bytes also mean the output name itself is not
// written into the file.
TEST_P(HeadlessExample, PublishedTwiceGivesTheSameBytes) {
  std::string name = GetParam();
  // plate.prt and shaft.prt were already copied by SetUp, and copying them again would fail.
  if (!fs::exists(dir() / name))
    fs::copy_file(vextest::sourceDir() / "examples" / name, dir() / name);
  std::vector<std::string> options{"+Datums", "+Mass", "+BOM"};
  ASSERT_EQ(headless(options, name, "out/first").exitCode, 0);
  ASSERT_EQ(headless(options, name, "out/second").exitCode, 0);
  std::string first = vextest::readFile(dir() / "out" / "first.vPRT");
  EXPECT_FALSE(first.empty());
  // Comparing with == prints only the model name on failure, instead of both files' full contents.
  EXPECT_TRUE(first == vextest::readFile(dir() / "out" / "second.vPRT")) << name;
}

// With its configurations and their previews too: no temporary path of a preview picture is
// kept in the file, so the bytes do not change with the run.
TEST_F(HeadlessInHost, ConfigurationsPublishedTwiceGiveTheSameBytesWithoutALocalPath) {
  // SetUp does not copy flange.prt, so this test brings it itself.
  fs::copy_file(vextest::sourceDir() / "examples" / "flange.prt", dir() / "flange.prt");
  ASSERT_EQ(headless({"+Config"}, "flange.prt", "out/first").exitCode, 0);
  ASSERT_EQ(headless({"+Config"}, "flange.prt", "out/second").exitCode, 0);
  std::string first = vextest::readFile(dir() / "out" / "first.vPRT");
  EXPECT_TRUE(first == vextest::readFile(dir() / "out" / "second.vPRT"));
  json configurations = scene(dir() / "out" / "first.vPRT")["configurations"];
  // More than one configuration is required, so the loop below checks several preview names, not
  // only the default.
  ASSERT_GT(configurations.size(), 1u);
  for (const json& c : configurations) {
    std::string path = c["previewPath"];
    // Each preview is named by its configuration name plus ".bmp", with no folder in front.
    EXPECT_EQ(path, c["name"].get<std::string>() + ".bmp");
  }
  // This checks the raw bytes for the ".tmp.bmp" form a temporary preview file would have.
  EXPECT_EQ(first.find(".tmp.bmp"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, HeadlessExample,
                         testing::Values("bracket.prt", "datums.prt", "flange.prt", "plate.prt",
                                         "shaft.prt"));

TEST_F(HeadlessInHost, PublishesAStepFileAsAPart) {
  // The sample lives outside the test folder; when it is missing on the machine the test is
  // skipped rather than failed.
  fs::path step = vextest::sharedStepFile("face_recognition_sample_part.stp");
  if (!fs::is_regular_file(step))
    GTEST_SKIP() << "the shared STEP sample " << step << " is not on this machine";
  // The full STEP path is passed as the input; the output stays relative to the test folder.
  HostRun r = headless({"+Mass"}, step.string(), "out/face");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fs::path file = dir() / "out" / "face.vPRT";
  expectValid(file);
  json s = scene(file);
  // The node is named after the file name without its extension.
  EXPECT_EQ(s["nodes"][0]["name"], "face_recognition_sample_part");
  EXPECT_GT(triangles(s), 0u);
  EXPECT_EQ(s["exportParams"]["sceneKind"], 0);
  EXPECT_FALSE(s["configurations"][0]["massProperties"].empty());
}

TEST_F(HeadlessInHost, AStampFileWithoutTheStampSwitchAddsNoStamp) {
  // The stamp file alone is not enough: without "+Stamp" the scene's stamp list stays empty.
  HostRun r = headless({"+stampfile=" + (dir() / "logo.png").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(scene(dir() / "out" / "plate.vPRT")["stamps"].empty());
}

TEST_F(HeadlessInHost, TheUsersOptionsAreBackExceptThoseTheRunKeeps) {
  // Builds one registry value the way the registry file stores it: the data together with its
  // type.
  auto dword = [](int n) { return json{{"data", n}, {"type", "REG_DWORD"}}; };
  json options = {{"measure", dword(1)},
                  {"export_stl", dword(1)},
                  {"export_shaded", dword(0)},
                  {"export_configs", dword(0)},
                  {"quality", dword(61)},
                  {"config_dialog_option", dword(1)},
                  {"part_config_dialog_option", dword(1)},
                  {"sheet_dialog_option", dword(3)},
                  {"family_table_option", dword(2)},
                  {"part_family_table_option", dword(2)},
                  {"export_mass_property", dword(0)},
                  {"export_part_mass_property", dword(0)},
                  {"export_datums", dword(0)},
                  {"export_part_datums", dword(0)},
                  {"isStamp", dword(0)},
                  {"save_as_type", dword(1)},
                  {"bom_table_option", dword(2)},
                  {"export_bom_table", dword(1)},
                  {"last_save_path", {{"data", "C:\\Users\\me"}, {"type", "REG_SZ"}}}};
  // The parent keys are listed as empty objects next to the options key, so the stored registry
  // holds the whole key path.
  json registry = {{"keys",
                    {{"HKEY_CURRENT_USER\\Software", json::object()},
                     {"HKEY_CURRENT_USER\\Software\\Vextra", json::object()},
                     {kOptionsKey, options}}}};
  // The registry is written before the run, so the host starts with these user options.
  vextest::writeFile(folder_->registryFile(), registry.dump(2));
  // The run's arguments differ from several stored options (measure 1 in the store against
  // "+Measure", quality 61 against tessellation 80), so a kept value shows that the user's own
  // setting came back after the run.
  HostRun r = headless({"+Measure", "+Mass", "+Datums", "+tessellation=80", "+Config"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json after = registryOptions();
  // Each listed option must come back with exactly the data written before the run, whatever the
  // arguments asked for.
  for (const char* kept :
       {"measure", "export_stl", "export_shaded", "export_configs", "quality",
        "config_dialog_option", "part_config_dialog_option", "sheet_dialog_option",
        "family_table_option", "part_family_table_option", "export_mass_property",
        "export_part_mass_property", "export_datums", "export_part_datums", "isStamp"})
    EXPECT_EQ(after[kept]["data"], options[kept]["data"]) << kept;
  // What the run does not keep holds the job's values.
  EXPECT_EQ(after["save_as_type"]["data"], 0);
  // The stored value was 1, and the run leaves 0 behind.
  EXPECT_EQ(after["export_bom_table"]["data"], 0);
  // The last save path becomes the output folder in Windows form, not the folder the user had
  // stored.
  EXPECT_EQ(after["last_save_path"]["data"], vexwin::toWindowsPath((dir() / "out").string()));
}

// "+AllParts" stores the bill-of-materials option 0, and the next start of the host keeps it.
TEST_F(HeadlessInHost, AllPartsSurvivesTheNextStart) {
  // There is no registry set up first, so the value read afterwards is the one the publish wrote.
  ASSERT_EQ(headless({"+BOM", "+AllParts"}).exitCode, 0);
  EXPECT_EQ(registryOptions()["bom_table_option"]["data"], 0);
  // The options command reads the settings; they are written back when the plug-in unloads.
  HostRun next = run({"--command", "IDS_PM_VEXTRA_OPTIONS"});
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(registryOptions()["bom_table_option"]["data"], 0);
}

// Nothing the plug-in's libraries bind to keeps it loaded: the host unloads it at the end, after
// a publish and after a start for the user alike.
TEST_F(HeadlessInHost, ThePlugInIsUnloadedWhenTheHostEnds) {
#ifdef __SANITIZE_ADDRESS__
  // Unoptimised, the libraries the plug-in brings bind its template copies and keep it loaded.
  GTEST_SKIP() << "the sanitizers' unoptimised build keeps the plug-in loaded";
#endif
  // Both runs happen, in order, while the braced list is built, before the loop body checks either
  // one.
  for (const HostRun& r : {headless({"+Config", "+Mass"}), run({"--open", "plate.prt"})}) {
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The host reports a plug-in that stays loaded on standard error, so the phrase must be absent
    // from both runs.
    EXPECT_EQ(r.err.find("stayed loaded"), std::string::npos) << r.err;
  }
}

TEST_F(HeadlessInHost, JlinkPublishesTheModelItLoadedBesideTheOneOnScreen) {
  // shaft.prt is open on screen while the task loads plate.prt; "--summary" makes the host print
  // its model and window lines after the task.
  HostRun r = run({"--open", "shaft.prt", "--summary", "--task", "saveVextrafromJlink",
                   "--task-arg", "inputFile=" + (dir() / "plate.prt").string(), "--task-arg",
                   "outputFile=" + (dir() / "out" / "fromjava").string(), "--task-arg",
                   "Config:int=0", "--task-arg", "mass=+Mass", "--task-arg", "BOM=no"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The task's name line on standard output shows the host really called it.
  EXPECT_NE(r.out.find("pro/toolkit application saveVextrafromJlink()\n"), std::string::npos);
  fs::path file = dir() / "out" / "fromjava.vPRT";
  ASSERT_TRUE(fs::is_regular_file(file));
  expectValid(file);
  json s = scene(file);
  // The J-Link defaults publish every configuration (an int "Config" is no string: ignored).
  EXPECT_EQ(s["configurations"].size(), 6u);
  // The published model is the one the task loaded, not the one on screen.
  EXPECT_EQ(s["nodes"][0]["name"], "plate");
  EXPECT_FALSE(s["configurations"][0]["massProperties"].empty());
  // "mass=+Mass" adds mass properties, and measure is 1 here, unlike the 0 of a headless start.
  EXPECT_EQ(s["exportParams"]["measure"], 1);
  // The user's model is still the one on screen; the loaded one is gone.
  auto models = linesStartingWith(r.out, "model ");
  ASSERT_EQ(models.size(), 1u) << r.out;
  EXPECT_NE(models[0].find("name shaft"), std::string::npos);
  auto windows = linesStartingWith(r.out, "window ");
  ASSERT_EQ(windows.size(), 1u) << r.out;
  EXPECT_NE(windows[0].find("(current): shaft"), std::string::npos);
}

// A J-Link input path relative to the host's working folder, with a folder of its own.
TEST_F(HeadlessInHost, JlinkTakesARelativeInputInTheHostsWorkingFolder) {
  // plate.prt is moved into the subfolder m, so the input is found only through the relative path
  // with its folder.
  fs::create_directories(dir() / "m");
  fs::rename(dir() / "plate.prt", dir() / "m" / "plate.prt");
  // The input uses a Windows separator and is relative to the host's working folder; a bare file
  // name with no folder is a failure case further down.
  HostRun r = run({"--task", "saveVextrafromJlink", "--task-arg", "inputFile=m\\plate.prt",
                   "--task-arg", "outputFile=" + (dir() / "out" / "relative").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir() / "out" / "relative.vPRT"));
}

// The host names a model up to the last dot of its file name: "my.plate.prt" is "my.plate".
class HeadlessInHostOpenModel : public HeadlessInHost,
                                public testing::WithParamInterface<const char*> {};

TEST_P(HeadlessInHostOpenModel, JlinkLeavesAModelTheUserHadOpenOpen) {
  std::string file = GetParam();
  // The file is renamed only for the dotted case, since plate.prt already exists under its own
  // name.
  if (file != "plate.prt") fs::rename(dir() / "plate.prt", dir() / file);
  // Cuts at the last dot: "my.plate.prt" gives "my.plate" and "plate.prt" gives "plate".
  std::string name = file.substr(0, file.rfind('.'));
  // The same file is both open on screen and the task's input.
  HostRun r = run({"--open", file, "--summary", "--task", "saveVextrafromJlink", "--task-arg",
                   "inputFile=" + (dir() / file).string(), "--task-arg",
                   "outputFile=" + (dir() / "out" / "open").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir() / "out" / "open.vPRT"));
  auto windows = linesStartingWith(r.out, "window ");
  ASSERT_EQ(windows.size(), 1u) << r.out;
  EXPECT_NE(windows[0].find("(current): " + name), std::string::npos) << windows[0];
  // One model line: the task's use of the open model did not add a second one or drop the user's.
  EXPECT_EQ(linesStartingWith(r.out, "model ").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FileNames, HeadlessInHostOpenModel,
                         testing::Values("plate.prt", "my.plate.prt"));

// ---- Failures: a non-zero exit with the host's word, nothing written, the old target kept, no
// model marked as crashed.

struct FailureCase {
  // Used only as the case's printed name.
  const char* name;
  // Builds the host's arguments and may write extra files into the test folder before the run.
  std::function<std::vector<std::string>(const fs::path& dir)> arguments;
  const char* said;  // what standard error names
};

// gtest calls this to print a parameter, so a failure shows the case name instead of the raw bytes
// of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class HeadlessInHostFailure : public HeadlessInHost,
                              public testing::WithParamInterface<FailureCase> {};

TEST_P(HeadlessInHostFailure, ExitsNonZeroAndWritesNothing) {
  // An earlier output is put in place first; the failing run must leave its content exactly as
  // "earlier".
  vextest::writeFile(dir() / "out" / "plate.vPRT", "earlier");
  // The arguments go to the host as they are, so each case either starts a headless publish or
  // runs a J-Link task.
  HostRun r = run(GetParam().arguments(dir()));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
  EXPECT_EQ(vextest::readFile(dir() / "out" / "plate.vPRT"), "earlier");
  // Counts regular files anywhere under out; only the earlier file may be there, so a failed run
  // left neither a new output nor any other file.
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir() / "out"))
    files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
  EXPECT_EQ(crashList(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Headless, HeadlessInHostFailure,
    testing::Values(
        FailureCase{
            "MissingInput",
            [](const fs::path&) {
              // none.prt does not exist in the test folder.
              return std::vector<std::string>{"+batchvdrw", "+input=none.prt", "+output=out/plate"};
            },
            "ended the host with the result 1"},
        FailureCase{
            "UnreadableModel",
            [](const fs::path& dir) {
              // The model text breaks off inside the features array, so it cannot be read as a
              // whole JSON document.
              vextest::writeFile(dir / "bad.prt", "{\"type\": \"part\", \"features\": [");
              return std::vector<std::string>{"+batchvdrw", "+input=bad.prt", "+output=out/plate"};
            },
            "bad.prt"},
        FailureCase{"UnwritableFolder",
                    [](const fs::path& dir) {
                      // a-file is an ordinary file, so "a-file/plate" asks for a folder that
                      // cannot be made there.
                      vextest::writeFile(dir / "a-file", "");
                      return std::vector<std::string>{"+batchvdrw", "+input=plate.prt",
                                                      "+output=a-file/plate"};
                    },
                    "ended the host with the result 1"},
        FailureCase{
            "OutputNamesAFolder",
            [](const fs::path&) {
              // The trailing slash leaves the output a folder with no file name.
              return std::vector<std::string>{"+batchvdrw", "+input=plate.prt", "+output=out/"};
            },
            "ended the host with the result 1"},
        FailureCase{"JlinkOutputNamesAFolder",
                    [](const fs::path& dir) {
                      // The output path ends in a separator, naming the out folder itself.
                      return std::vector<std::string>{
                          "--task",     "saveVextrafromJlink",
                          "--task-arg", "inputFile=" + (dir / "plate.prt").string(),
                          "--task-arg", "outputFile=" + (dir / "out").string() + "/"};
                    },
                    "the task saveVextrafromJlink returned 1"},
        FailureCase{"MissingOutput",
                    [](const fs::path&) {
                      // No "+output=" argument is given at all.
                      return std::vector<std::string>{"+batchvdrw", "+input=plate.prt"};
                    },
                    "ended the host with the result 1"},
        FailureCase{"JlinkBareFileName",
                    [](const fs::path& dir) {
                      // The input has no folder part, unlike the relative "m\plate.prt" that
                      // succeeds.
                      return std::vector<std::string>{
                          "--task",     "saveVextrafromJlink",
                          "--task-arg", "inputFile=plate.prt",
                          "--task-arg", "outputFile=" + (dir / "out" / "plate").string()};
                    },
                    "the task saveVextrafromJlink returned 1"}));

// A drawing that shows itself, or two that show each other, is a model the host cannot load:
// the publish fails with its reason and the host names the files of the cycle.
struct CycleCase {
  // Used as the test's name.
  const char* name;
  // File name and text pairs, all written into the test folder before the run.
  std::vector<std::pair<std::string, std::string>> files;  // the first is published
  // A piece of the host's message that must appear somewhere on standard error.
  const char* cycle;                                        // as the host names it
};

void PrintTo(const CycleCase& c, std::ostream* os) {
  *os << c.name;
}

class HeadlessModelCycle : public HeadlessInHost, public testing::WithParamInterface<CycleCase> {};

TEST_P(HeadlessModelCycle, FailsNamingTheFiles) {
  // All files of the cycle are written before the run, so the host finds every file the first one
  // refers to.
  for (const auto& [name, text] : GetParam().files) vextest::writeFile(dir() / name, text);
  HostRun r = headless({}, GetParam().files.front().first, "out/cycle");
  EXPECT_NE(r.exitCode, 0);
  // Exactly one "Error saving" line, naming the load failure as the reason.
  std::vector<std::string> said = linesStartingWith(r.err, "Error saving");
  ASSERT_EQ(said.size(), 1u) << r.err;
  EXPECT_NE(said[0].find("the host cannot load the model"), std::string::npos) << said[0];
  EXPECT_NE(r.err.find(GetParam().cycle), std::string::npos) << r.err;
  // A drawing output gets ".vDRW", and no such file may exist after the failure.
  EXPECT_FALSE(fs::exists(dir() / "out" / "cycle.vDRW"));
}

std::string drawingShowing(const std::string& model) {
  // drawingShowing("b.drw") gives a drawing whose only model is "b.drw", with one 100 by 100
  // sheet.
  return R"({"type": "drawing", "models": [")" + model + R"("], "sheets": [{"size": [100, 100]}]})";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessModelCycle,
    testing::Values(
        CycleCase{"DrawingOfItself", {{"self.drw", drawingShowing("self.drw")}},
                  "self.drw: the model names itself ("},
        CycleCase{"TwoDrawings",
                  {{"a.drw", drawingShowing("b.drw")}, {"b.drw", drawingShowing("a.drw")}},
                  "b.drw -> "},
        CycleCase{"ThroughAnAssembly",
                  {{"d.drw", drawingShowing("holder.asm")},
                   {"holder.asm",
                    R"({"type": "assembly", "components": [{"id": 1, "file": "d.drw"}]})"}},
                  "holder.asm -> "}),
    [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

// ---- The reason of a failure: one line on standard error that names the file and why, as
// command-line converters print it, whatever the road.

struct ReasonCase {
  // Used as the test's name.
  const char* name;
  // Builds the host's arguments from the test folder, as in the failure cases.
  std::function<std::vector<std::string>(const fs::path& dir)> arguments;
  // Extra environment variables for the host run; only the injected cases set any.
  std::map<std::string, std::string> env;
  const char* file;    // the end of the file named (Windows form), or "" for none
  const char* reason;  // what the line says after it
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
  *os << c.name;
}

class HeadlessInHostReason : public HeadlessInHost,
                             public testing::WithParamInterface<ReasonCase> {};

TEST_P(HeadlessInHostReason, NamesTheFileAndWhyOnce) {
  const ReasonCase& c = GetParam();
  vextest::writeFile(dir() / "a-file", "");
  // a-file is written before every case, so the output-inside-a-file cases have their obstacle
  // whatever the arguments.
  HostRun r = folder_->run(c.arguments(dir()), c.env);
  EXPECT_NE(r.exitCode, 0);
  std::vector<std::string> said = linesStartingWith(r.err, "Error saving");
  ASSERT_EQ(said.size(), 1u) << r.err;
  // The file part is followed by ": " on the line, for example "\a-file\plate.vPRT: " before the
  // reason.
  std::string head = std::string(c.file) + ": ";
  if (*c.file) {
    ASSERT_NE(said[0].find(head), std::string::npos) << said[0];
    // These checks pass only if the text the helper returns for the line starts with " Z:\" when a
    // file is named, and with ": " when none is.
    EXPECT_EQ(said[0].rfind(" Z:\\", 0), 0u) << said[0];
  } else {
    EXPECT_EQ(said[0].rfind(": ", 0), 0u) << said[0];
  }
  // The reason must come on the same single line as the file.
  EXPECT_NE(said[0].find(c.reason), std::string::npos) << said[0];
}

// A J-Link task with the given input and output paths; no other task arguments are added.
std::vector<std::string> jlink(const fs::path& input, const fs::path& output) {
  return {"--task",     "saveVextrafromJlink",          "--task-arg", "inputFile=" + input.string(),
          "--task-arg", "outputFile=" + output.string()};
}

INSTANTIATE_TEST_SUITE_P(
    Roads, HeadlessInHostReason,
    testing::Values(
        ReasonCase{"OutputInsideAFile",
                   [](const fs::path&) {
                     return std::vector<std::string>{"+batchvdrw", "+input=plate.prt",
                                                     "+output=a-file/plate"};
                   },
                   {},
                   "\\a-file\\plate.vPRT",
                   "Not a directory"},
        ReasonCase{
            "JlinkOutputInsideAFile",
            [](const fs::path& dir) { return jlink(dir / "plate.prt", dir / "a-file" / "plate"); },
            {},
            "\\a-file\\plate.vPRT",
            "Not a directory"},
        ReasonCase{
            "MissingInput",
            [](const fs::path&) {
              return std::vector<std::string>{"+batchvdrw", "+input=none.prt", "+output=out/plate"};
            },
            {},
            "\\out\\plate",
            "the host cannot load the model"},
        ReasonCase{"MissingOutput",
                   [](const fs::path&) {
                     return std::vector<std::string>{"+batchvdrw", "+input=plate.prt"};
                   },
                   {},
                   "",
                   "no output file is named"},
        ReasonCase{"JlinkOutputNamesAFolder",
                   [](const fs::path& dir) { return jlink(dir / "plate.prt", dir / "out" / ""); },
                   {},
                   "\\out\\",
                   "the output names a folder"},
        ReasonCase{"ModelLoadThrew",
                   [](const fs::path&) {
                     return std::vector<std::string>{"+batchvdrw", "+input=plate.prt",
                                                     "+output=out/plate"};
                   },
                   {{"VEXTRA_INJECT", "ProMdlLoad:1:throw"}},
                   "\\out\\plate",
                   "an exception stopped the publish"},
        ReasonCase{"TessellationRefused",
                   [](const fs::path&) {
                     return std::vector<std::string>{"+batchvdrw", "+input=plate.prt",
                                                     "+output=out/plate"};
                   },
                   {{"VEXTRA_INJECT", "ProPartTessellate:1:-1"}},
                   "\\out\\plate.vPRT",
                   "the model cannot be translated"},
        ReasonCase{"ConfigurationNotTranslated",
                   [](const fs::path&) {
                     return std::vector<std::string>{"+batchvdrw", "+input=plate.prt",
                                                     "+output=out/plate", "+Config"};
                   },
                   {{"VEXTRA_INJECT", "ProPartTessellate:3:-1"}},
                   "\\out\\plate.vPRT",
                   "the configuration PLATE_THIN [ Master Rep ] cannot be translated"}),
    [](const testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

}  // namespace
