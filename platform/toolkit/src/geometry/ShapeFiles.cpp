// STEP and BREP reading through Open CASCADE, with the STEP file's own length unit.
#include "ShapeFiles.h"

#include <signal.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <OSD.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <StepGeom_GeometricRepresentationItem.hxx>
#include <StepShape_TopologicalRepresentationItem.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gp_Trsf.hxx>
#include <mutex>
#include <set>

#include "StepColours.h"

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

// While it lives, a fault signal inside Open CASCADE (its translators follow a reference that a
// damaged file left empty) becomes the kernel's exception, which the translator catches for the
// entity it was translating and records as a fail, instead of ending the host. The process's
// own handlers are back afterwards.
class KernelFaultsCaught {
 public:
  KernelFaultsCaught() {
    for (int s = 1; s < kSignals; ++s) kept_[s] = ::sigaction(s, nullptr, &saved_[s]) == 0;
    OSD::SetSignal(false);
    // Only faults become exceptions: an interrupt (Ctrl-C) or a request to end keeps its own
    // handling, so that it stops the host rather than failing the entity being read.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      if (kept_[s]) ::sigaction(s, &saved_[s], nullptr);
  }
  ~KernelFaultsCaught() {
    for (int s = 1; s < kSignals; ++s)
      if (kept_[s]) ::sigaction(s, &saved_[s], nullptr);
  }
  KernelFaultsCaught(const KernelFaultsCaught&) = delete;
  KernelFaultsCaught& operator=(const KernelFaultsCaught&) = delete;

 private:
  static constexpr int kSignals = 32;
  struct sigaction saved_[kSignals];
  bool kept_[kSignals] = {};
};

// Open CASCADE's own messages are off while a file is read: its syntax and fault reports (one
// line per caught fault) would reach the host's standard output before the host's own one-line
// account of the damage. The printers come back when the read ends.
class KernelMessagesSilenced {
 public:
  KernelMessagesSilenced() : messenger_(Message::DefaultMessenger()) {
    if (messenger_.IsNull()) return;
    printers_ = messenger_->Printers();
    messenger_->ChangePrinters().Clear();
  }
  ~KernelMessagesSilenced() {
    if (messenger_.IsNull()) return;
    for (Message_SequenceOfPrinters::Iterator p(printers_); p.More(); p.Next())
      messenger_->AddPrinter(p.Value());
  }
  KernelMessagesSilenced(const KernelMessagesSilenced&) = delete;
  KernelMessagesSilenced& operator=(const KernelMessagesSilenced&) = delete;

 private:
  Handle(Message_Messenger) messenger_;
  Message_SequenceOfPrinters printers_;
};

bool isShapeEntity(const Handle(Standard_Transient) & entity) {
  return entity->IsKind(STANDARD_TYPE(StepGeom_GeometricRepresentationItem)) ||
         entity->IsKind(STANDARD_TYPE(StepShape_TopologicalRepresentationItem));
}

// The geometry and topology entities that failed: at reading (a reference to a missing or
// wrong entity, a duplicated id) or in the translation; each counted once, by STEP type.
std::map<std::string, int> untranslatedEntities(STEPControl_Reader& reader) {
  Handle(Interface_InterfaceModel) model = reader.Model();
  std::map<std::string, int> kinds;
  std::set<const Standard_Transient*> seen;
  auto count = [&](const Handle(Standard_Transient) & entity) {
    if (entity.IsNull() || !isShapeEntity(entity) || !seen.insert(entity.get()).second) return;
    ++kinds[model->TypeName(entity)];
  };
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const Handle(Interface_Check)& check = model->Check(i, true);
    if (!check.IsNull() && check->HasFailed()) count(model->Value(i));
  }
  Handle(Transfer_TransientProcess) process = reader.WS()->TransferReader()->TransientProcess();
  if (process.IsNull()) return kinds;
  Interface_CheckIterator checks = process->CheckList(false);
  for (checks.Start(); checks.More(); checks.Next()) {
    if (!checks.Value()->HasFailed()) continue;
    Handle(Standard_Transient) entity = checks.Value()->Entity();
    if (entity.IsNull() && checks.Number() > 0 && checks.Number() <= process->NbMapped())
      entity = process->Mapped(checks.Number());
    count(entity);
  }
  return kinds;
}

