// The save dialog's Browse: the typed name shown in a Save As dialog with the three filters, and
// the chosen path taken back with the extension of the filter selected when it closed.
#include <afxdlgs.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileTypes.h"
#include "Paths.h"
#include "ProEDocument.h"
#include "ProEUISaveDlg.h"
#include "SavePathText.h"

namespace {

constexpr DWORD kExeFilter = 1;
constexpr DWORD kZipFilter = 2;
constexpr DWORD kViewerFilter = 3;
constexpr DWORD kFileBufferSize = 1040;

// A usable start for the Save As dialog: nothing, a bare name, a full path, or a drive alone.
bool isBrowsable(const ProEString& text) {
  bool driveOnly = text.GetLength() == 2 && checkDriveLetter(text) == 0 && text[1] == ':';
  return text.IsEmpty() || isFileNameOnly(text) || isUNCPath(text, false) ||
         isDrivePath(text, false) || driveOnly;
}

// "description\0pattern\0" for each filter, then one more '\0'.
std::string filterList(const ProEString& tag) {
  std::string list;
  for (const char* text :
       {"Vextra Executable Files", "*.exe", "Vextra Zip Files", "*.zip", "Vextra Files"}) {
    list += text;
    list += '\0';
  }
  list += "*.";
  list += tag.GetString();
  list += '\0';
  list += '\0';
  return list;
}

}  // namespace

void ProEUISaveDlg::browse() {
  newPasswd.updateData(1);
  confirmPasswd.updateData(1);
  btnOK.enable(0);
  ProEString tag = getFileExtension(document, false);
  inpFilename.updateData(1);
  ProEString text = inpFilename.value;
  if (!isBrowsable(text)) {
    flashMessage("IDS_PM_FULLPATH_DOES_NOT_SPECIFIED");
    btnOK.enable(1);
    return;
  }
  if (!fitsPathBuffers(text)) {
    flashMessage("IDS_PM_INVALID_FILE_NAME");
    btnOK.enable(1);
    return;
  }
  PathPieces typed = splitPathPieces(text);
  DWORD index = kViewerFilter;
  if (typed.extension.CompareNoCase(".exe") == 0) index = kExeFilter;
  if (typed.extension.CompareNoCase(".zip") == 0) index = kZipFilter;
  ProEString initial = joinPathPieces(typed.drive, typed.folder, typed.name, "");
  std::string filters = filterList(tag);

  std::vector<char> file(kFileBufferSize, '\0');
  std::copy(initial.GetString(), initial.GetString() + initial.GetLength(), file.begin());
  CFileDialog saveAs(FALSE, typed.extension.GetString(), nullptr,
                     OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_OVERWRITEPROMPT, nullptr, nullptr);
  saveAs.m_ofn.lpstrFilter = filters.c_str();
  saveAs.m_ofn.nFilterIndex = index;
  saveAs.m_ofn.lpstrFile = file.data();
  saveAs.m_ofn.nMaxFile = kFileBufferSize;
  if (saveAs.DoModal() == IDOK) {
    browsed = true;
    PathPieces chosen = splitPathPieces(ProEString(file.data()));
    DWORD selected = saveAs.m_ofn.nFilterIndex;
    ProEString extension = selected == kExeFilter   ? ProEString("exe")
                           : selected == kZipFilter ? ProEString("zip")
                                                    : tag;
    inpFilename.value = joinPathPieces(chosen.drive, chosen.folder, chosen.name, extension);
    updateData(0);
  }
  btnOK.enable(1);
}
