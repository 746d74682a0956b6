// The drilled plate the benchmarks run on: N x N through holes of 5 mm on a pitch of 10 mm in a
// plate 5 mm thick, as a STEP file made by Open CASCADE and as a host model file of `hole`
// features (the same solid, built by the host).
#include "drilled_plate_part.h"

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
#include <fstream>
#include <gp_Ax2.hxx>

namespace vexbench {
namespace {

// Millimetres: holes of 5 on a pitch of 10, through a plate 5 thick.
constexpr double kPitch = 10, kDiameter = 5, kThickness = 5;

double holeCentre(int i) {
  return kPitch * i + kPitch / 2;
}

}  // namespace

bool writeDrilledPlateStep(int n, const std::filesystem::path& file) {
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

bool writeDrilledPlateModel(int n, const std::filesystem::path& file) {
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

}  // namespace vexbench
