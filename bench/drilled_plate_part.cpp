// Writes a plate drilled with N x N through holes twice: as a STEP file made by Open CASCADE, and
// as a host model file with one `hole` feature per hole (the same solid, built by the host).
//   drilled_plate N FOLDER   -> FOLDER/plate_N.stp, FOLDER/plate_N.prt
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gp_Ax2.hxx>
#include <string>

namespace {

namespace fs = std::filesystem;

// Millimetres: holes of 5 on a pitch of 10, through a plate 5 thick.
constexpr double kPitch = 10, kDiameter = 5, kThickness = 5;

double holeCentre(int i) {
  return kPitch * i + kPitch / 2;
}

bool writeStep(int n, const fs::path& file) {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(kPitch * n, kPitch * n, kThickness).Shape();
  TopTools_ListOfShape arguments, tools;
  arguments.Append(plate);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      tools.Append(
          BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(holeCentre(c), holeCentre(r), -1), gp::DZ()),
                                   kDiameter / 2, kThickness + 2)
              .Shape());
  // One cut with every drill as a tool: the kernel's own fastest way to the same solid.
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.Build();
  if (!cut.IsDone() || cut.HasErrors()) return false;
  // The translator's statistics would mix with the file names printed.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPControl_Writer writer;
  if (writer.Transfer(cut.Shape(), STEPControl_AsIs) != IFSelect_RetDone) return false;
  return writer.Write(file.c_str()) == IFSelect_RetDone;
}

bool writeModel(int n, const fs::path& file) {
  std::ofstream out(file);
  out << "{\n  \"type\": \"part\",\n  \"units\": {\"length\": \"mm\", \"mass\": \"kg\"},\n"
      << "  \"features\": [\n    {\"id\": 1, \"type\": \"protrusion\", \"name\": \"PLATE\", "
      << "\"add\": {\"box\": {\"corner\": [0, 0, 0], \"size\": [" << kPitch * n << ", "
      << kPitch * n << ", " << kThickness << "]}}}";
  int id = 2;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c, ++id)
      out << ",\n    {\"id\": " << id << ", \"type\": \"hole\", \"name\": \"HOLE_" << id
          << "\", \"hole\": {\"point\": [" << holeCentre(c) << ", " << holeCentre(r) << ", "
          << kThickness << "], \"diameter\": " << kDiameter << ", \"depth\": \"through\"}}";
  out << "\n  ]\n}\n";
  out.close();
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc == 3 ? std::atoi(argv[1]) : 0;
  if (n < 1 || n > 1000) {
    std::fprintf(stderr, "usage: drilled_plate N FOLDER  (N from 1 to 1000)\n");
    return 2;
  }
  fs::path folder = argv[2];
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string stem = "plate_" + std::to_string(n);
  fs::path step = folder / (stem + ".stp"), model = folder / (stem + ".prt");
  if (!writeStep(n, step)) {
    std::fprintf(stderr, "drilled_plate: %s: the STEP file could not be made or written\n",
                 step.c_str());
    return 1;
  }
  if (!writeModel(n, model)) {
    std::fprintf(stderr, "drilled_plate: %s: could not be written\n", model.c_str());
    return 1;
  }
  std::printf("%s\n%s\n", step.c_str(), model.c_str());
  return 0;
}
