// Representations retrieved by path, as a publish names its models: the working directory, the
// model name and its type, so the part in session is found by its model name whatever folder or
// version the path has, also for a family-table instance, which has no file at all.
#include <ProFaminstance.h>
#include <ProFamtable.h>
#include <ProMdl.h>
#include <ProModelitem.h>
#include <ProSimprep.h>
#include <gtest/gtest.h>
#include <host/Session.h>
#include <vex_control.h>

#include <cwchar>
#include <filesystem>
#include <string>

#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// Every test starts from an emptied session holding only plate.prt, loaded from the examples;
// sessionSize lets tests check that finding by path loads nothing more. TearDown empties the
// session again for later tests.
class RepresentationByPath : public testing::Test {
 protected:
  void SetUp() override {
    vexhost::Session::instance().reset();
    std::wstring path = L"Z:" + (fs::path(VEX_EXAMPLES_DIR) / "plate.prt").wstring();
    ASSERT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &plate), PRO_TK_NO_ERROR);
    sessionSize = vexhost::Session::instance().models().size();
  }
  void TearDown() override { vexhost::Session::instance().reset(); }

  // Returns the name of the model's active simplified representation, read through a model item of
  // type PRO_SIMP_REP with that representation's id.
  static std::wstring activeName(ProMdl model) {
    ProSimprep rep{};
    EXPECT_EQ(ProSimprepActiveGet(static_cast<ProSolid>(model), &rep), PRO_TK_NO_ERROR);
    ProModelitem item{PRO_SIMP_REP, rep.id, model};
    ProName name = {};
    ProModelitemNameGet(&item, name);
    return name;
  }

  ProMdl plate = nullptr;
  size_t sessionSize = 0;
};

TEST_F(RepresentationByPath, FindsThePartInSessionWhateverTheFolderAndVersion) {
  ProPart part = nullptr;
  // Another folder, an upper-case name and a version suffix still find the plate already in
  // session.
  ASSERT_EQ(ProPartSimprepRetrieve(L"C:\\elsewhere\\PLATE.prt.7", PRO_SIMPREP_USER_DEFINED,
                                   L"NO_CORNER_HOLES", &part),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(static_cast<ProMdl>(part), plate);
  EXPECT_EQ(activeName(plate), L"NO_CORNER_HOLES");
  // The master representation needs no name; a path with forward slashes is found the same way.
  ASSERT_EQ(ProPartSimprepRetrieve(L"Z:/other/plate.prt", PRO_SIMPREP_MASTER_REP, nullptr, &part),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(activeName(plate), L"Master Rep");
  // Neither retrieval loaded a second copy.
  EXPECT_EQ(vexhost::Session::instance().models().size(), sessionSize);
}

// PLATE_THIN exists only as a family-table instance, yet its path still finds it. Only the
// instance's representation changes and its parent keeps Master Rep.
TEST_F(RepresentationByPath, SwitchesAnInstanceThatHasNoFile) {
  ProFamtable table{};
  ASSERT_EQ(ProFamtableInit(plate, &table), PRO_TK_NO_ERROR);
  ProFaminstance thin{};
  std::wcscpy(thin.name, L"PLATE_THIN");
  thin.parent = plate;
  ProMdl instance = nullptr;
  ASSERT_EQ(ProFaminstanceRetrieve(&thin, &instance), PRO_TK_NO_ERROR);
  ProPart part = nullptr;
  ASSERT_EQ(ProPartSimprepRetrieve(L"Z:\\work\\PLATE_THIN.prt", PRO_SIMPREP_USER_DEFINED,
                                   L"NO_CORNER_HOLES", &part),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(static_cast<ProMdl>(part), instance);
  EXPECT_EQ(activeName(instance), L"NO_CORNER_HOLES");
  EXPECT_EQ(activeName(plate), L"Master Rep");
}

// A different model type, here .asm for a part, is not found, nor is an unknown name; neither adds
// a model.
TEST_F(RepresentationByPath, AnotherTypeOrNoSuchPartIsNotFound) {
  ProPart part = nullptr;
  EXPECT_NE(ProPartSimprepRetrieve(L"Z:\\work\\PLATE.asm", PRO_SIMPREP_MASTER_REP, nullptr, &part),
            PRO_TK_NO_ERROR);
  EXPECT_NE(ProPartSimprepRetrieve(L"Z:\\work\\NOSUCH.prt", PRO_SIMPREP_MASTER_REP, nullptr, &part),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(vexhost::Session::instance().models().size(), sessionSize);
}

}  // namespace
