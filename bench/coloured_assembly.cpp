// Writes a small STEP assembly of coloured parts, made by Open CASCADE (XCAF document,
// STEPCAFControl_Writer): a red box, a blue cylinder and a green cone side by side, each part's
// colour set on its product. The end-to-end tests keep its output as a fixture.
//   coloured_assembly FILE
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_StepModelType.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cstdio>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

namespace {

struct ColouredPart {
  const char* name;
  TopoDS_Shape shape;
  double red, green, blue;  // as the STEP file holds them (sRGB, 0..1)
  double x;                 // where the assembly places it, millimetres
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: coloured_assembly FILE\n");
    return 2;
  }
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  // Values away from 0 and 1, where sRGB and linear values differ most.
  const ColouredPart parts[] = {
      {"RED_BOX", BRepPrimAPI_MakeBox(20, 20, 10).Shape(), 0.8, 0.2, 0.1, 0},
      {"BLUE_CYLINDER", BRepPrimAPI_MakeCylinder(8, 25).Shape(), 0.1, 0.3, 0.7, 40},
      {"GREEN_CONE", BRepPrimAPI_MakeCone(10, 3, 20).Shape(), 0.3, 0.6, 0.25, 70},
  };
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  TDF_Label assembly = shapes->NewShape();
  TDataStd_Name::Set(assembly, "COLOURED_PARTS");
  for (const ColouredPart& part : parts) {
    TDF_Label label = shapes->AddShape(part.shape, false);
    TDataStd_Name::Set(label, part.name);
    colours->SetColor(label, Quantity_Color(part.red, part.green, part.blue, Quantity_TOC_sRGB),
                      XCAFDoc_ColorSurf);
    gp_Trsf move;
    move.SetTranslation(gp_Vec(part.x, 0, 0));
    shapes->AddComponent(assembly, label, TopLoc_Location(move));
  }
  shapes->UpdateAssemblies();
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPCAFControl_Writer writer;
  writer.SetColorMode(true);
  writer.SetNameMode(true);
  if (!writer.Transfer(doc, STEPControl_AsIs) || writer.Write(argv[1]) != IFSelect_RetDone) {
    std::fprintf(stderr, "%s: Open CASCADE could not write the STEP file\n", argv[1]);
    app->Close(doc);
    return 1;
  }
  app->Close(doc);
  std::printf("%s\n", argv[1]);
  return 0;
}
