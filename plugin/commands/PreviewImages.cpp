// Preview images: the host's raster output of a window into a temporary BMP, a window of the
// model's own for it, and deleting the files again.
#include "PreviewImages.h"

#include <ProRaster.h>
#include <ProWindows.h>
#include <windows.h>

#include "CleanupStep.h"
#include "EntryLog.h"
#include "Paths.h"
#include "WindowOnScreen.h"

ProEString writePreviewImage(int window) {
  ProEString folder;
  ProEString path = getTempFile("bmp", folder);
  if (path.IsEmpty()) return path;
  // An image the host did not write is no preview: the path would name a missing file. The
  // temporary file goes also when the call throws.
  ProError written = PRO_TK_GENERAL_ERROR;
  try {
    written = ProRasterFileWrite(window, PRORASTERDEPTH_24, 8.0, 6.0, 100, PRORASTERTYPE_BMP,
                                 path.getWideString());
  } catch (...) {
    removeTemporaryFile(path.GetString());
    throw;
  }
  if (written != PRO_TK_NO_ERROR) {
    removeTemporaryFile(path.GetString());
    return ProEString();
  }
  return path;
}

ProEString createPreviewBitmap(ProMdl model) {
  logEntry("createPreviewBitmap");
  int ownWindow = 0;
  bool hasOwnWindow = ProMdlWindowGet(model, &ownWindow) == PRO_TK_NO_ERROR;
  ProMdlType type = PRO_MDL_UNUSED;
  ProName name = {};
  ProMdlTypeGet(model, &type);
  ProMdlNameGet(model, name);
  if (type != PRO_MDL_PART && type != PRO_MDL_ASSEMBLY) return ProEString();

  // A window the host opened for the preview goes again, unless it is the model's own.
  WindowOnScreen onScreen;
  int window = 0;
  if (!onScreen.open(name, type, &window)) return ProEString();
  if (hasOwnWindow && window == ownWindow) onScreen.leaveOpen();
  onScreen.makeCurrent(window);
  ProMdlDisplay(model);
  if (ProWindowRefit(window) != PRO_TK_NO_ERROR) return ProEString();
  return writePreviewImage(window);
}

void deletePreviewBitmaps(const std::vector<ProEString>& paths) {
  logEntry("deletePreviewBitmaps");
  // Each file on its own: one call that throws must not keep the others.
  for (const ProEString& path : paths)
    if (!path.IsEmpty()) removeTemporaryFile(path.GetString());
}
