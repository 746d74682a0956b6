// The save dialog's file name check: the extension completed, a bare name placed in the working
// directory after asking, and the target refused when its folder is missing or unwritable, when
// it cannot be created, is a folder, or is too long for the path buffers; an existing file only
// after the user agrees.
#include <windows.h>

#include "FileTypes.h"
#include "Paths.h"
#include "ProEDocument.h"
#include "ProEMessageBox.h"
#include "ProEUISaveDlg.h"
#include "SavePathText.h"

namespace {

bool isPackageExtension(const ProEString& extension) {
  return extension.CompareNoCase(".exe") == 0 || extension.CompareNoCase(".zip") == 0;
}

bool isFolder(const ProEString& path) {
  DWORD attributes = GetFileAttributesA(path.GetString());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int ProEUISaveDlg::validateFileName() {
  const ProEString& text = inpFilename.value;
  if (text.IsEmpty()) {
    flashMessage("IDS_PM_FILE_DOES_NOT_SPECIFIED");
    return 0;
  }
  ProEString path = text;
  path.Replace('/', '\\');
  if (!isPackageExtension(splitPathPieces(text).extension)) {
    if (path[path.GetLength() - 1] == '\\') {
      flashMessage("IDS_PM_FILE_DOES_NOT_SPECIFIED");
      return 0;
    }
    ProEString tag = getFileExtension(document, true);
    if (!endsWithNoCase(path, tag)) path += tag;
  }
  if (isFileNameOnly(path)) {
    if (!showYesNoMessage("pm_dlg_yes_no_path_message")) return 0;
    // The working directory as the host gives it, with the separator it may lack.
    ProEString full = getCurrentDir();
    if (!full.IsEmpty() && full[full.GetLength() - 1] != '\\' && full[full.GetLength() - 1] != '/')
      full += '\\';
    full += path;
    int accepted = checkTargetPath(full);
    if (accepted == 1) inpFilename.value = full;
    return accepted;
  }
  if (isFullPath(path)) {
    int accepted = checkTargetPath(path);
    if (accepted == 1) inpFilename.value = path;
    return accepted;
  }
  flashMessage("IDS_PM_FULLPATH_DOES_NOT_SPECIFIED");
  return 0;
}

int ProEUISaveDlg::checkTargetPath(const ProEString& path) {
  if (path.IsEmpty()) return 0;
  // A name the path buffers cannot hold is refused whole, never cut to another name.
  if (!fitsPathBuffers(path)) {
    flashMessage("IDS_PM_INVALID_FILE_NAME");
    return 0;
  }
  ProEString target = path;
  target.Replace('/', '\\');
  int last = target.ReverseFind('\\');
  ProEString folder = target.Left(last + 1);
  if (!fileExists(folder) || target[target.GetLength() - 1] == '\\') {
    flashMessage("IDS_PM_PATH_DOES_NOT_EXIST", folder);
    return 0;
  }
  if (!isFolderWritable(folder)) {
    flashMessage("IDS_PM_PATH_WO_WRITE_PERMISSION", target.Mid(last + 1));
    return 0;
  }
  // A folder of that name would only be asked about as a file to replace, and the write fail.
  if (isFolder(target) || !canCreateFile(target)) {
    flashMessage("IDS_PM_INVALID_FILE_NAME");
    return 0;
  }
  if (fileExists(path)) return showYesNoMessage("pm_dlg_message") ? 1 : 0;
  return 1;
}