int entityCount(const std::map<std::string, int>& kinds) {
  int total = 0;
  for (const auto& entry : kinds) total += entry.second;
  return total;
}

// "3 entities (2 ADVANCED_FACE, 1 EDGE_CURVE)"
std::string describeEntities(const std::map<std::string, int>& kinds) {
  std::string list;
  for (const auto& [kind, n] : kinds)
    list += (list.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
  int total = entityCount(kinds);
  return std::to_string(total) + (total == 1 ? " entity (" : " entities (") + list + ")";
}

}  // namespace

namespace {

std::string labelName(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return "";
  TCollection_AsciiString text(name->Get(), '_');
  return text.ToCString();
}

// The product tree of an XCAF document: one product per distinct label, instances in XCAF
// order, locations turned into host matrices (in the unit the document was translated into).
class TreeReader {
 public:
  TreeReader(const Handle(XCAFDoc_ShapeTool) & shapes, StepColours& colours, ShapeFile* out)
      : shapes_(shapes), colours_(colours), out_(out) {}

  void read(const TDF_LabelSequence& roots) {
    for (int i = 1; i <= roots.Length(); ++i) {
      ShapeFile::Instance root;
      root.product = product(roots(i));
      root.name = out_->products[root.product].name;
      root.placement = placement(shapes_->GetShape(roots(i)).Location().Transformation());
      out_->roots.push_back(root);
    }
  }

