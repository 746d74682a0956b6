// A STEP file as Open CASCADE's own STEP to glTF pipeline holds it: read by its XCAF reader
// (names, colours, layers) and meshed, for tests that hold the host's reading against it.
#pragma once

#include <gtest/gtest.h>

#include <BRepMesh_IncrementalMesh.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <filesystem>

namespace vextest {

class OcctStepDocument {
 public:
  // Reads `file` and meshes its free shapes at the chord height `deflection` (millimetres) and
  // 0.5 rad; a test failure, and a null document, when Open CASCADE cannot read it.
  OcctStepDocument(const std::filesystem::path& file, double deflection) {
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc_);
    STEPCAFControl_Reader reader;
    reader.SetColorMode(true);
    reader.SetNameMode(true);
    reader.SetLayerMode(true);
    if (reader.ReadFile(file.string().c_str()) != IFSelect_RetDone || !reader.Transfer(doc_)) {
      ADD_FAILURE() << file << ": Open CASCADE could not read it";
      XCAFApp_Application::GetApplication()->Close(doc_);
      doc_.Nullify();
      return;
    }
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(doc_->Main())->GetFreeShapes(roots);
    for (int i = 1; i <= roots.Length(); ++i)
      BRepMesh_IncrementalMesh(XCAFDoc_ShapeTool::GetShape(roots(i)), deflection, false, 0.5,
                               false);
  }
  ~OcctStepDocument() {
    if (!doc_.IsNull()) XCAFApp_Application::GetApplication()->Close(doc_);
  }
  OcctStepDocument(const OcctStepDocument&) = delete;
  OcctStepDocument& operator=(const OcctStepDocument&) = delete;

  const Handle(TDocStd_Document) & document() const { return doc_; }

 private:
  Handle(TDocStd_Document) doc_;
};

}  // namespace vextest
