// Units: the three unit tables, the units a document reads from the host (recorded in the
// settings when a length unit is found), and SI mass properties that stay finite whatever unit
// the model names.
#include <ProSolid.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ProEComponent.h"
#include "ProEDocument.h"
#include "ProEExportSettings.h"
#include "ProEUnit.h"
#include "model_test_support.h"
#include "TranslationLosses.h"
#include "part/PartModel.h"
#include "vex_control.h"

namespace {

using modeltest::fixture;

// One row of the unit tables: the host's unit name, which table to look it up in, and the id and
// factor expected back. An unrecognised name expects id -1 with factor 0.
struct UnitCase {
  const char* name;
  // Picks readMassUnit over readLengthUnit, so one name can be checked against both tables, as
  // "mm" is below.
  bool mass;
  int id;
  double factor;
};

// Labels each parameterised case in gtest output with its table. An empty name prints as "empty",
// so that case still gets a readable label.
std::ostream& operator<<(std::ostream& out, const UnitCase& c) {
  return out << (c.mass ? "mass_" : "length_") << (c.name[0] ? c.name : "empty");
}

class UnitTableTest : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitTableTest, HostNameGivesItsUnit) {
  const UnitCase& c = GetParam();
  ProEUnit unit = c.mass ? readMassUnit(c.name) : readLengthUnit(c.name);
  EXPECT_EQ(unit.id, c.id);
  // Exact equality on doubles holds because each expected factor is written to the digits the
  // table returns. For example, "m" gives 39.37007874015748, a thousand times the "mm" factor.
  EXPECT_EQ(unit.factor, c.factor);
}

// The cases show that lookup ignores case ("mm" and "MM", "TONNE") and that near-names such as
// "inch" and the empty string fall out as unknown. They also show that a length name such as "mm"
// is unknown to the mass table. Mass factors count pounds per unit: "lbm" gives 1 and "ounce-m"
// gives 0.0625.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitTableTest,
    testing::Values(UnitCase{"mm", false, 11, 0.03937007874015748},
                    UnitCase{"MM", false, 11, 0.03937007874015748}, UnitCase{"in", false, 1, 1.0},
                    UnitCase{"cm", false, 12, 0.3937007874015748},
                    UnitCase{"m", false, 13, 39.37007874015748}, UnitCase{"ft", false, 2, 12.0},
                    UnitCase{"Mile", false, 17, 63360.0},
                    UnitCase{"km", false, 16, 39370.07874015748}, UnitCase{"inch", false, -1, 0.0},
                    UnitCase{"", false, -1, 0.0}, UnitCase{"kg", true, 12, 2.204634140964307},
                    UnitCase{"gm", true, 11, 0.002204634140964307},
                    UnitCase{"ton-m", true, 3, 2000.0},
                    UnitCase{"TONNE", true, 13, 2204.634140964307}, UnitCase{"lbm", true, 2, 1.0},
                    UnitCase{"ounce-m", true, 1, 0.0625}, UnitCase{"mm", true, -1, 0.0},
                    UnitCase{"slug", true, -1, 0.0}));

// getInchFactor maps a sheet unit code from 0 to 9 to inches per unit. Codes 0, 7 and 9, and a
// code outside the range such as -1, give 0.
TEST(SheetUnitTest, CodesGiveInchesPerUnit) {
  const double expected[] = {0.0,
                             0.03937007874015748,
                             0.3937007874015748,
                             39.37007874015748,
                             1.0,
                             0.001,
                             12.0,
                             0.0,
                             39370.07874015748,
                             0.0};
  // Streams the code so that a failing comparison names its index.
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(getInchFactor(code), expected[code]) << code;
  EXPECT_EQ(getInchFactor(-1), 0.0);
}

class DocumentUnitTest : public modeltest::ModelTest {
 protected:
  // Reaches the host's geometry for a loaded part, so a test can rename its length or mass unit
  // behind the document's back. The model must be a part loaded by this fixture.
  vexhost::PartGeometry& geometryOf(ProMdl model) { return *vexhost::partOf(model)->geometry; }
};

