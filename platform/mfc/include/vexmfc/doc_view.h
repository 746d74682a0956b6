// The class library's document and view architecture for a single-document program: documents,
// views, frames, the document template that makes the three together, the creation context,
// the archive handed to Serialize, and the record of the parsed command line.
#pragma once

#include <vector>

#include "vexmfc/window.h"

class CDocTemplate;
class CDocument;
class CView;

// Private messages of the class library.
#define WM_INITIALUPDATE 0x0364
#define AFX_IDW_PANE_FIRST 0xE900
#define FWS_ADDTOTITLE 0x00008000L

// What a frame is created with: the view class to make, the document and template.
class CCreateContext {
 public:
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Loading or storing a document's file.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  CArchive(UINT mode, const char* path) : mode_(mode), path_(path ? path : "") {}
  BOOL IsStoring() const { return mode_ == store; }
  BOOL IsLoading() const { return mode_ != store; }
  const char* path() const { return path_.c_str(); }

 private:
  UINT mode_;
  std::string path_;
};

class CDocument : public CCmdTarget {
 public:
  DECLARE_DYNAMIC(CDocument)
  CDocument() = default;
  ~CDocument() override;

  virtual BOOL OnNewDocument();
  // Serializes the file in; FALSE when it cannot be read.
  virtual BOOL OnOpenDocument(LPCSTR path);
  // Destroys the frames of its views, then the document.
  virtual void OnCloseDocument();
  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& views() const { return views_; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  const char* GetPathName() const { return path_.c_str(); }
  virtual void SetPathName(LPCSTR path, BOOL addToRecentFiles = TRUE);

  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bAutoDelete = TRUE;

 private:
  std::vector<CView*> views_;
  std::string path_;
};

class CView : public CWnd {
 public:
  DECLARE_DYNAMIC(CView)
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  CDocument* m_pDocument = nullptr;

 protected:
  virtual void OnDraw(CDC* dc) = 0;
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg void OnInitialUpdateMessage();
  DECLARE_MESSAGE_MAP()
};

class CFrameWnd : public CWnd {
 public:
  DECLARE_DYNCREATE(CFrameWnd)
  CFrameWnd();
  ~CFrameWnd() override;

  // Creates the frame as an overlapped window with the menu and the title of the resource id.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  // Shows the frame with the command (-1: the normal show).
  virtual void ActivateFrame(int showCommand = -1);
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  CView* GetActiveView() const;
  void SetActiveView(CView* view) { activeView_ = view; }
  CDocument* GetActiveDocument() const;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  CMenu frameMenu_;
  CView* activeView_ = nullptr;
};

class CDocTemplate : public CCmdTarget {
 public:
  DECLARE_DYNAMIC(CDocTemplate)
  CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
               CRuntimeClass* viewClass);
  // Opens the file (or a new document for null) in a frame; null on failure.
  virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
  virtual void RemoveDocument(CDocument* document) = 0;
  CDocument* CreateNewDocument();
  CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
  void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
  UINT resourceId() const { return resourceId_; }

 protected:
  UINT resourceId_;
  CRuntimeClass* documentClass_;
  CRuntimeClass* frameClass_;
  CRuntimeClass* viewClass_;
};

class CSingleDocTemplate : public CDocTemplate {
 public:
  DECLARE_DYNAMIC(CSingleDocTemplate)
  using CDocTemplate::CDocTemplate;
  ~CSingleDocTemplate() override;
  CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
  void RemoveDocument(CDocument* document) override;

 private:
  CDocument* onlyDocument_ = nullptr;
};

// The parsed command line and what the program is to do with it.
class CCommandLineInfo : public CObject {
 public:
  enum {
    FileNew,
    FileOpen,
    FilePrint,
    FilePrintTo,
    FileDDE,
    AppRegister,
    AppUnregister,
    FileNothing = -1
  };
  // One argument: a flag (without its '-' or '/') or a parameter; `last` when no argument
  // follows. A file name with FileNew turns the command into FileOpen at the last argument.
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);

  int m_nShellCommand = FileNew;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  BOOL m_bShowSplash = TRUE;
  CString m_strFileName;
  CString m_strPrinterName;
};
