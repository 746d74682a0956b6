// One refused or throwing host or scene call in a publish, through the staged host: the publish
// either fails and keeps the older file at the target, or writes the file and names on standard
// error (the message area on the save dialog's road) what it left out, or what failed after the
// new file was in place. It never writes a changed file and reports it whole, nor reports a
// failure while the new file is in place: a part whose unit cannot be read, a sheet whose 2D
// export failed, an assembly whose shown components or a part body could not be had, a
// tessellation whose count the host cannot tell, a message, crash-list rewrite or unload that
// throws late, a success message the host refuses (logged). Later calls and throws too: a value
// a failed call left behind (a placement, a scale, a centre of gravity, an order, a texture) is
// never written as the model's. Either way no temporary file stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::linesStartingWith;

enum class Publish {
  Assembly,
  Drawing,
  PartConfigurations,
  PartMassDatums,
  TexturedPart,
  StepAssemblyBom,
  ZipPackage,
  ShadedDrawing,
  ShadedAssemblyDrawing,
  TransparentPart,
  TexturedQuiltAssembly,
  AssemblyDatums
};

// A part whose own appearance is see-through.
constexpr char kGlassPart[] = R"json({"type": "part",
 "units": {"length": "mm", "mass": "kg", "system": "millimeter Kilogram Sec (mmKs)"},
 "appearance": {"color": [0.6, 0.8, 0.9], "transparency": 0.4},
 "features": [{"id": 10, "type": "protrusion", "name": "PANE",
               "add": {"box": {"corner": [0, 0, 0], "size": [100, 60, 4]}}}]})json";

// An assembly whose own quilt is textured.
constexpr char kCoverAssembly[] = R"json({"type": "assembly",
 "units": {"length": "mm", "mass": "kg", "system": "millimeter Kilogram Sec (mmKs)"},
 "components": [{"id": 101, "name": "BASE", "file": "plate.prt"}],
 "features": [{"id": 201, "type": "quilt", "name": "COVER",
   "appearance": {"color": [0.75, 0.6, 0.4],
                  "texture": {"name": "planks.png", "placement_kind": 0, "scale": [1, 1]}},
   "plane": {"origin": [50, 30, 70], "normal": [0, 0, 1], "x_direction": [1, 0, 0],
             "width": 100, "height": 60}}]})json";

// What the target holds after the run.
enum class FileState {
  kOldKept,   // the older file, untouched
  kNone,      // nothing (the run started without an older file)
  kWritten,   // a new viewer file (a package holding one)
  kReplaced,  // the older file replaced by a whole new one; nothing reported as failed
  kWhole,     // a new viewer file, nothing named as left out: the failure changed nothing kept
};

struct LossCase {
  const char* name;
  Publish publish;
  const char* injection;
  int exitCode;      // the host's exit code
  const char* told;  // a line (its start) on standard error, or a message shown
  FileState file;
  // A value the written file must hold as the clean publish writes it (none when empty): a
  // number, a flag (true when not 0) or, when `text` is given, a text (after `logged`).
  const char* pointer = "";
  double expected = 0.0;
  // A line (its part) of the log, where the road's user could not be told (none when empty).
  const char* logged = "";
  const char* text = nullptr;
};

// The value at `c.pointer` of the dump in `dumpFile` is the clean publish's.
void expectCleanValue(const LossCase& c, const fs::path& dumpFile) {
  if (!*c.pointer) return;
  nlohmann::json scene = nlohmann::json::parse(vextest::readFile(dumpFile));
  const nlohmann::json& value = scene.at(nlohmann::json::json_pointer(c.pointer));
  if (c.text)
    EXPECT_EQ(value.get<std::string>(), c.text);
  else if (value.is_boolean())
    EXPECT_EQ(value.get<bool>(), c.expected != 0.0);
  else
    EXPECT_NEAR(value.get<double>(), c.expected, 1e-9);
}

void PrintTo(const LossCase& c, std::ostream* os) {
  *os << c.name;
}

