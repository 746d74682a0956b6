// STEP files with a product tree in the host's session: one model per distinct product, one
// component per instance, model names cut to the host's 31 characters and kept unique, and no
// model for a product without any face.
#include <ProAssembly.h>
#include <ProMdl.h>
#include <ProSolid.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <filesystem>
#include <gp_Trsf.hxx>
#include <set>
#include <string>

#include "Measure.h"
#include "assembly/AssemblyModel.h"
#include "host/Text.h"
#include "host_fixture.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// A STEP file of an assembly holding two box products whose names share their first 35
// characters, the second placed twice (once 20 along x), written in `unit`.
void writeLongNames(const fs::path& file, const char* unit = "MM") {
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  const std::string common(35, 'p');
  TDF_Label first = shapes->AddShape(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), false);
  TDataStd_Name::Set(first, (common + "_one").c_str());
  TDF_Label second = shapes->AddShape(BRepPrimAPI_MakeBox(5, 5, 5).Shape(), false);
  TDataStd_Name::Set(second, (common + "_two").c_str());
  TDF_Label top = shapes->NewShape();
  TDataStd_Name::Set(top, "top");
  gp_Trsf away;
  away.SetTranslation(gp_Vec(20, 0, 0));
  shapes->AddComponent(top, first, TopLoc_Location());
  shapes->AddComponent(top, second, TopLoc_Location());
  shapes->AddComponent(top, second, TopLoc_Location(away));
  shapes->UpdateAssemblies();
  STEPCAFControl_Writer writer;
  Interface_Static::SetCVal("write.step.unit", unit);
  bool transferred = writer.Transfer(doc, STEPControl_AsIs);
  IFSelect_ReturnStatus written = writer.Write(file.string().c_str());
  Interface_Static::SetCVal("write.step.unit", "MM");
  ASSERT_TRUE(transferred);
  ASSERT_EQ(written, IFSelect_RetDone);
  app->Close(doc);
}

// An AP203 assembly of two box products, each placed beside an empty compound product, as some
// writers leave one per solid.
void writeWithEmptyCompounds(const fs::path& file) {
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  TDF_Label top = shapes->NewShape();
  TDataStd_Name::Set(top, "top");
  for (int i = 0; i < 2; ++i) {
    TDF_Label box = shapes->AddShape(BRepPrimAPI_MakeBox(10 + i, 10, 10).Shape(), false);
    TDataStd_Name::Set(box, i == 0 ? "left" : "right");
    TopoDS_Compound empty;
    BRep_Builder().MakeCompound(empty);
    TDF_Label nothing = shapes->AddShape(empty, false);
    TDataStd_Name::Set(nothing, "COMPOUND");
    gp_Trsf place;
    place.SetTranslation(gp_Vec(30 * i, 0, 0));
    shapes->AddComponent(top, box, TopLoc_Location(place));
    shapes->AddComponent(top, nothing, TopLoc_Location(place));
  }
  shapes->UpdateAssemblies();
  std::string schema = Interface_Static::CVal("write.step.schema");
  Interface_Static::SetCVal("write.step.schema", "AP203");
  STEPCAFControl_Writer writer;
  bool transferred = writer.Transfer(doc, STEPControl_AsIs);
  IFSelect_ReturnStatus written = writer.Write(file.string().c_str());
  Interface_Static::SetCVal("write.step.schema", schema.c_str());
  ASSERT_TRUE(transferred);
  ASSERT_EQ(written, IFSelect_RetDone);
  app->Close(doc);
}

// An assembly whose parts PLATE, BOLT (placed three times) and NUT are each a product wrapping
// one solid named SOLID, placed inside it, beside PAIR, a true sub-assembly of two parts.
void writeWrappedParts(const fs::path& file) {
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  auto at = [](double x, double y, double z) {
    gp_Trsf t;
    t.SetTranslation(gp_Vec(x, y, z));
    return TopLoc_Location(t);
  };
  TDF_Label top = shapes->NewShape();
  TDataStd_Name::Set(top, "top");
  const char* parts[] = {"PLATE", "BOLT", "NUT"};
  for (int i = 0; i < 3; ++i) {
    TDF_Label part = shapes->NewShape();
    TDataStd_Name::Set(part, parts[i]);
    TDF_Label solid = shapes->AddShape(BRepPrimAPI_MakeBox(10 + i, 10, 10).Shape(), false);
    TDataStd_Name::Set(solid, "SOLID");
    shapes->AddComponent(part, solid, at(1, 2, 3));
    for (int n = 0; n < (i == 1 ? 3 : 1); ++n)
      shapes->AddComponent(top, part, at(30 * i, 20 * n, 0));
  }
  TDF_Label pair = shapes->NewShape();
  TDataStd_Name::Set(pair, "PAIR");
  for (const char* side : {"LEFT", "RIGHT"}) {
    TDF_Label part = shapes->AddShape(BRepPrimAPI_MakeBox(4, 4, 4).Shape(), false);
    TDataStd_Name::Set(part, side);
    shapes->AddComponent(pair, part, at(side[0] == 'L' ? 0 : 10, 0, 0));
  }
  shapes->AddComponent(top, pair, at(0, -30, 0));
  shapes->UpdateAssemblies();
  STEPCAFControl_Writer writer;
  ASSERT_TRUE(writer.Transfer(doc, STEPControl_AsIs));
  ASSERT_EQ(writer.Write(file.string().c_str()), IFSelect_RetDone);
  app->Close(doc);
}

