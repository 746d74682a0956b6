// ProDrawingFromTmpltCreate: a new drawing of a solid in session from a template of the
// working directory, with a window when asked; each call recorded with its status.
#include <ProDrawingCreate.h>
#include <vexwin/paths.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <sstream>

#include "DrawingCreations.h"
#include "DrawingTemplate.h"
#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

namespace vexhost {

// The list is allocated once and never deleted, so it can be read at any point in the program's
// shutdown. Each call of ProDrawingFromTmpltCreate that passes its input checks appends one
// record, whether the drawing was made or not.
std::vector<DrawingCreation>& drawingCreations() {
  static auto* list = new std::vector<DrawingCreation>();
  return *list;
}

// Gives one line per recorded creation, in the order the calls were made, with the status each
// call returned.
std::string drawingCreationsSummary() {
  std::ostringstream out;
  for (const DrawingCreation& c : drawingCreations())
    out << "drawing creation " << narrow(c.name) << ": template " << narrow(c.templateName)
        << ", solid " << narrow(c.solid) << ", working directory " << c.workingDirectory
        << ", status " << c.status << "\n";
  return out.str();
}

}  // namespace vexhost

using namespace vexhost;

namespace {

// Reads at most `size` characters and stops at the first null, so a fixed-size field that fills
// its whole buffer without a terminator is never read past its end.
std::wstring bounded(const wchar_t* text, size_t size) {
  return {text, wcsnlen(text, size)};
}

// The solid a model data record names: a part or an assembly in session, else null.
Model* solidOf(const ProMdldata& data) {
  // The type is lowered before the comparison, so "PRT" and "prt" both name a part. Any other
  // type, such as "drw", gives null without searching the session.
  std::wstring type = lowerCase(bounded(data.type, PRO_TYPE_SIZE));
  ProMdlType t = type == L"prt" ? PRO_MDL_PART : type == L"asm" ? PRO_MDL_ASSEMBLY : PRO_MDL_UNUSED;
  return t == PRO_MDL_UNUSED ? nullptr
                             : Session::instance().findModel(t, bounded(data.name, PRO_NAME_SIZE));
}

// The template file of the working directory; empty when there is none.
std::string templateFile(const std::wstring& name) {
  // The template is the working directory followed by the name and ".drw", converted to a POSIX
  // path. An empty name, a failed conversion, or a path that is no regular file all give "", and
  // the caller treats "" as not found.
  std::string posix;
  DWORD error = 0;
  if (name.empty() ||
      !vexwin::toPosixPath(Session::instance().workingDirectory() + narrow(name) + ".drw", &posix,
                           &error))
    return "";
  std::error_code ec;
  return std::filesystem::is_regular_file(posix, ec) ? posix : "";
}

// The checks run in a fixed order. An existing drawing of the new name gives PRO_TK_E_FOUND before
// any template is looked up, and a missing template gives PRO_TK_E_NOT_FOUND. Both leave
// `record.fault` empty. *drawing is written only on success, and a window is opened only when
// PRO_DWGCREATE_DISPLAY_DRAWING is set.
ProError create(DrawingCreation& record, const std::wstring& templateName, const ProMdldata& solid,
                int options, ProDrawing* drawing) {
  Session& s = Session::instance();
  if (s.findModel(PRO_MDL_DRAWING, record.name)) return PRO_TK_E_FOUND;
  std::string file = templateFile(templateName);
  if (file.empty()) return PRO_TK_E_NOT_FOUND;
  Model* model = solidOf(solid);
  if (!model) {
    record.fault = narrow(record.solid) + ": no part or assembly of this name is in session";
    return PRO_TK_DWGCREATE_ERRORS;
  }
  std::unique_ptr<DrawingModel> made =
      drawingFromTemplate(file, *model, record.name, &record.fault);
  if (!made) return PRO_TK_DWGCREATE_ERRORS;
  ProMdl handle = s.addModel(std::move(made));
  if (options & PRO_DWGCREATE_DISPLAY_DRAWING) s.createWindow(record.name, s.model(handle));
  *drawing = static_cast<ProDrawing>(handle);
  return PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" ProError ProDrawingFromTmpltCreate(const wchar_t* new_name, const wchar_t* template_name,
                                              const ProMdldata* solid, int options,
                                              ProDrawing* drawing, ProDwgcreateErrs* errors) {
  VEX_HOST_CALL();
  // The name checks below return before any record is made. A new name of PRO_NAME_SIZE characters
  // or more is rejected, and so is an empty one. An empty template name passes this point but
  // later gives PRO_TK_E_NOT_FOUND.
  if (!new_name || !template_name || !solid || !drawing) return PRO_TK_BAD_INPUTS;
  if (errors) *errors = nullptr;
  DrawingCreation record;
  record.name = new_name;
  if (record.name.empty() || record.name.size() >= PRO_NAME_SIZE) return PRO_TK_BAD_INPUTS;
  record.templateName = template_name;
  if (record.templateName.size() >= PRO_NAME_SIZE) return PRO_TK_BAD_INPUTS;
  // The solid is recorded as "name.type" for the log, for example "bracket.prt".
  record.solid = bounded(solid->name, PRO_NAME_SIZE) + L"." + bounded(solid->type, PRO_TYPE_SIZE);
  record.workingDirectory = Session::instance().workingDirectory();
  record.status = create(record, record.templateName, *solid, options, drawing);
  // Only the missing-solid case and a failed template build set a fault, so only these failures
  // are reported on stderr.
  if (!record.fault.empty())
    std::fprintf(stderr, "host: the drawing %s was not created: %s\n", narrow(record.name).c_str(),
                 record.fault.c_str());
  drawingCreations().push_back(record);
  return record.status;
}