 private:
  std::array<std::array<double, 4>, 4> placement(const gp_Trsf& t) const {
    std::array<std::array<double, 4>, 4> m{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = t.Value(c + 1, r + 1);
    for (int c = 0; c < 3; ++c) m[3][c] = t.Value(c + 1, 4);
    m[3][3] = 1;
    return m;
  }

  // The faces of product `label`'s shape, placed at `at`, into `p`, with the
  // colours its sub-shapes give and `fill` for the other faces: a product's own colour beats
  // its instance's, as in Open CASCADE's reading.
  void takeShape(const TDF_Label& label, const TopLoc_Location& at, const std::optional<Rgb>& fill,
                 ShapeFile::Product* p) {
    p->shape = XCAFDoc_ShapeTool::GetShape(label).Moved(at);
    TopTools_MapOfShape styled;
    for (const auto& [face, rgb] : colours_.subShapeColours(label)) {
      p->faceColours.push_back({face.Moved(at), rgb});
      styled.Add(p->faceColours.back().first);
    }
    if (fill)
      for (TopExp_Explorer ex(p->shape, TopAbs_FACE); ex.More(); ex.Next())
        if (!styled.Contains(ex.Current())) p->faceColours.push_back({ex.Current(), *fill});
    // One colour on every face (a coloured solid) is the product's.
    if (!p->colour) p->colour = commonColour(p->faceColours, faceCount(p->shape));
  }

  static bool isOneSolid(const TopoDS_Shape& s) {
    TopExp_Explorer solids(s, TopAbs_SOLID);
    if (!solids.More()) return false;
    solids.Next();
    return !solids.More() && !TopExp_Explorer(s, TopAbs_FACE, TopAbs_SOLID).More();
  }

  // The one component of an assembly product that shows anything, when it holds one solid and
  // nothing else: many writers wrap each part's solid so, in a representation without a product
  // of its own, which the reader then names after its kind ("SOLID"). A null label otherwise.
  static TDF_Label wrappedSolid(const TDF_Label& label) {
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(label, components, false);
    TDF_Label found;
    for (int i = 1; i <= components.Length(); ++i) {
      TDF_Label referred;
      if (!XCAFDoc_ShapeTool::GetReferredShape(components(i), referred) ||
          !hasGeometry(XCAFDoc_ShapeTool::GetShape(referred)))
        continue;
      if (!found.IsNull() || XCAFDoc_ShapeTool::IsAssembly(referred) ||
          !isOneSolid(XCAFDoc_ShapeTool::GetShape(referred)))
        return TDF_Label();
      found = components(i);
    }
    return found;
  }

  static bool isEmpty(const ShapeFile::Product& p) {
    return p.assembly ? p.instances.empty() : !hasGeometry(p.shape);
  }

  int product(const TDF_Label& label) {
    TCollection_AsciiString entry;
    TDF_Tool::Entry(label, entry);
    auto known = index_.find(entry.ToCString());
    if (known != index_.end()) return known->second;
    ShapeFile::Product p;
    p.name = labelName(label);
    p.assembly = XCAFDoc_ShapeTool::IsAssembly(label);
    p.colour = colours_.labelColour(label);
    const TDF_Label wrapped = p.assembly ? wrappedSolid(label) : TDF_Label();
    if (!wrapped.IsNull()) {
      // One part named after the product, its solid placed as the product places it.
      TDF_Label solid;
      XCAFDoc_ShapeTool::GetReferredShape(wrapped, solid);
      std::optional<Rgb> fill = colours_.labelColour(solid);
      if (!fill) fill = colours_.labelColour(wrapped);
      if (!p.colour) p.colour = fill;
      p.assembly = false;
      takeShape(solid, XCAFDoc_ShapeTool::GetLocation(wrapped), fill, &p);
    } else if (!p.assembly) {
      takeShape(label, TopLoc_Location(), p.colour, &p);
    }
    int index = int(out_->products.size());
    out_->products.push_back(std::move(p));
    index_[entry.ToCString()] = index;
    if (!out_->products[index].assembly) return index;
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(label, components, false);
    std::vector<ShapeFile::Instance> instances;
    for (int i = 1; i <= components.Length(); ++i) {
      TDF_Label referred;
      if (!XCAFDoc_ShapeTool::GetReferredShape(components(i), referred)) continue;
      ShapeFile::Instance in;
      in.product = product(referred);
      // A product with nothing to show (an empty compound some writers put beside each solid)
      // is no part of its own: the solid's product alone stands for the shape.
      if (isEmpty(out_->products[in.product])) continue;
      in.name = labelName(components(i));
      if (in.name.empty()) in.name = out_->products[in.product].name;
      in.placement = placement(XCAFDoc_ShapeTool::GetLocation(components(i)).Transformation());
      in.colour = colours_.labelColour(components(i));
      instances.push_back(std::move(in));
    }
    out_->products[index].instances = std::move(instances);
    return index;
  }

  Handle(XCAFDoc_ShapeTool) shapes_;
  StepColours& colours_;
  ShapeFile* out_;
  std::map<std::string, int> index_;  // by label entry ("0:1:1:3")
};

}  // namespace

bool isStepPath(const std::string& path) {
  std::string e = extension(path);
  return e == ".stp" || e == ".step";
}

namespace {

// The translator's name of a length unit (its "xstep.cascade.unit" values): the geometry is
// made in it as it is translated, so no scaled copy of the shape is needed afterwards.
const char* translatorUnit(const UnitDef& unit) {
  static const std::pair<double, const char*> kNames[] = {
      {0.001, "MM"},    {0.01, "CM"},   {1.0, "M"},       {1000.0, "KM"},
      {0.0254, "INCH"}, {0.3048, "FT"}, {1609.344, "MI"}, {1e-6, "UM"}};
  for (const auto& [si, name] : kNames)
    if (si == unit.siFactor) return name;
  return "MM";
}

// The translator's unit is process-wide: while a file is read it is the one asked for, and
// millimetres again afterwards (the default the kernel's other users expect).
class TranslatorUnit {
 public:
  TranslatorUnit() { Interface_Static::SetCVal("xstep.cascade.unit", "MM"); }
  void set(const UnitDef& unit) {
    Interface_Static::SetCVal("xstep.cascade.unit", translatorUnit(unit));
  }
  ~TranslatorUnit() { Interface_Static::SetCVal("xstep.cascade.unit", "MM"); }
  TranslatorUnit(const TranslatorUnit&) = delete;
  TranslatorUnit& operator=(const TranslatorUnit&) = delete;
};

bool readBrepFile(const std::string& path, ShapeFile* out, std::string* fault) {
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

// The free shapes of the document: the one, or a compound of them all.
TopoDS_Shape rootShape(const Handle(XCAFDoc_ShapeTool) & shapes, const TDF_LabelSequence& roots) {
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
  return s;
}

// The colours and product tree of a transferred STEP document whose free shapes make `s`.
void takeStepDocument(const Handle(XCAFDoc_ShapeTool) & shapes,
                      const Handle(XCAFDoc_ColorTool) & colours, const TDF_LabelSequence& roots,
                      const TopoDS_Shape& s, ShapeFile* out) {
  StepColours resolved(colours);
  FaceColourList faces;
  resolved.readDocument(roots, &out->colour, &faces);
  out->products.clear();
  out->roots.clear();
  TreeReader(shapes, resolved, out).read(roots);
  out->shape = s;
  out->faceColours = faces;
}

bool readStepFile(const std::string& path, ShapeFile* out, std::string* fault,
                  const UnitDef* into) {
  // The translator's unit setting is process-wide: one read at a time.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  TranslatorUnit unit;
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  struct Closer {
    Handle(XCAFApp_Application) app;
    Handle(TDocStd_Document) doc;
    ~Closer() { app->Close(doc); }
  } closer{app, doc};
  KernelMessagesSilenced quiet;
  STEPCAFControl_Reader reader;
  reader.SetColorMode(true);
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
    *fault = "\"" + path + "\" is no readable STEP file";
    return false;
  }
  TColStd_SequenceOfAsciiString lengths, angles, solids;
  reader.ChangeReader().FileUnits(lengths, angles, solids);
  out->unit = lengths.IsEmpty() ? std::optional<UnitDef>() : stepUnit(lengths.First().ToCString());
  if (!out->unit) out->unit = findLengthUnit("mm");
  unit.set(into ? *into : *out->unit);
  bool transferred;
  {
    KernelFaultsCaught caught;
    transferred = reader.Transfer(doc);
  }
  out->untranslated = untranslatedEntities(reader.ChangeReader());
  const std::string lost =
      out->untranslated.empty() ? "" : ": " + describeEntities(out->untranslated) + " failed";
  if (!transferred) {
    *fault = "\"" + path + "\" holds nothing the host can read" + lost;
    return false;
  }
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  TDF_LabelSequence roots;
  shapes->GetFreeShapes(roots);
  TopoDS_Shape s = rootShape(shapes, roots);
  if (!hasGeometry(s)) {
    *fault = "\"" + path + "\" holds no surfaces" + lost;
    return false;
  }
  takeStepDocument(shapes, colours, roots, s, out);
  return true;
}

}  // namespace

bool readShapeFile(const std::string& path, ShapeFile* out, std::string* fault,
                   const UnitDef* into) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    *fault = "the file \"" + path + "\" does not exist";
    return false;
  }
  std::string e = extension(path);
  if (e == ".brep" || e == ".brp") return readBrepFile(path, out, fault);
  if (!isStepPath(path)) {
    *fault = "\"" + path + "\" is neither a STEP nor a BREP file";
    return false;
  }
  return readStepFile(path, out, fault, into);
}

std::string untranslatedWarning(const std::string& path, const ShapeFile& file) {
  if (file.untranslated.empty()) return "";
  return path + ": a damaged STEP file: " + describeEntities(file.untranslated) +
         (entityCount(file.untranslated) == 1 ? " was" : " were") + " not translated";
}

}  // namespace vexhost