TEST_F(DocumentUnitTest, FoundLengthUnitIsRecordedUnknownOneIsNot) {
  ProMdl model = load(fixture("plate1.prt"));
  ProEDocument* document = ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
  ASSERT_NE(document, nullptr);
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  // Clears the recorded unit type, so the next checks show that reading the length unit writes it.
  settings->setUnitType(0);

  EXPECT_EQ(document->getLengthUnit().id, 11);
  EXPECT_EQ(settings->getUnitType(), 11);
  EXPECT_EQ(document->getMassUnit().id, 12);
  // getUnit(2) answers the unknown unit, id -1.
  EXPECT_EQ(document->getUnit(2).id, -1);

  // The document keeps the unit it was first given; the host's unit is read afresh by getUnit.
  geometryOf(model).lengthUnit.name = "M";
  EXPECT_EQ(document->getLengthUnit().id, 11);
  // getUnit(0) reads the host's name afresh, now "M", and finds 39.37007874015748 inches per unit.
  // That read records id 13 in the settings, while getLengthUnit still answers the kept 11.
  EXPECT_EQ(document->getUnit(0).factor, 39.37007874015748);
  EXPECT_EQ(settings->getUnitType(), 13);

  geometryOf(model).lengthUnit.name = "micron";
  // Sets 13 beforehand, so the check below shows that an unknown unit leaves the value as it was
  // rather than resetting it.
  settings->setUnitType(13);
  ProEUnit unknown = document->getUnit(0);
  EXPECT_EQ(unknown.id, -1);
  EXPECT_EQ(unknown.factor, 0.0);
  EXPECT_EQ(settings->getUnitType(), 13) << "an unknown unit leaves the settings";
  geometryOf(model).massUnit.name = "mm";
  // The result is dropped; only the call's effect on the settings is checked.
  document->getMassUnit();
  EXPECT_EQ(settings->getUnitType(), 13) << "a mass unit never touches the settings";
}

// A length unit the host refuses scales by 0, and says so; the first answer is kept, so a
// later refusal changes nothing.
TEST_F(DocumentUnitTest, RefusedLengthUnitIsNamedFirstAnswerIsKept) {
  ProMdl model = load(fixture("plate1.prt"));
  ProEDocument* document = ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
  ASSERT_NE(document, nullptr);
  // Drains the losses left by loading, so the count below sees only this test's.
  takeTranslationLosses();

  // Makes the host's unit lookup answer PRO_TK_GENERAL_ERROR, so the length unit cannot be read.
  vexctl::injectFailure("ProUnitsystemUnitGet", 0, PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(document->getLengthUnit().factor, 0.0);
  std::vector<ProEString> losses = takeTranslationLosses();
  ASSERT_EQ(losses.size(), 1u);
  EXPECT_STREQ(losses[0].GetString(), "the length unit of plate1");

  vexctl::clearInjections();
  // The refused read was not kept: once the host answers again, the document finds id 11.
  EXPECT_EQ(document->getLengthUnit().id, 11);
  vexctl::injectFailure("ProUnitsystemUnitGet", 0, PRO_TK_GENERAL_ERROR);
  // Now the good answer is kept, so a second refusal neither changes the unit nor records a loss.
  EXPECT_EQ(document->getLengthUnit().id, 11);
  EXPECT_TRUE(takeTranslationLosses().empty());
  vexctl::clearInjections();
}

TEST_F(DocumentUnitTest, DrawingHasNoUnitOfItsOwn) {
  // A bare drawing model, with no part geometry behind it.
  ProEDocument* drawing =
      ProEObject::getObject<ProEDocument>(ProEObjectKey(addBareModel(PRO_MDL_DRAWING, L"d1")));
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->getLengthUnit().id, -1);
  EXPECT_EQ(drawing->getLengthUnit().factor, 0.0);
  EXPECT_EQ(drawing->getMassUnit().id, -1);
}

bool allFinite(const ProMassProperty& p) {
  // Walks the record as sizeof p / sizeof(double) consecutive doubles starting at volume, and
  // fails on the first NaN or infinity.
  const double* values = &p.volume;
  for (size_t i = 0; i < sizeof p / sizeof(double); ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

TEST_F(DocumentUnitTest, UnknownUnitGivesFiniteMassProperties) {
  ProMdl model = load(fixture("plate1.prt"));
  auto* part = ProEObject::getObject<ProEComponent>(ProEObjectKey(model));
  ASSERT_NE(part, nullptr);
  ProMassProperty props;

  // With an unknown length unit, volume and density come out 0 rather than infinite or NaN. Mass,
  // scaled by the still-known mass unit, stays positive.
  geometryOf(model).lengthUnit.name = "micron";
  ASSERT_TRUE(part->getMassProps(props));
  EXPECT_TRUE(allFinite(props));
  EXPECT_EQ(props.density, 0.0);
  EXPECT_EQ(props.volume, 0.0);
  EXPECT_GT(props.mass, 0.0) << "the mass unit is still known";

  // "slug" is unknown to the mass table, so mass drops to 0 while every value stays finite.
  geometryOf(model).massUnit.name = "slug";
  ASSERT_TRUE(part->getMassProps(props));
  EXPECT_TRUE(allFinite(props));
  EXPECT_EQ(props.mass, 0.0);

  // With the length unit known again but the mass unit still unknown, density stays 0.
  geometryOf(model).lengthUnit.name = "mm";
  ASSERT_TRUE(part->getMassProps(props));
  EXPECT_TRUE(allFinite(props));
  EXPECT_EQ(props.density, 0.0);
}

}  // namespace
