// Hostile and damaged input: a protected file shows nothing of the scene or its password; a
// wrong or missing password, a file cut at any length and altered bytes give a clear error and
// never a crash.
#include <gtest/gtest.h>

#include <cstring>

#include "file/GlbContainer.h"
#include "file/ImageCodec.h"
#include "file/ViewerFile.h"
#include "file_scene_fixture.h"
#include "vex_test_support.h"

namespace {

using namespace filetest;
using vexcore::file::decodeViewerFile;
using vexcore::file::encodeViewerFile;

// The wrong-password cases below are built from this text: one changes its last character, and one
// is its prefix "Corr3ct".
const char kPassword[] = "Corr3ct horse!";

// An empty password gives a plain file, and any other password gives a protected one. EXPECT
// rather than ASSERT is used so a failed encode still returns (possibly empty) bytes to the
// caller.
std::string encoded(const std::string& password) {
  std::string bytes, error;
  EXPECT_TRUE(encodeViewerFile(fullScene(), password, &bytes, &error)) << error;
  return bytes;
}

// The needle is given with an explicit size, so raw float bytes, including zero bytes, can be
// searched for.
bool contains(const std::string& haystack, const void* needle, std::size_t size) {
  return std::string_view(haystack).find(std::string_view(static_cast<const char*>(needle), size)) !=
         std::string_view::npos;
}

TEST(ViewerFileProtection, ProtectedFileShowsNoTextGeometryOrPassword) {
  const std::string plain = encoded(""), sealed = encoded(kPassword);
  const model::Scene scene = fullScene();
  // The list includes the GLB magic "glTF" and the PNG signature, so a protected file must not
  // even look like a GLB or show its embedded images. It also includes the names of the scene's
  // title, configuration, materials, sheet and view.
  std::vector<std::string> texts = {kPassword, "glTF", "VEXTRA_scene", "asset", "BRACKET_ASM",
                                    "PLATE", scene.header.title, scene.configurations[0].name,
                                    scene.stamps[0].imagePath, "STEEL", "Sheet 1", "FRONT",
                                    "wood", "\x89PNG"};
  for (const auto& text : texts) {
    EXPECT_FALSE(contains(sealed, text.data(), text.size())) << text;
  }
  // The raw bytes of the geometry: present in the plain file, absent from the protected one.
  const auto& positions = scene.bodies[0].faces[0].positions;
  const auto& uv = scene.bodies[0].faces[0].uv;
  // Each block must be found in the plain file, which shows the search works on these bytes. That
  // is what makes its absence from the protected file meaningful.
  for (const auto* block : {&positions, &uv}) {
    const std::size_t size = block->size() * sizeof(float);
    EXPECT_TRUE(contains(plain, block->data(), size));
    EXPECT_FALSE(contains(sealed, block->data(), size));
  }
}

TEST(ViewerFileProtection, ProtectedFileReadsBackWithItsPassword) {
  model::Scene back;
  std::string error;
  ASSERT_TRUE(decodeViewerFile(encoded(kPassword), kPassword, &back, &error)) << error;
  EXPECT_EQ(dumpText(back), dumpText(fullScene()));
}

TEST(ViewerFileProtection, EachWriteSealsWithFreshSaltAndNonce) {
  // Two protections of the same scene with the same password must differ byte for byte.
  EXPECT_NE(encoded(kPassword), encoded(kPassword));
}

struct PasswordCase {
  const char* name;
  const char* password;
  const char* message;
};

std::ostream& operator<<(std::ostream& out, const PasswordCase& c) { return out << c.name; }

class ProtectedFileRefused : public testing::TestWithParam<PasswordCase> {};

TEST_P(ProtectedFileRefused, WithAClearError) {
  // The sealed file is encoded once and shared by every password case.
  static const std::string sealed = encoded(kPassword);
  model::Scene back;
  // A refused decode must leave the output scene as it was. This marker shows whether anything was
  // written into it.
  back.displayFileName = "untouched";
  std::string error;
  EXPECT_FALSE(decodeViewerFile(sealed, GetParam().password, &back, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(back.displayFileName, "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    ViewerFile, ProtectedFileRefused,
    testing::Values(PasswordCase{"NoPassword", "", "protected by a password"},
                    PasswordCase{"WrongPassword", "Corr3ct horse?", "wrong password"},
                    PasswordCase{"PasswordPrefix", "Corr3ct", "wrong password"}),
    [](const testing::TestParamInfo<PasswordCase>& info) { return info.param.name; });

class CutFile : public testing::TestWithParam<const char*> {};

// Every prefix of a whole file, from empty to one byte short, is refused with a sentence.
TEST_P(CutFile, EveryPrefixIsRefusedCleanly) {
  const std::string password = GetParam();
  const std::string whole = encoded(password);
  // Every length from 0 up to one byte short of the whole file is tried. ASSERT stops at the first
  // prefix that is accepted or refused without a message, and reports its length.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    model::Scene back;
    std::string error;
    ASSERT_FALSE(decodeViewerFile(whole.substr(0, length), password, &back, &error)) << length;
    ASSERT_FALSE(error.empty()) << length;
  }
}

INSTANTIATE_TEST_SUITE_P(ViewerFile, CutFile, testing::Values("", kPassword),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // The empty password instance is named "Plain" and the other
                           // "Protected".
                           return std::string(info.param).empty() ? "Plain" : "Protected";
                         });

TEST(ViewerFileProtection, TruncatedFileOnDiskNamesTheFileAndTheFault) {
  const auto path = vextest::makeDir("truncated") / "cut.vASM";
  const std::string whole = encoded("");
  // Only the first half of a plain file is written. The error must name both the path and the
  // truncation.
  vextest::writeFile(path, whole.substr(0, whole.size() / 2));
  model::Scene back;
  std::string error;
  EXPECT_FALSE(vexcore::file::readViewerFile(path.string(), "", &back, &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(ViewerFileProtection, AlteredProtectedByteIsRefused) {
  const std::string sealed = encoded(kPassword);
  // One byte in the header, one in the sealed content, one in the tag.
  for (std::size_t at : {std::size_t(30), sealed.size() / 2, sealed.size() - 1}) {
    std::string altered = sealed;
    // Flipping the 0x20 bit changes exactly one bit. Any such change to a protected file must be
    // reported as damage, not as a wrong password.
    altered[at] = char(altered[at] ^ 0x20);
    model::Scene back;
    std::string error;
    EXPECT_FALSE(decodeViewerFile(altered, kPassword, &back, &error)) << at;
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  }
}

// Altered bytes anywhere in a plain file: read or refused, never a crash (run under the
// sanitizers in the ASan build).
TEST(ViewerFileProtection, AlteredPlainBytesNeverCrashTheReader) {
  const std::string plain = encoded("");
  const unsigned char values[] = {0x00, 0xFF, '9', '"', '-', '['};
  // A fixed seed and a linear congruential step give the same 1000 positions and values on every
  // run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 1000; ++round) {
    seed = seed * 1664525u + 1013904223u;
    std::string altered = plain;
    // The low bits of the step pick the byte position, and bits from 16 up pick the replacement
    // from `values`. That list holds zero, 0xFF and characters that matter in JSON text.
    altered[seed % altered.size()] = char(values[(seed >> 16) % sizeof values]);
    model::Scene back;
    std::string error;
    // A changed byte may still decode. The only rule is that a refusal comes with a message.
    if (!decodeViewerFile(altered, "", &back, &error)) {
      ASSERT_FALSE(error.empty()) << "byte " << seed % altered.size();
    }
  }
}

TEST(ViewerFileProtection, NonFiniteGeometryInAFileIsRefused) {
  std::string plain = encoded("");
  const model::Scene scene = fullScene();
  const auto& positions = scene.bodies[0].faces[0].positions;
  // The first face's positions are found in the plain file as their raw float bytes.
  const std::size_t at = std::string_view(plain).find(std::string_view(
      reinterpret_cast<const char*>(positions.data()), positions.size() * sizeof(float)));
  ASSERT_NE(at, std::string::npos);
  const float nan = std::nanf("");
  // The fifth float of those positions is overwritten with NaN.
  std::memcpy(&plain[at + 4 * sizeof(float)], &nan, sizeof nan);
  model::Scene back;
  std::string error;
  EXPECT_FALSE(decodeViewerFile(plain, "", &back, &error));
  EXPECT_NE(error.find("not finite"), std::string::npos) << error;
}

// A GLB of the JSON text alone (no binary chunk).
std::string glbOfJson(std::string json) {
  // The JSON is padded with spaces to a multiple of 4 bytes. For example, a 10-byte text gets 2
  // spaces and becomes 12.
  json.append((4 - json.size() % 4) % 4, ' ');
  auto u32 = [](std::size_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
    return out;
  };
  // The header fields are the magic, version 2, and a total length of the 12-byte file header plus
  // the 8-byte chunk header plus the JSON, which gives 20 + size. Then come the chunk length and
  // the chunk type. Each number is written little-endian by u32.
  return "glTF" + u32(2) + u32(20 + json.size()) + u32(json.size()) + "JSON" + json;
}

TEST(ViewerFileProtection, DeeplyNestedJsonIsRefusedWithoutExhaustingTheStack) {
  // One million nested objects are placed inside a node's extras. The reader must stop with
  // "nested too deeply" rather than descend into them.
  const std::size_t depth = 1000000;
  std::string nest;
  for (std::size_t i = 0; i < depth; ++i) nest += "{\"a\":";
  nest += "1";
  nest.append(depth, '}');
  const std::string glb = glbOfJson(R"({"asset":{"version":"2.0"},"nodes":[{"extras":)" + nest +
                                    "}]}");
  model::Scene back;
  std::string error;
  EXPECT_FALSE(decodeViewerFile(glb, "", &back, &error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

struct EditCase {
  const char* name;
  const char* pointer;  // JSON pointer into the file's glTF JSON
  const char* value;    // JSON text put there
  const char* message;  // expected in the error
};

std::ostream& operator<<(std::ostream& out, const EditCase& c) { return out << c.name; }

class EditedFile : public testing::TestWithParam<EditCase> {};

// A file whose layout is sound but whose content points nowhere is refused, naming the place.
TEST_P(EditedFile, IsRefusedNamingTheFault) {
  std::string json, bin, error;
  // Only the JSON is edited, and the binary chunk is packed back unchanged. The layout stays
  // sound, and only the references inside the JSON are wrong.
  ASSERT_TRUE(vexcore::file::unpackGlb(encoded(""), &json, &bin, &error)) << error;
  auto root = nlohmann::ordered_json::parse(json);
  // The JSON pointer chooses the place, and the value is parsed from JSON text, so a case can put
  // a number, a string, an array or an object there.
  root[nlohmann::ordered_json::json_pointer(GetParam().pointer)] =
      nlohmann::ordered_json::parse(GetParam().value);
  const std::string edited = vexcore::file::packGlb(root.dump(), bin);
  model::Scene back;
  EXPECT_FALSE(decodeViewerFile(edited, "", &back, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    ViewerFile, EditedFile,
    testing::Values(
        EditCase{"NodeCountPastTheNodes", "/extensions/VEXTRA_scene/nodeCount", "100000",
                 "nodeCount"},
        EditCase{"BodyOfAMissingMesh", "/extensions/VEXTRA_scene/bodies/0/mesh", "77", "mesh"},
        EditCase{"FaceOfAMissingPrimitive",
                 "/extensions/VEXTRA_scene/bodies/0/faces/0/primitive", "9", "primitive"},
        EditCase{"RootOutOfRange", "/extensions/VEXTRA_scene/configurations/0/roots/0", "-1",
                 "roots"},
        EditCase{"ViewRootOutOfRange",
                 "/extensions/VEXTRA_scene/drawing/sheets/0/views/0/roots/0", "4000", "roots"},
        EditCase{"NodeBodyOutOfRange", "/nodes/1/extensions/VEXTRA_scene/bodies/0", "12",
                 "bodies"},
        EditCase{"TextAsNumber", "/extensions/VEXTRA_scene/configurations/0/massProperties/0/mass",
                 "\"heavy\"", "mass"},
        EditCase{"UnknownEdgeKind", "/extensions/VEXTRA_scene/bodies/2/edges/0/kind", "9",
                 "kind"},
        EditCase{"UnknownVersion", "/extensions/VEXTRA_scene/version", "2", "version"},
        EditCase{"NoSceneData", "/extensions", "{}", "VEXTRA_scene is missing"},
        EditCase{"AccessorPastItsView", "/accessors/0/count", "100000", "accessors[0]"},
        EditCase{"ViewPastTheBuffer", "/bufferViews/0/byteLength", "99999999", "bufferViews[0]"},
        EditCase{"ExternalBuffer", "/buffers/0/uri", "\"file:///etc/passwd\"", "buffers[0]"},
        EditCase{"ExternalImage", "/images/0/uri", "\"/etc/passwd\"", "images[0]"},
        EditCase{"ImageOfAMissingView", "/images/0/bufferView", "999", "images[0]"},
        EditCase{"AccessorOfAnotherType", "/accessors/2/componentType", "5125", "unexpected type"},
        EditCase{"ChildCycle", "/nodes/1/children", "[0]", "nodes"}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(ViewerFileProtection, ImageHeaderClaimingGigabytesIsRefused) {
  // A PNG header of 40000 x 40000 pixels (6.4 GB of RGBA) with no pixel data behind it.
  const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                  'I', 'H', 'D', 'R', 0, 0, 0x9C, 0x40, 0, 0, 0x9C, 0x40,
                                  8, 6, 0, 0, 0, 0, 0, 0, 0};
  model::Image image;
  // The header alone must be refused. This includes the size it claims, with no pixel data behind
  // it.
  EXPECT_FALSE(vexcore::file::decodeImage(header, sizeof header, &image));
  // A small 3 by 2 picture still round-trips exactly, so the refusal above is not simply a decoder
  // that refuses everything.
  const std::string small = vexcore::file::encodePng(patternImage(3, 2, 1));
  ASSERT_TRUE(vexcore::file::decodeImage(reinterpret_cast<const unsigned char*>(small.data()),
                                         small.size(), &image));
  EXPECT_EQ(image.rgba, patternImage(3, 2, 1).rgba);
}

TEST(ViewerFileProtection, ForeignBytesAreNotAViewerFile) {
  model::Scene back;
  std::string error;
  // These bytes do not start with the GLB magic, and the error must say they are not a viewer
  // file.
  EXPECT_FALSE(decodeViewerFile("PK\x03\x04 a zip archive, not a viewer file", "", &back, &error));
  EXPECT_NE(error.find("not a viewer file"), std::string::npos) << error;
}

}  // namespace
