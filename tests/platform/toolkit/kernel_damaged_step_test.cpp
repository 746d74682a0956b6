// Damaged STEP files: what the reader could not translate is counted by kind and kept with the
// part as a warning, damage that makes the translator follow a missing reference fails the load
// instead of ending the host, and the kernel's own reports never reach standard output.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>
#include <filesystem>
#include <functional>
#include <regex>

#include "ModelFile.h"
#include "vex_test_support.h"

namespace vexhost {
namespace {

namespace fs = std::filesystem;

// A 1 x 2 x 3 box as Open CASCADE writes it: six ADVANCED_FACEs in one CLOSED_SHELL.
std::string boxStep(const fs::path& dir) {
  STEPControl_Writer writer;
  EXPECT_EQ(writer.Transfer(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), STEPControl_AsIs),
            IFSelect_RetDone);
  EXPECT_EQ(writer.Write((dir / "box.stp").c_str()), IFSelect_RetDone);
  return vextest::readFile(dir / "box.stp");
}

// The n-th entity line of a kind ("#17 = ADVANCED_FACE('',(#18),#32,.F.);"): its id and its
// parameter text.
struct EntityLine {
  std::string id, params;
  size_t at = 0, size = 0;
};

EntityLine entity(const std::string& text, const std::string& kind, int n = 0) {
  std::regex line("(#[0-9]+) = " + kind + "\\(([^;]*)\\);");
  auto it = std::sregex_iterator(text.begin(), text.end(), line);
  for (int i = 0; i < n && it != std::sregex_iterator(); ++i) ++it;
  if (it == std::sregex_iterator()) {
    ADD_FAILURE() << "no " << kind << " #" << n;
    return {};
  }
  return {(*it)[1], (*it)[2], size_t(it->position(0)), size_t(it->length(0))};
}

// The text with the entity's line given other parameters.
std::string withParams(std::string text, const EntityLine& e, const std::string& kind,
                       const std::string& params) {
  return text.replace(e.at, e.size, e.id + " = " + kind + "(" + params + ");");
}

// The parameters with their first reference pointing elsewhere.
std::string firstReferenceTo(const std::string& params, const std::string& to) {
  return std::regex_replace(params, std::regex("#[0-9]+"), to,
                            std::regex_constants::format_first_only);
}

// The second face given the first one's id: the shell's reference to the second finds nothing.
std::string faceIdUsedTwice(std::string text) {
  EntityLine first = entity(text, "ADVANCED_FACE"), second = entity(text, "ADVANCED_FACE", 1);
  return text.replace(second.at, second.id.size(), first.id);
}

struct Damage {
  const char* name;
  std::function<std::string(const std::string&)> apply;
  bool loads;        // what could be translated still makes a part
  const char* names;  // what the warning or the fault says of the entities lost
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class DamagedStep : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStep, IsReportedByKindAndNeverEndsTheHost) {
  const Damage& d = GetParam();
  const fs::path dir = vextest::makeDir("damaged step");
  const std::string sound = boxStep(dir);
  vextest::writeFile(dir / "damaged.stp", d.apply(sound));
  LoadError error;
  // The kernel's own reports stay off standard output: the host's one account is the warning or
  // the fault.
  testing::internal::CaptureStdout();
  auto part = loadPartFile((dir / "damaged.stp").string(), &error);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  if (d.loads) {
    ASSERT_TRUE(part) << error.text();
    ASSERT_EQ(part->warnings.size(), 1u);
    EXPECT_NE(part->warnings[0].find((dir / "damaged.stp").string() + ": a damaged STEP file: "),
              std::string::npos)
        << part->warnings[0];
    EXPECT_NE(part->warnings[0].find(d.names), std::string::npos) << part->warnings[0];
    EXPECT_LT(part->itemsOf<SurfaceItem>(ItemType::Surface).size(), 6u);
  } else {
    EXPECT_FALSE(part);
    EXPECT_NE(error.fault.find(d.names), std::string::npos) << error.text();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, DamagedStep,
    testing::Values(
        Damage{"FaceIdUsedTwice", faceIdUsedTwice, true,
               "1 entity (1 CLOSED_SHELL) was not translated"},
        Damage{"FaceOnAPointInsteadOfASurface",
               [](const std::string& t) {
                 EntityLine face = entity(t, "ADVANCED_FACE");
                 // ('',(#bound),#surface,.F.): the surface is the second reference.
                 size_t surface = face.params.find("),#") + 2;
                 std::string params = face.params.substr(0, surface) +
                                      firstReferenceTo(face.params.substr(surface),
                                                       entity(t, "CARTESIAN_POINT").id);
                 return withParams(t, face, "ADVANCED_FACE", params);
               },
               true, "1 ADVANCED_FACE"},
        Damage{"BoundThatIsMissing",
               [](const std::string& t) {
                 EntityLine face = entity(t, "ADVANCED_FACE");
                 return withParams(t, face, "ADVANCED_FACE", firstReferenceTo(face.params, "#999999"));
               },
               false, "1 ADVANCED_FACE"},
        Damage{"VertexWithoutItsPoint",
               [](const std::string& t) {
                 EntityLine vertex = entity(t, "VERTEX_POINT");
                 return withParams(t, vertex, "VERTEX_POINT",
                                   firstReferenceTo(vertex.params, "#999999"));
               },
               false, "1 VERTEX_POINT"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(KernelPart, SoundStepFileGivesNoWarning) {
  const fs::path dir = vextest::makeDir("sound step");
  boxStep(dir);
  LoadError error;
  auto part = loadPartFile((dir / "box.stp").string(), &error);
  ASSERT_TRUE(part) << error.text();
  EXPECT_TRUE(part->warnings.empty());
}

// A model file that imports a damaged STEP file carries its warning.
TEST(KernelPart, ImportOfADamagedStepFileCarriesTheWarning) {
  const fs::path dir = vextest::makeDir("imported damage");
  vextest::writeFile(dir / "box.stp", faceIdUsedTwice(boxStep(dir)));
  vextest::writeFile(dir / "holder.prt",
                     R"({"features": [{"id": 1, "type": "import", "file": "box.stp"}]})");
  LoadError error;
  auto part = loadPartFile((dir / "holder.prt").string(), &error);
  ASSERT_TRUE(part) << error.text();
  ASSERT_EQ(part->warnings.size(), 1u);
  EXPECT_NE(part->warnings[0].find((dir / "box.stp").string() + ": a damaged STEP file"),
            std::string::npos)
      << part->warnings[0];
}

}  // namespace
}  // namespace vexhost
