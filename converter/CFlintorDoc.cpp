// The converter's empty document.
#include "CFlintorDoc.h"

IMPLEMENT_DYNCREATE(CFlintorDoc, CDocument)

BEGIN_MESSAGE_MAP(CFlintorDoc, CDocument)
END_MESSAGE_MAP()

BOOL CFlintorDoc::OnNewDocument() {
  return CDocument::OnNewDocument();
}

// Nothing is stored or loaded: the document holds no data of its own.
void CFlintorDoc::Serialize(CArchive&) {}