class InjectedLoss : public testing::TestWithParam<LossCase> {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt", "plate.drw", "mount.asm", "bracket_pair.asm",
                                      "bracket.prt", "datums.prt", "flange.prt", "shaft.prt",
                                      "crate.prt", "planks.png", "label.png",
                                      "coloured_parts.stp"});
    fs::create_directories(dir() / "out");
    fs::create_directories(dir() / "tmp");
  }
  const fs::path& dir() const { return folder_->dir(); }

  // Runs the case's publish; `target` is the file it writes.
  HostRun publish(const LossCase& c, fs::path* target) {
    std::map<std::string, std::string> env{{"VEXTRA_INJECT", c.injection},
                                           {"TMPDIR", (dir() / "tmp").string()}};
    bool older = c.file == FileState::kOldKept || c.file == FileState::kReplaced;
    std::vector<std::string> args;
    switch (c.publish) {
      case Publish::Assembly:
        *target = dir() / "out" / "model.vASM";
        args = {"+batchvdrw", "+input=mount.asm", "+output=out/model"};
        break;
      case Publish::Drawing:
        *target = dir() / "out" / "model.vDRW";
        args = {"+batchvdrw", "+input=plate.drw", "+output=out/model"};
        break;
      case Publish::PartConfigurations:
        *target = dir() / "out" / "model.vPRT";
        args = {"+batchvdrw", "+input=plate.prt", "+output=out/model", "+Config"};
        break;
      case Publish::PartMassDatums:
        *target = dir() / "out" / "model.vPRT";
        args = {"+batchvdrw", "+input=plate.prt", "+output=out/model", "+Mass", "+Datums"};
        break;
      case Publish::TexturedPart:
        *target = dir() / "out" / "model.vPRT";
        args = {"--option", "texture=yes", "+batchvdrw", "+input=crate.prt", "+output=out/model"};
        break;
      case Publish::StepAssemblyBom:
        *target = dir() / "out" / "model.vASM";
        args = {"+batchvdrw", "+input=coloured_parts.stp", "+output=out/model", "+BOM"};
        break;
      case Publish::ShadedDrawing:
        *target = dir() / "out" / "model.vDRW";
        args = {"+batchvdrw", "+input=plate.drw", "+output=out/model", "+Shaded"};
        break;
      case Publish::ShadedAssemblyDrawing:
        *target = dir() / "out" / "model.vDRW";
        fs::copy_file(fs::path(VEX_DRAWING_FIXTURES) / "mount_views.drw",
                      dir() / "mount_views.drw");
        args = {"+batchvdrw", "+input=mount_views.drw", "+output=out/model", "+Shaded"};
        break;
      case Publish::TransparentPart:
        *target = dir() / "out" / "model.vPRT";
        vextest::writeFile(dir() / "glass.prt", kGlassPart);
        args = {"+batchvdrw", "+input=glass.prt", "+output=out/model"};
        break;
      case Publish::TexturedQuiltAssembly:
        *target = dir() / "out" / "model.vASM";
        vextest::writeFile(dir() / "cover.asm", kCoverAssembly);
        args = {"--option", "texture=yes", "+batchvdrw", "+input=cover.asm", "+output=out/model"};
        break;
      case Publish::AssemblyDatums:
        *target = dir() / "out" / "model.vASM";
        args = {"+batchvdrw", "+input=mount.asm", "+output=out/model", "+Datums"};
        break;
      case Publish::ZipPackage: {
        *target = dir() / "out" / "model.zip";
        // The current configuration only, as the user chose in the options.
        EXPECT_TRUE(folder_->setUserOptions({{"part_config_dialog_option", 1}}));
        std::string script = "show pm_dlg_save_prof\nset inpFilename " + e2e::windowsForm(*target) +
                             "\npress btnOK\n";
        if (older) script += "show pm_dlg_message\npress btnYes\n";
        vextest::writeFile(dir() / "script.txt", script);
        args = {"--ui-script", (dir() / "script.txt").string(),
                "--open",      "plate.prt",
                "--command",   "IDS_PM_VEXTRA_SAVE",
                "--messages"};
        break;
      }
    }
    if (older) vextest::writeFile(*target, "older file");
    return folder_->run(args, env);
  }

  std::unique_ptr<e2e::HostFolder> folder_;
};

