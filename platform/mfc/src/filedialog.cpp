// CFileDialog: the common file dialog played by the UI script. It reads its record as Windows
// does when it is shown, records the showing, and writes the answer back into the record.
#include <afxdlgs.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vex_control.h"

namespace vexmfc {
namespace {

constexpr const char* kDialog = "CFileDialog";

// The filter list of the record: description and pattern pairs, each text ending in '\0', the
// list ending in one more.
std::vector<std::string> filterTexts(LPCSTR list) {
  std::vector<std::string> texts;
  if (!list) return texts;
  for (const char* p = list; *p; p += std::strlen(p) + 1) texts.emplace_back(p);
  return texts;
}

std::string hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

std::string describeShowing(const OPENFILENAMEA& ofn, bool open) {
  std::string filters;
  for (const std::string& text : filterTexts(ofn.lpstrFilter))
    filters += (filters.empty() ? "" : "|") + text;
  std::string file = ofn.lpstrFile && ofn.nMaxFile ? std::string(ofn.lpstrFile) : "";
  return std::string(kDialog) + (open ? " open" : " save") + " file=[" + file + "] filters=[" +
         filters + "] index=" + std::to_string(ofn.nFilterIndex) + " defext=[" +
         (ofn.lpstrDefExt ? ofn.lpstrDefExt : "") + "] flags=" + hex(ofn.Flags) +
         " buffer=" + std::to_string(ofn.nMaxFile);
}

void reportBadAnswer(const std::string& answer, const std::string& reason) {
  std::string line = std::string(kDialog) + ": answer '" + answer + "' not usable: " + reason;
  vexctl::uiRecord(line);
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Offsets of the file name and of its extension (past the point; the terminator when none).
void setOffsets(OPENFILENAMEA& ofn, const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  size_t name = slash == std::string::npos ? 0 : slash + 1;
  if (name == 0 && path.size() >= 2 && path[1] == ':') name = 2;
  size_t point = path.find_last_of('.');
  size_t extension = point == std::string::npos || point < name ? path.size() : point + 1;
  ofn.nFileOffset = static_cast<WORD>(name);
  ofn.nFileExtension = static_cast<WORD>(extension);
}

}  // namespace
}  // namespace vexmfc

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags,
                         LPCSTR filter, CWnd*, DWORD, BOOL)
    : m_ofn{}, m_bOpenFileDialog(openFileDialog) {
  m_ofn.lStructSize = sizeof(OPENFILENAMEA);
  m_ofn.Flags = flags;
  m_ofn.nFilterIndex = 1;
  if (defaultExt) {
    defaultExt_ = defaultExt;
    m_ofn.lpstrDefExt = defaultExt_.c_str();
  }
  if (fileName) {
    std::strncpy(fileName_, fileName, sizeof fileName_ - 1);
  }
  m_ofn.lpstrFile = fileName_;
  m_ofn.nMaxFile = sizeof fileName_;
  if (filter) {
    filter_ = filter;
    for (char& c : filter_)
      if (c == '|') c = '\0';
    filter_.push_back('\0');
    m_ofn.lpstrFilter = filter_.c_str();
  }
}

INT_PTR CFileDialog::DoModal() {
  using namespace vexmfc;
  vexctl::uiRecord(describeShowing(m_ofn, m_bOpenFileDialog));
  std::string line = vexctl::uiScriptAnswer(kDialog, "cancel");
  size_t begin = line.find_first_not_of(" \t");
  std::string answer = begin == std::string::npos ? "" : line.substr(begin);
  if (answer == "cancel") {
    vexctl::uiRecord(std::string(kDialog) + " cancel");
    return IDCANCEL;
  }
  // ok INDEX PATH
  unsigned index = 0;
  int used = 0;
  if (answer.compare(0, 3, "ok ") != 0 ||
      std::sscanf(answer.c_str() + 3, "%u %n", &index, &used) != 1 || used == 0) {
    reportBadAnswer(line, "expected 'ok INDEX PATH' or 'cancel'");
    return IDCANCEL;
  }
  std::string path = answer.substr(3 + used);
  size_t filters = filterTexts(m_ofn.lpstrFilter).size() / 2;
  if (index < 1 || index > filters) {
    reportBadAnswer(line, "no filter " + std::to_string(index));
    return IDCANCEL;
  }
  if (path.empty()) {
    reportBadAnswer(line, "no path");
    return IDCANCEL;
  }
  // A name typed without extension gets the default extension, as Windows adds it.
  setOffsets(m_ofn, path);
  if (m_ofn.nFileExtension == path.size() && m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt) {
    std::string extension = m_ofn.lpstrDefExt;
    extension.erase(0, extension.find_first_not_of('.'));
    if (!extension.empty()) path += "." + extension;
  }
  // Windows refuses a path its buffer cannot hold: the dialog ends as cancelled.
  if (!m_ofn.lpstrFile || path.size() + 1 > m_ofn.nMaxFile) {
    vexctl::uiRecord(std::string(kDialog) + " cancel: the path does not fit " +
                     std::to_string(m_ofn.nMaxFile) + " characters");
    return IDCANCEL;
  }
  std::memcpy(m_ofn.lpstrFile, path.c_str(), path.size() + 1);
  setOffsets(m_ofn, path);
  m_ofn.nFilterIndex = index;
  vexctl::uiRecord(std::string(kDialog) + " ok " + std::to_string(index) + " " + path);
  return IDOK;
}

CString CFileDialog::GetPathName() const {
  return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
}

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  return path.Mid(m_ofn.nFileOffset);
}

CString CFileDialog::GetFileExt() const {
  CString path = GetPathName();
  return m_ofn.nFileExtension >= path.GetLength() ? CString() : path.Mid(m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int point = name.ReverseFind('.');
  return point < 0 ? name : name.Left(point);
}
