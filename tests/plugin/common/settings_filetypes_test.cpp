// The viewer file-type tag by host model type, and assemblies tagged as parts while they are
// exported as parts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FileTypes.h"
#include "ProEExportSettings.h"

namespace {

// Document whose getType returns the case's type; the tag checked below depends only on that type,
// the export-as-part setting and the withPoint flag.
struct FakeDocument {
  int type;
  int getType() const { return type; }
};

struct TagCase {
  const char* name;
  int type;
  bool exportAsPart;
  bool withPoint;
  const char* tag;
};

// Names each case in gtest output by its name field instead of printing the struct's bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
  *os << c.name;
}

class FileTypeTag : public testing::TestWithParam<TagCase> {
 protected:
  // The settings object is a shared instance that outlives each test, so a case that leaves
  // export-as-part on would turn later assembly cases into vPRT.
  void TearDown() override { ProEExportSettings::getInstance()->setExportAsPart(false); }
};

TEST_P(FileTypeTag, FollowsTheModelType) {
  const TagCase& c = GetParam();
  ProEExportSettings::getInstance()->setExportAsPart(c.exportAsPart);
  FakeDocument document{c.type};
  EXPECT_STREQ(getFileExtension(&document, c.withPoint), c.tag);
}

// An assembly (type 1) is tagged vPRT only while export-as-part is on; an unknown type (33) gets
// an empty tag, so with the point it is just ".".
INSTANTIATE_TEST_SUITE_P(Types, FileTypeTag,
                         testing::Values(TagCase{"Part", 2, false, false, "vPRT"},
                                         TagCase{"PartWithPoint", 2, true, true, ".vPRT"},
                                         TagCase{"Assembly", 1, false, true, ".vASM"},
                                         TagCase{"AssemblyAsPart", 1, true, true, ".vPRT"},
                                         TagCase{"AssemblyAsPartNoPoint", 1, true, false, "vPRT"},
                                         TagCase{"Drawing", 4, false, false, "vDRW"},
                                         TagCase{"OtherType", 33, false, false, ""},
                                         TagCase{"OtherTypeWithPoint", 33, false, true, "."}),
                         [](const testing::TestParamInfo<TagCase>& info) {
                           // Test names come from the name field, so each case's name must be
                           // unique and a valid identifier.
                           return std::string(info.param.name);
                         });

}  // namespace