TEST_P(InjectedLoss, FailsKeepingTheOldFileOrNamesWhatWasLeftOut) {
  const LossCase& c = GetParam();
  fs::path target;
  HostRun run = publish(c, &target);
  bool headless = c.publish != Publish::ZipPackage;
  std::string told = headless ? run.err : run.out;
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  if (!headless && c.file != FileState::kReplaced) {
    // A package that is not whole is not reported as published.
    EXPECT_TRUE(linesStartingWith(run.out, "message IDS_PM_PROF_FILE_EXPORT_SUCCEEDED").empty())
        << run.out;
  }
  EXPECT_NE(told.find(c.told), std::string::npos) << told;
  EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;

  switch (c.file) {
    case FileState::kOldKept:
      EXPECT_EQ(vextest::readFile(target), "older file");
      break;
    case FileState::kNone:
      EXPECT_FALSE(fs::exists(target));
      // Nor anywhere else, such as the working folder.
      for (const fs::directory_entry& entry : fs::directory_iterator(dir()))
        EXPECT_NE(entry.path().extension(), ".vPRT") << entry.path();
      break;
    case FileState::kWritten: {
      ASSERT_TRUE(fs::exists(target));
      EXPECT_EQ(vextest::runProgram({(vextest::stageDir() / "vexdump").string(), target.string()},
                                    dir() / "dump.json", dir() / "dump.err"),
                0)
          << vextest::readFile(dir() / "dump.err");
      // A file without all it should hold says so last.
      std::vector<std::string> named = linesStartingWith(run.err, "Vextra: ");
      ASSERT_FALSE(named.empty());
      EXPECT_EQ(named.back(), "The file was written without what the messages before name.");
      expectCleanValue(c, dir() / "dump.json");
      break;
    }
    case FileState::kWhole:
      ASSERT_TRUE(fs::exists(target));
      EXPECT_EQ(vextest::runProgram({(vextest::stageDir() / "vexdump").string(), target.string()},
                                    dir() / "dump.json", dir() / "dump.err"),
                0)
          << vextest::readFile(dir() / "dump.err");
      EXPECT_TRUE(linesStartingWith(run.err, "Vextra: ").empty()) << run.err;
      expectCleanValue(c, dir() / "dump.json");
      break;
    case FileState::kReplaced:
      EXPECT_FALSE(vextest::readFile(target) == "older file");
      if (headless) {
        EXPECT_EQ(vextest::runProgram({(vextest::stageDir() / "vexdump").string(), target.string()},
                                      dir() / "dump.json", dir() / "dump.err"),
                  0)
            << vextest::readFile(dir() / "dump.err");
      } else {
        EXPECT_EQ(vextest::readFile(target).substr(0, 4), std::string("PK\x03\x04"));
      }
      EXPECT_TRUE(linesStartingWith(run.err, "Error saving").empty()) << run.err;
      break;
  }
  // No temporary stays: in the temporary folder (the converter's shared folder included),
  // beside the target, or in the working folder (the crash list's replacement).
  for (const auto& entry : fs::directory_iterator(dir() / "tmp")) ADD_FAILURE() << entry.path();
  for (const auto& entry : fs::directory_iterator(dir() / "out")) EXPECT_EQ(entry.path(), target);
  for (const auto& entry : fs::directory_iterator(dir()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Whole, however long the target's path.
constexpr char kWrittenThenFailed[] =
    " was written; a failure after it stopped the rest of the publish.";
constexpr char kShownWrittenThenFailed[] = "message IDS_PM_FAILED_AFTER_WRITING";

INSTANTIATE_TEST_SUITE_P(
    WorstCases, InjectedLoss,
    testing::Values(
        LossCase{"PartUnitUnreadableFailsKeepingTheOldFile", Publish::PartConfigurations,
                 "ProUnitsystemUnitGet:1:-1", 1,
                 "Vextra: The configuration Default [ Master Rep ] could not be translated",
                 FileState::kOldKept},
        LossCase{"PartUnitSystemUnreadableWritesNothing", Publish::PartConfigurations,
                 "ProMdlPrincipalunitsystemGet:1:-1", 1, "Error saving ", FileState::kNone},
        LossCase{"DrawingSheetExportFailedNamesTheSheet", Publish::Drawing,
                 "ProOutputFileWrite:1:-1", 0,
                 "Vextra: Left out of the file: the 2D content of Sheet1", FileState::kWritten},
        LossCase{"AssemblyShownComponentsUnreadableNamesThem", Publish::Assembly,
                 "ProSolidDispCompVisit:1:-1", 0,
                 "Vextra: Left out of the file: components shown in mount", FileState::kWritten},
        // The second bracket's unit is first asked for when its holes are placed.
        LossCase{"AssemblyOccurrenceUnitUnreadableNamesIt", Publish::Assembly,
                 "ProUnitsystemUnitGet:9:-1", 0,
                 "Vextra: Left out of the file: the length unit of bracket", FileState::kWritten},
        LossCase{"AssemblyPartBodyNotMadeNamesThePart", Publish::Assembly,
                 "VXScene::createBody:1:-1", 0,
                 "Vextra: Left out of the file: the geometry of plate", FileState::kWritten},
        LossCase{"PackageTessellationCountUnknownFailsKeepingTheOldFile", Publish::ZipPackage,
                 "ProArraySizeGet:1:-1", 73, "message IDS_PM_FILE_EXPORT_FAILED",
                 FileState::kOldKept},
        // Late: the new file is in place when the call throws.
        LossCase{"PartSuccessMessageThrowsNamesItBesideTheNewFile", Publish::PartConfigurations,
                 "ProMessageDisplay:2:throw", 0, kWrittenThenFailed, FileState::kReplaced},
        LossCase{"PartCrashListMoveThrowsNamesItBesideTheNewFile", Publish::PartConfigurations,
                 "MoveFileExA:2:throw", 0, kWrittenThenFailed, FileState::kReplaced},
        LossCase{"AssemblyUnloadThrowsNamesItBesideTheNewFile", Publish::Assembly,
                 "ProMdlEraseAll:1:throw", 0, kWrittenThenFailed, FileState::kReplaced},
        LossCase{"DrawingCrashListOpenThrowsNamesItBesideTheNewFile", Publish::Drawing,
                 "fopen_s:4:throw-std", 0, kWrittenThenFailed, FileState::kReplaced},
        LossCase{"PackageSuccessMessageThrowsNamesItBesideTheNewFile", Publish::ZipPackage,
                 "ProMessageDisplay:2:throw", 0, kShownWrittenThenFailed, FileState::kReplaced},
        LossCase{"PackageSuccessMessageRefusedLogsTheNewFile", Publish::ZipPackage,
                 "ProMessageDisplay:2:-1", 0, "", FileState::kReplaced, "", 0.0,
                 "write_vmodel: the host did not show that "},
        LossCase{"PackageCrashListMoveThrowsNamesItBesideTheNewFile", Publish::ZipPackage,
                 "MoveFileExA:2:throw", 0, kShownWrittenThenFailed, FileState::kReplaced},
        // A delete of a temporary that fails or throws is tried again.
        LossCase{"PartTemporaryNameDeleteFailsLeavesNothing", Publish::PartConfigurations,
                 "DeleteFileA:1:-1", 0, "", FileState::kReplaced},
        LossCase{"DrawingRunFolderNameDeleteFailsLeavesNothing", Publish::Drawing,
                 "DeleteFileA:1:-1", 0, "", FileState::kReplaced},
        LossCase{"PartTemporaryNameDeleteThrowsLeavesNothing", Publish::PartConfigurations,
                 "DeleteFileA:1:throw", 0, "", FileState::kReplaced},
        // The converter inherits the injection: the viewer control's probe beside the package
        // goes all the same.
        LossCase{"PackageProbeDeleteFailsLeavesNothing", Publish::ZipPackage, "DeleteFileA:1:-1",
                 0, "message IDS_PM_PROF_FILE_EXPORT_SUCCEEDED", FileState::kReplaced},
        LossCase{"PackageProbeDeleteThrowsLeavesNothing", Publish::ZipPackage,
                 "DeleteFileA:1:throw", 0, "message IDS_PM_PROF_FILE_EXPORT_SUCCEEDED",
                 FileState::kReplaced},
        LossCase{"PackageLaterDeleteThrowsLeavesNothing", Publish::ZipPackage,
                 "DeleteFileA:3:throw", 0, "message IDS_PM_PROF_FILE_EXPORT_SUCCEEDED",
                 FileState::kReplaced},
        // The converter's input goes when the converter never started.
        LossCase{"PackageConverterStartThrowsKeepsTheOldFile", Publish::ZipPackage,
                 "ShellExecuteExA:1:throw", 73, "message IDS_PM_FILE_EXPORT_FAILED",
                 FileState::kOldKept},
        LossCase{"PackageModelTypeThrowsKeepsTheOldFile", Publish::ZipPackage,
                 "ProMdlTypeGet:20:throw", 73, "message IDS_PM_FILE_EXPORT_FAILED",
                 FileState::kOldKept},
        // The count asked again before scaling to metres would leave the mesh in millimetres;
        // the next ask fails the configuration.
        LossCase{"PartTessellationCountUnknownLaterFailsKeepingTheOldFile",
                 Publish::PartConfigurations, "ProArraySizeGet:4:-1", 1,
                 "Vextra: The configuration Default [ Master Rep ] could not be translated",
                 FileState::kOldKept},
        // The centre comes from the part's body record, not from zeros.
        LossCase{"PartCentreOfGravityUnreadableNamesIt", Publish::PartMassDatums,
                 "ProSolidMassPropertyGet:2:-1", 0,
                 "Vextra: Left out of the file: the centre of gravity of plate",
                 FileState::kWritten, "/scene/configurations/0/massProperties/0/centreOfGravity/0",
                 0.05},
        LossCase{"AssemblyPlacementUnreadableNamesIt", Publish::Assembly,
                 "ProAsmcomppathTrfGet:2:-1", 0,
                 "Vextra: Left out of the file: the placement of plate", FileState::kWritten},
        LossCase{"AssemblyComponentNumberUnreadableNamesTheOrder", Publish::Assembly,
                 "ProFeatureNumberGet:3:-1", 0,
                 "Vextra: Left out of the file: the order of the components of mount",
                 FileState::kWritten},
        // The last explode puts the walked model back; read after it, the state would flip:
        // the file keeps the state the walk found.
        LossCase{"AssemblyExplodeRestoreThrowsNamesTheState", Publish::Assembly,
                 "ProAssemblyExplode:8:throw", 0,
                 "Vextra: Left out of the file: the explode state of mount", FileState::kWritten,
                 "/scene/configurations/0/animations/0/exploded", 1.0},
        LossCase{"AssemblyExplodeRestoreRefusedKeepsTheFoundState", Publish::Assembly,
                 "ProAssemblyExplode:8:-1", 0,
                 "Vextra: Left out of the file: the explode state of mount", FileState::kWritten,
                 "/scene/configurations/0/animations/0/exploded", 1.0},
        LossCase{"AssemblyCurveColourUnreadableNamesIt", Publish::Assembly, "ProCurveColorGet:3:-1",
                 0, "Vextra: Left out of the file: the colour of a curve", FileState::kWritten},
        LossCase{"AssemblyCurveComponentNotGivenNamesIt", Publish::Assembly, "ProCurveInit:6:-1", 0,
                 "Vextra: Left out of the file: a curve of datums", FileState::kWritten},
        // A line whose type the host would not tell is still written as a line, from its data.
        LossCase{"AssemblyCurveTypeUnreadableKeepsTheLine", Publish::Assembly,
                 "ProCurveTypeGet:13:-1", 0, "", FileState::kWhole, "/scene/bodies/6/edges/0/kind",
                 2.0},
        LossCase{"AssemblyFeatureGeometryUnlistedNamesIt", Publish::Assembly,
                 "ProFeatureGeomitemVisit:3:-1", 0,
                 "Vextra: Left out of the file: the geometry of a feature of mount",
                 FileState::kWritten},
        // Off screen the parts could not tell their colours from the components'.
        LossCase{
            "AssemblyNotShownNamesTheComponentColours", Publish::Assembly, "ProSolidDisplay:1:-1",
            0, "Vextra: Left out of the file: the component colours of mount", FileState::kWritten},
        // A mode the host would not tell leaves the colours to the comparison: two
        // occurrences of differing colours keep their own bodies.
        LossCase{"AssemblyModeUnreadableKeepsTheComponentColours", Publish::Assembly,
                 "ProModeCurrentGet:3:-1", 0, "", FileState::kWhole, "/scene/nodes/3/bodies/0",
                 2.0},
        LossCase{"PartHoleEdgeKindUnreadableNamesTheHoles", Publish::PartConfigurations,
                 "ProEdgeTypeGet:160:-1", 0, "Vextra: Left out of the file: hole records",
                 FileState::kWritten},
        // Asked once, the family table cannot be there for the instances and gone for the name.
        LossCase{"PartFamilyTableAskedOnceKeepsTheConfigurationName", Publish::PartConfigurations,
                 "ProFamtableInit:2:-1", 0, "", FileState::kWhole, "/scene/configurations/0/name",
                 0.0, "", "Default [ Master Rep ]"},
        // A preview window the host would not close keeps its instance until the end: erased
        // under the window, the later configurations lost their colours.
        LossCase{"PartPreviewWindowLeftOpenKeepsTheLaterColours", Publish::PartConfigurations,
                 "ProWindowDelete:3:-1", 0, "", FileState::kWhole,
                 "/scene/bodies/4/faces/0/appearance/flags", 19.0},
        LossCase{"PartColourUnreadableNamesIt", Publish::PartConfigurations,
                 "prodb_get_surface_props:170:-1", 0,
                 "Vextra: Left out of the file: the colour of PLATE_PLAIN", FileState::kWritten},
        LossCase{"DatumPlaneColourNotTakenNamesIt", Publish::PartMassDatums,
                 "VXFace::setAppearance:2:-1", 0,
                 "Vextra: Left out of the file: the colour of a datum plane", FileState::kWritten},
        LossCase{
            "AssemblyCurvePiecesUnlistedNamesThem", Publish::Assembly, "ProCurveCompVisit:2:-1", 0,
            "Vextra: Left out of the file: the pieces of a composite curve", FileState::kWritten},
        LossCase{"DrawingViewSheetUnreadableNamesTheView", Publish::Drawing,
                 "ProDrawingViewSheetGet:2:-1", 0, "Vextra: Left out of the file: a view of plate",
                 FileState::kWritten},
        LossCase{"DrawingViewScaleUnreadableNamesIt", Publish::Drawing,
                 "ProDrawingViewScaleGet:6:-1", 0,
                 "Vextra: Left out of the file: the scale of a drawing view", FileState::kWritten},
        LossCase{"TextureImageNotOpenedNamesIt", Publish::TexturedPart, "CreateFileA:3:0", 0,
                 "Vextra: Left out of the file: the texture planks.png", FileState::kWritten},
        LossCase{
            "TextureNotTakenByAFaceNamesIt", Publish::TexturedPart, "VXFace::setTextureParams:1:-1",
            0, "Vextra: Left out of the file: the texture of a face of crate", FileState::kWritten},
        // The suggested name in the working folder is not taken for the one typed.
        LossCase{"PackageTargetNameUnreadableWritesNothing", Publish::ZipPackage,
                 "ProUIInputpanelValueGet:3:-1", 0, "message IDS_PM_OPERATION_CANCELLED",
                 FileState::kNone},
        // Coordinates the host would not count or give leave the face plain, named.
        LossCase{"TextureCoordinatesUncountedNamesTheFace", Publish::TexturedPart,
                 "ProArraySizeGet:1:-1", 0,
                 "Vextra: Left out of the file: the texture of a face of crate",
                 FileState::kWritten},
        LossCase{"TextureCoordinatesNotGivenNamesTheFace", Publish::TexturedPart,
                 "prodb_surface_tessellation.uv:22:-1", 0,
                 "Vextra: Left out of the file: the texture of a face of crate",
                 FileState::kWritten},
        // A file the system could not look at is not taken for one that is not there.
        LossCase{"TextureFileUnlookedAtNamesIt", Publish::TexturedPart, "GetFileAttributesA:3:-1",
                 0, "Vextra: Left out of the file: the texture planks.png", FileState::kWritten},
        // The texture option the host would not tell is not taken as off.
        LossCase{"TextureOptionUnreadNamesTheTextures", Publish::TexturedPart,
                 "ProConfigoptGet:1:-1", 0, "Vextra: Left out of the file: the textures of crate",
                 FileState::kWritten},
        LossCase{"TexturedPartFaceColourNotTakenNamesIt", Publish::TexturedPart,
                 "VXFace::setAppearance:1:-1", 0,
                 "Vextra: Left out of the file: the colour of a face of crate",
                 FileState::kWritten},
        LossCase{"BillOfMaterialsRowNotTakenNamesIt", Publish::StepAssemblyBom,
                 "VXBOM::createRow:1:-1", 0,
                 "Vextra: Left out of the file: the bill of materials row of BLUE_CYLINDER.PRT",
                 FileState::kWritten},
        // A part shown directly in a shaded view, and one of an assembly shown so.
        LossCase{"ShadedDrawingPartColourNotTakenNamesIt", Publish::ShadedDrawing,
                 "VXFeature::setAppearance:1:-1", 0,
                 "Vextra: Left out of the file: the colour of plate", FileState::kWritten},
        LossCase{"ShadedDrawingAssemblyPartColourNotTakenNamesIt", Publish::ShadedAssemblyDrawing,
                 "VXFeature::setAppearance:6:-1", 0,
                 "Vextra: Left out of the file: the colour of plate", FileState::kWritten},
        LossCase{"AssemblyInPlaceSurfaceIdUnreadableNamesIt", Publish::Assembly,
                 "ProSurfaceIdGet:78:-1", 0,
                 "Vextra: Left out of the file: a surface of mount", FileState::kWritten},
        // Without its id a surface or datum plane is not taken for another or the model.
        LossCase{"AssemblyPartSurfaceIdUnreadableNamesItsColour", Publish::Assembly,
                 "ProSurfaceIdGet:67:-1", 0,
                 "Vextra: Left out of the file: the colour of a surface of bracket",
                 FileState::kWritten},
        LossCase{"PartDatumPlaneIdUnreadableNamesIt", Publish::PartMassDatums,
                 "ProSurfaceIdGet:20:-1", 0,
                 "Vextra: Left out of the file: a datum plane of plate", FileState::kWritten},
        LossCase{"AssemblyDatumPlaneIdUnreadableNamesIt", Publish::AssemblyDatums,
                 "ProSurfaceIdGet:80:-1", 0,
                 "Vextra: Left out of the file: a datum plane of mount", FileState::kWritten},
        // The colour and transparency options the host would not tell are not taken as on.
        LossCase{"AssemblyInPlaceColourOptionUnreadNamesIt", Publish::Assembly,
                 "ProConfigoptGet:7:-1", 0,
                 "Vextra: Left out of the file: the colour of a surface of mount",
                 FileState::kWritten},
        LossCase{"AssemblyPartColourOptionUnreadNamesIt", Publish::Assembly,
                 "ProConfigoptGet:9:-1", 0, "Vextra: Left out of the file: the colour of plate",
                 FileState::kWritten},
        LossCase{"PartColourOptionUnreadNamesIt", Publish::TransparentPart,
                 "ProConfigoptGet:2:-1", 0, "Vextra: Left out of the file: the colour of glass",
                 FileState::kWritten},
        LossCase{"PartTransparencyOptionUnreadNamesIt", Publish::TransparentPart,
                 "ProConfigoptGet:3:-1", 0,
                 "Vextra: Left out of the file: the transparency of glass", FileState::kWritten},
        // An in-place surface left plain: its texture option unread, its coordinates not given.
        LossCase{"InPlaceTextureOptionUnreadNamesTheSurface", Publish::TexturedQuiltAssembly,
                 "ProConfigoptGet:2:-1", 0,
                 "Vextra: Left out of the file: the texture of a surface of cover",
                 FileState::kWritten},
        LossCase{"InPlaceTextureCoordinatesNotGivenNamesTheSurface",
                 Publish::TexturedQuiltAssembly, "prodb_surface_tessellation.uv:1:-1", 0,
                 "Vextra: Left out of the file: the texture of a surface of cover",
                 FileState::kWritten}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

}  // namespace
