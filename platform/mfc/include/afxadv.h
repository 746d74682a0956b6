// The class library's recent-file list, kept in the application's profile as "File1" ...
// under its section.
#pragma once

#include <afxwin.h>

#include <vector>

class CRecentFileList {
 public:
  CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size,
                  int maxDisplayLength = 260);
  virtual ~CRecentFileList() = default;
  int GetSize() const { return size_; }
  // Entry `index`; an index past the entries gives the empty text.
  CString& operator[](int index);
  // Puts the path first (an entry equal to it ignoring case moves up), the last one drops out.
  virtual void Add(LPCSTR path);
  virtual void Remove(int index);
  virtual void ReadList();
  virtual void WriteList();

 private:
  CString entryName(int index) const;  // "File1" ... under the section
  std::vector<CString> entries_;
  CString section_;
  CString entryFormat_;
  int size_;
  UINT start_;
};
