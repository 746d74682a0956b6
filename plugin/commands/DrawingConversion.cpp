// The 3D-to-2D command: the name asked in the message area (again, after a pause, while it
// names a drawing in session), the drawing created from the template in the template's folder,
// then published in the drawing's window and the user's window made current again.
#include "DrawingConversion.h"

#include <ProConfigopt.h>
#include <ProDirectory.h>
#include <ProDrawingCreate.h>
#include <ProMdl.h>
#include <ProMessage.h>
#include <ProWindows.h>
#include <windows.h>

#include <cwchar>

#include "EntryGuard.h"
#include "EntryLog.h"
#include "HostMessages.h"
#include "Paths.h"
#include "PublishPipeline.h"
#include "WindowOnScreen.h"

namespace {

constexpr int kAskAgain = 1;  // the name is taken (host statuses are 0 or negative)
constexpr DWORD kPauseMs = 3000;

// The template as the host option names it: the folder to look in (empty: the working
// directory) and the base name, without folder and extension.
struct TemplateName {
  ProEString folder;
  ProEString name;
};

// False when the option is unset, or too long for the host's buffer to hold whole.
bool readTemplate(TemplateName* out) {
  ProPath value{};
  ProConfigoptGet(L"template_drawing", value);
  // A value that fills the buffer may have been cut: it is refused, never used cut.
  size_t length = wcsnlen(value, PRO_PATH_SIZE);
  if (length == 0 || length >= PRO_PATH_SIZE - 1) return false;
  PathParts parts = splitPath(ProEString(value));
  ProEString name = parts.name;
  int dot = name.ReverseFind('.');
  if (dot >= 0) name = ProEString(name.Left(dot));
  if (parts.hasSeparator) out->folder = parts.folder + "\\";
  out->name = name;
  return true;
}

// Creates the drawing in the template's folder; the working directory is the user's again
// afterwards. The host's status, and nothing changed, when it cannot give the working directory.
ProError createInTemplateFolder(const ProName name, const TemplateName& templ,
                                const ProMdldata& solid, ProDrawing* drawing) {
  ProPath kept{};
  if (ProError status = ProDirectoryCurrentGet(kept); status != PRO_TK_NO_ERROR) return status;
  if (!templ.folder.IsEmpty()) ProDirectoryChange(templ.folder.getWideString());
  ProDwgcreateErrs errors = nullptr;
  ProError status = ProDrawingFromTmpltCreate(name, templ.name.getWideString(), &solid,
                                              PRO_DWGCREATE_DISPLAY_DRAWING, drawing, &errors);
  ProDirectoryChange(kept);
  return status;
}

// Publishes the drawing in its own window, then makes the user's window current again. Without
// the drawing's window nothing is published and no window closed.
int publishInItsWindow(ProDrawing drawing, const ProName name) {
  WindowOnScreen onScreen(WindowOnScreen::Back::kActivated);
  int window = 0;
  ProError status = ProMdlWindowGet(static_cast<ProMdl>(drawing), &window);
  if (status == PRO_TK_NO_ERROR) {
    onScreen.take(window);
    if (!onScreen.makeCurrent(window)) status = PRO_TK_GENERAL_ERROR;
  }
  if (status != PRO_TK_NO_ERROR) {
    showMessage("IDS_PM_DRAWING_ERROR_MSG", ProEString(name));
    return status;
  }
  ProWindowActivate(window);
  Publish_vModel(nullptr, nullptr, nullptr);
  ProWindowCurrentClose();
  return 0;
}

// One pass from the current model to the published drawing; kAskAgain when the name is taken.
int convertOnce() {
  ProMdl model = nullptr;
  if (ProError status = ProMdlCurrentGet(&model); status != PRO_TK_NO_ERROR) return status;
  ProMdlType type = PRO_MDL_UNUSED;
  if (ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR ||
      (type != PRO_MDL_PART && type != PRO_MDL_ASSEMBLY))
    return PRO_TK_INVALID_TYPE;
  ProMdldata data{};
  if (ProError status = ProMdlDataGet(model, &data); status != PRO_TK_NO_ERROR) return status;
  ProMdldata solid{};
  std::wmemcpy(solid.name, data.name, PRO_NAME_SIZE);
  std::wmemcpy(solid.type, data.type, PRO_TYPE_SIZE);

  TemplateName templ;
  if (!readTemplate(&templ)) {
    // Told before the user types a name that could not be used.
    showMessage("IDS_PM_DRAWING_ERROR_MSG", ProEString(solid.name));
    return 0;
  }
  showMessage("IDS_PM_ENTER_DRAWING_FILE", ProEString(""));
  ProName name{};
  if (ProError status = ProMessageStringRead(PRO_NAME_SIZE, name); status != PRO_TK_NO_ERROR)
    return status;

  ProDrawing drawing = nullptr;
  ProError status = createInTemplateFolder(name, templ, solid, &drawing);
  if (status == PRO_TK_E_FOUND) {
    showMessage("IDS_PM_DRAWING_FILE_ALREADY_EXIST", ProEString("Vextra"));
    Sleep(kPauseMs);
    return kAskAgain;
  }
  if (status != PRO_TK_NO_ERROR) {
    showMessage("IDS_PM_DRAWING_ERROR_MSG", ProEString(name));
    return status == PRO_TK_DWGCREATE_ERRORS ? 0 : status;
  }
  return publishInItsWindow(drawing, name);
}

}  // namespace

int convertToDrawing() {
  // A taken name asks again, as often as the user enters one; what follows is not returned.
  bool askedAgain = false;
  for (;;) {
    int result = convertOnce();
    if (result != kAskAgain) return askedAgain ? 0 : result;
    askedAgain = true;
  }
}

int Drawing_conversion(uiCmdCmdId, uiCmdValue*, void*) {
  runGuarded(
      [] {
        logEntry("Drawing_conversion");
        return convertToDrawing();
      },
      0, 0);
  return 0;
}
