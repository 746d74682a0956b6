// STEP and BREP reading through Open CASCADE, with the STEP file's own length unit.
#include "ShapeFiles.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TopExp_Explorer.hxx>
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

TopoDS_Shape scaledShape(const TopoDS_Shape& shape, double factor) {
  if (factor == 1.0 || shape.IsNull()) return shape;
  gp_Trsf t;
  t.SetScale(gp_Pnt(0, 0, 0), factor);
  return BRepBuilderAPI_Transform(shape, t, true).Shape();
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
  STEPControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
    *fault = "\"" + path + "\" is no readable STEP file";
    return false;
  }
  TColStd_SequenceOfAsciiString lengths, angles, solids;
  reader.FileUnits(lengths, angles, solids);
  reader.TransferRoots();
  TopoDS_Shape s = reader.OneShape();
  if (!hasGeometry(s)) {
    *fault = "\"" + path + "\" holds no surfaces";
    return false;
  }
  out->unit = lengths.IsEmpty() ? std::optional<UnitDef>() : stepUnit(lengths.First().ToCString());
  if (!out->unit) out->unit = findLengthUnit("mm");
  out->shape = scaledShape(s, 0.001 / out->unit->siFactor);
  return true;
}

}  // namespace vexhost
