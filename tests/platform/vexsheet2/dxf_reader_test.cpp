// The DXF reader on hostile text: nothing dxflib throws escapes, counts that would make dxflib
// allocate gigabytes are refused with the limit named, and well-formed entities are still read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "DxfEntities.h"

namespace {

// Builds one DXF group as the reader takes it: the code on one line, the value on the next, each
// ended by a newline, so group(8, "V") gives "8\nV\n".
std::string group(int code, const std::string& value) {
  return std::to_string(code) + "\n" + value + "\n";
}
// Wraps entity text in an ENTITIES section followed by the EOF marker, so each case only has to
// supply the entities themselves.
std::string entities(const std::string& text) {
  return group(0, "SECTION") + group(2, "ENTITIES") + text + group(0, "ENDSEC") + group(0, "EOF");
}
// A well-formed LINE on layer V from (0,0,0) to (1,0,0), placed after hostile groups to show that
// reading carries on past them.
std::string line() {
  return group(0, "LINE") + group(8, "V") + group(10, "0") + group(20, "0") + group(30, "0") +
         group(11, "1") + group(21, "0") + group(31, "0");
}

// Concatenates `times` copies of the text; a count of zero or less gives an empty string.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct HostileDxf {
  const char* name;
  std::string text;
  bool read;          // read (possibly with nothing in it) rather than refused
  // Only a substring searched for in content.fault, not the whole message; it is not looked at
  // when the case is expected to be read.
  const char* fault;  // in the fault when refused
};

// Lets gtest name a failing case by its name instead of dumping the raw DXF text.
void PrintTo(const HostileDxf& c, std::ostream* os) {
  *os << c.name;
}

class HostileDxfText : public testing::TestWithParam<HostileDxf> {};

TEST_P(HostileDxfText, IsReadOrRefusedWithoutAnExceptionEscaping) {
  std::istringstream in(GetParam().text);
  vexsheet2::DxfContent content;
  bool read = false;
  // The call sits inside EXPECT_NO_THROW, so an escaping exception fails this test rather than
  // ending the run; `read` keeps its false default if it throws.
  EXPECT_NO_THROW(read = vexsheet2::readDxf(in, &content));
  EXPECT_EQ(read, GetParam().read) << content.fault;
  if (!GetParam().read) {
    EXPECT_NE(content.fault.find(GetParam().fault), std::string::npos) << content.fault;
    // A refused file must leave no entities at all, not even those read before the bad count.
    EXPECT_TRUE(content.entities.empty());
  }
}

// Shared SPLINE header with groups 70 and 71 set; cases then append a knot count (72), a control
// point count (73) or a fit point count (74).
const std::string kSpline = group(0, "SPLINE") + group(8, "V") + group(70, "8") + group(71, "2");

// Worked cases: the 90 count 4294967295 is expected to be reported as 2147483647, the int maximum.
// -3294967296 plus 2^32 is 1000000000, a value the other cases refuse, yet that file is expected
// to be read with its line. Twenty knot counts of 100 each stay under the 100000 limit one by one,
// but together they claim more values than the short file holds.
INSTANTIATE_TEST_SUITE_P(
    Dxf, HostileDxfText,
    testing::Values(
        HostileDxf{"VersionCommentWithoutVersion", "999\ndxflib\n", true, ""},
        HostileDxf{"ControlPointsOverflowingTheArraySize",
                   entities(kSpline + group(73, "1000000000")), false,
                   "a SPLINE with 1000000000 control points, more than the limit of 100000"},
        HostileDxf{"KnotsOfGigabytes", entities(kSpline + group(72, "1500000000")), false,
                   "a SPLINE with 1500000000 knots, more than the limit of 100000"},
        HostileDxf{"FitPointsBeyondTheLimit", entities(kSpline + group(74, "100001")), false,
                   "fit points, more than the limit"},
        HostileDxf{"PolylineVerticesBeyondTheLimit",
                   entities(group(0, "LWPOLYLINE") + group(90, "4294967295")), false,
                   "a LWPOLYLINE with 2147483647 vertices, more than the limit"},
        HostileDxf{"LeaderVerticesBeyondTheLimit",
                   entities(group(0, "LEADER") + group(76, "800000000")), false,
                   "a LEADER with 800000000 vertices"},
        HostileDxf{"CountWrappingIntoTheIntRange",
                   entities(group(0, "LWPOLYLINE") + group(90, "-3294967296") + line()), true, ""},
        HostileDxf{"CountsAddingUpBeyondTheFile",
                   entities(kSpline + repeated(group(72, "100"), 20)), false,
                   "the counts of the file add up to more than it holds"}),
    [](const testing::TestParamInfo<HostileDxf>& info) { return std::string(info.param.name); });

TEST(DxfReader, ACountOfOneEntityIsNotTakenOverByTheNext) {
  // dxflib keeps an entity's counts for the next entity of its kind unless it is reset.
  std::string first = kSpline + group(72, "6") + group(73, "3");
  // Six knots 0 0 0 1 1 1 match three control points of degree 2 (3 + 2 + 1 = 6), so the first
  // spline is complete.
  for (const char* k : {"0", "0", "0", "1", "1", "1"}) first += group(40, k);
  // Control points at x = 0, 5 and 10 on the x axis.
  for (const char* x : {"0", "5", "10"}) first += group(10, x) + group(20, "0") + group(30, "0");
  // The second spline has only the header and no counts or data, so it can only gain points from
  // counts carried over from the first.
  std::istringstream in(entities(first + kSpline + line()));
  vexsheet2::DxfContent content;
  ASSERT_TRUE(vexsheet2::readDxf(in, &content)) << content.fault;
  ASSERT_EQ(content.entities.size(), 2u);
  EXPECT_EQ(content.entities[0].kind, vexsheet2::DxfEntity::Kind::Spline);
  EXPECT_EQ(content.entities[1].kind, vexsheet2::DxfEntity::Kind::Line);
  EXPECT_EQ(content.dropped, 1);  // the second spline holds nothing
}

TEST(DxfReader, ALongLineIsCutAndTheEntitiesAroundItKept) {
  // A group 1 value of 5000 characters sits between two lines; the reader must cut it and still
  // read both lines.
  std::istringstream in(entities(line() + group(1, std::string(5000, 'x')) + line()));
  vexsheet2::DxfContent content;
  ASSERT_TRUE(vexsheet2::readDxf(in, &content)) << content.fault;
  EXPECT_EQ(content.entities.size(), 2u);
}

}  // namespace