class StepAssemblyTest : public HostTest {
 protected:
  // How far along x a component of the root is placed.
  static double offsetOf(ProMdl root, int componentId) {
    ProMatrix m;
    ProIdTable table = {componentId};
    ProAsmcomppath path;
    EXPECT_EQ(ProAsmcomppathInit(static_cast<ProSolid>(root), table, 1, &path), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m), PRO_TK_NO_ERROR);
    return m[3][0];
  }
  ProMdl load(const fs::path& file) {
    ProMdl root = nullptr;
    EXPECT_EQ(ProMdlLoad(vexhost::widen(vextest::windowsForm(file)).c_str(), PRO_MDL_UNUSED,
                         PRO_B_FALSE, &root),
              PRO_TK_NO_ERROR);
    return root;
  }
  // The assembly `write` makes as `name` in a folder of its own, loaded.
  vexhost::AssemblyModel* loadWritten(const std::string& name, void (*write)(const fs::path&)) {
    fs::path file = vextest::makeDir("step_" + name) / (name + ".stp");
    write(file);
    return vexhost::assemblyOf(load(file));
  }
};

TEST_F(StepAssemblyTest, AProductWithoutFacesIsNoPart) {
  auto* a = loadWritten("pair", writeWithEmptyCompounds);
  ASSERT_NE(a, nullptr);
  std::set<std::wstring> parts;
  for (const auto& c : a->components) parts.insert(c.model->name);
  EXPECT_EQ(parts, (std::set<std::wstring>{L"left", L"right"}));
  EXPECT_EQ(session().models().size(), 3u);  // two parts and the assembly
}

TEST_F(StepAssemblyTest, ProductsAreModelsWithShortUniqueNamesAndInstancesAreComponents) {
  fs::path dir = vextest::makeDir("step_assembly");
  writeLongNames(dir / "long.stp");
  ProMdl root = load(dir / "long.stp");
  auto* a = vexhost::assemblyOf(root);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, L"long");
  ASSERT_EQ(a->components.size(), 3u);
  EXPECT_EQ(a->components[1].model, a->components[2].model);
  std::set<std::wstring> names;
  for (vexhost::Model* m : session().models()) {
    EXPECT_LE(m->name.size(), 31u) << vexhost::narrow(m->name);
    names.insert(vexhost::lowerCase(m->name));
  }
  EXPECT_EQ(names.size(), session().models().size());
  EXPECT_EQ(session().models().size(), 3u);  // two parts and the assembly
  EXPECT_NEAR(offsetOf(root, a->components[2].id), 20, 1e-9);
}

TEST_F(StepAssemblyTest, AProductWrappingOneSolidIsOnePartNamedAfterTheProduct) {
  auto* a = loadWritten("wrapped", writeWrappedParts);
  ASSERT_NE(a, nullptr);
  std::set<std::wstring> names;
  for (vexhost::Model* m : session().models()) names.insert(m->name);
  EXPECT_EQ(names, (std::set<std::wstring>{L"wrapped", L"PLATE", L"BOLT", L"NUT", L"PAIR", L"LEFT",
                                           L"RIGHT"}));
  ASSERT_EQ(a->components.size(), 6u);
  for (int n : {1, 2, 3}) {
    EXPECT_EQ(a->components[n].model, a->components[1].model);
    EXPECT_EQ(a->components[n].model->type, PRO_MDL_PART);
  }
  // The solid keeps its place inside its product: the box 11 x 10 x 10 moved by (1, 2, 3).
  auto* bolt = dynamic_cast<vexhost::PartModel*>(a->components[1].model);
  ASSERT_NE(bolt, nullptr);
  const vexhost::MassProps mass = vexhost::massProperties(*bolt->geometry);
  EXPECT_NEAR(mass.volume, 1100, 1e-6);
  const double centre[3] = {6.5, 7, 8};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(mass.centre[k], centre[k], 1e-9) << k;
}

// An inch file's parts and placements are both in inches, the numbers as the file gives them
// (the writer keeps them and names the unit): neither is converted to millimetres.
TEST_F(StepAssemblyTest, AnInchFileGivesShapesAndPlacementsInInches) {
  fs::path dir = vextest::makeDir("step_assembly_inch");
  writeLongNames(dir / "long.stp", "INCH");
  ProMdl root = load(dir / "long.stp");
  auto* a = vexhost::assemblyOf(root);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->components.size(), 3u);
  Pro3dPnt box[2];
  ASSERT_EQ(ProSolidOutlineGet(static_cast<ProSolid>(a->components[0].model->handle()), box),
            PRO_TK_NO_ERROR);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(box[1][i] - box[0][i], 10, 1e-9);
  EXPECT_NEAR(offsetOf(root, a->components[2].id), 20, 1e-9);
}

}  // namespace
