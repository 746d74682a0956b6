// The converter's document: empty; the viewer file lives in the control.
#pragma once

#include <afxwin.h>

class CFlintorDoc : public CDocument {
 public:
  DECLARE_DYNCREATE(CFlintorDoc)
  BOOL OnNewDocument() override;
  void Serialize(CArchive& archive) override;

 protected:
  DECLARE_MESSAGE_MAP()
};
