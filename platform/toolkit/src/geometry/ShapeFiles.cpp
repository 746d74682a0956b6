// STEP and BREP reading through Open CASCADE, with the STEP file's own length unit.
#include "ShapeFiles.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gp_Trsf.hxx>
#include <mutex>

namespace vexhost {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string extension(const std::string& path) {
  return lower(std::filesystem::path(path).extension().string());
}

// STEP names its length unit as an SI unit with a prefix or as a conversion-based unit.
std::optional<UnitDef> stepUnit(const std::string& name) {
  std::string n = lower(name);
  if (n == "millimetre" || n == "millimeter" || n == "mm") return findLengthUnit("mm");
  if (n == "centimetre" || n == "centimeter" || n == "cm") return findLengthUnit("cm");
  if (n == "metre" || n == "meter" || n == "m") return findLengthUnit("m");
  if (n == "kilometre" || n == "kilometer" || n == "km") return findLengthUnit("km");
  if (n == "inch" || n == "in") return findLengthUnit("in");
  if (n == "foot" || n == "ft") return findLengthUnit("ft");
  if (n == "mile") return findLengthUnit("mile");
  return std::nullopt;
}

bool hasGeometry(const TopoDS_Shape& s) {
  return !s.IsNull() && TopExp_Explorer(s, TopAbs_FACE).More();
}

}  // namespace

bool isStepPath(const std::string& path) {
  std::string e = extension(path);
  return e == ".stp" || e == ".step";
}

ShapeFile scaledFile(const ShapeFile& file, double factor) {
  if (factor == 1.0 || file.shape.IsNull()) return file;
  ShapeFile out = file;
  gp_Trsf t;
  t.SetScale(gp_Pnt(0, 0, 0), factor);
  BRepBuilderAPI_Transform scale(file.shape, t, true);
  out.shape = scale.Shape();
  out.faceColours.clear();
  for (const auto& f : file.faceColours)
    out.faceColours.push_back({scale.ModifiedShape(f.first), f.second});
  return out;
}

bool readShapeFile(const std::string& path, ShapeFile* out, std::string* fault) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    *fault = "the file \"" + path + "\" does not exist";
    return false;
  }
  std::string e = extension(path);
  if (e == ".brep" || e == ".brp") {
    BRep_Builder b;
    TopoDS_Shape s;
    if (!BRepTools::Read(s, path.c_str(), b) || !hasGeometry(s)) {
      *fault = "\"" + path + "\" is no readable BREP file";
      return false;
    }
    out->shape = s;
    out->unit.reset();
    return true;
  }
  if (!isStepPath(path)) {
    *fault = "\"" + path + "\" is neither a STEP nor a BREP file";
    return false;
  }
  // The translator's unit setting is process-wide; keep geometry in millimetres and convert.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  struct Closer {
    Handle(XCAFApp_Application) app;
    Handle(TDocStd_Document) doc;
    ~Closer() { app->Close(doc); }
  } closer{app, doc};
  STEPCAFControl_Reader reader;
  reader.SetColorMode(true);
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
    *fault = "\"" + path + "\" is no readable STEP file";
    return false;
  }
  TColStd_SequenceOfAsciiString lengths, angles, solids;
  reader.ChangeReader().FileUnits(lengths, angles, solids);
  if (!reader.Transfer(doc)) {
    *fault = "\"" + path + "\" holds nothing the host can read";
    return false;
  }
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  TDF_LabelSequence roots;
  shapes->GetFreeShapes(roots);
  TopoDS_Shape s;
  if (roots.Length() == 1) {
    s = shapes->GetShape(roots.First());
  } else {
    TopoDS_Compound all;
    BRep_Builder b;
    b.MakeCompound(all);
    for (int i = 1; i <= roots.Length(); ++i) b.Add(all, shapes->GetShape(roots(i)));
    s = all;
  }
  if (!hasGeometry(s)) {
    *fault = "\"" + path + "\" holds no surfaces";
    return false;
  }
  auto colourOf = [&](const TopoDS_Shape& shape, Rgb* rgb) {
    Quantity_Color c;
    if (!colours->GetColor(shape, XCAFDoc_ColorSurf, c) &&
        !colours->GetColor(shape, XCAFDoc_ColorGen, c))
      return false;
    c.Values((*rgb)[0], (*rgb)[1], (*rgb)[2], Quantity_TOC_sRGB);
    return true;
  };
  out->unit = lengths.IsEmpty() ? std::optional<UnitDef>() : stepUnit(lengths.First().ToCString());
  if (!out->unit) out->unit = findLengthUnit("mm");
  Rgb rgb;
  out->colour.reset();
  if (colourOf(s, &rgb)) out->colour = rgb;
  for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More() && !out->colour; ex.Next())
    if (colourOf(ex.Current(), &rgb)) out->colour = rgb;
  std::vector<std::pair<TopoDS_Shape, Rgb>> faces;
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next())
    if (colourOf(ex.Current(), &rgb)) faces.push_back({ex.Current(), rgb});
  // Millimetres to the file's unit; the coloured faces follow the copy.
  out->shape = s;
  out->faceColours = faces;
  *out = scaledFile(*out, 0.001 / out->unit->siFactor);
  return true;
}

}  // namespace vexhost
