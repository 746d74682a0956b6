// Documents, views, frames and the single-document template that makes the three together;
// the static splitter whose panes are views.
#include <afxext.h>
#include <afxwin.h>

#include <algorithm>

// ---- CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
  // Each view is detached first, so a view destroyed later does not call RemoveView on this
  // deleted document; the template is then told so it stops handing the document out.
  for (CView* view : views_) view->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

// A new document has no path.
BOOL CDocument::OnNewDocument() {
  path_.clear();
  return TRUE;
}

// A missing path or a directory fails before any archive is made; once the archive is made the
// result is TRUE whatever Serialize does.
BOOL CDocument::OnOpenDocument(LPCSTR path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return FALSE;
  CArchive archive(CArchive::load, path);
  Serialize(archive);
  return TRUE;
}

// Frames are collected first because destroying a frame destroys its views, whose destructors call
// RemoveView and change views_; each frame is listed once, since several views can share one.
void CDocument::OnCloseDocument() {
  std::vector<CFrameWnd*> frames;
  for (CView* view : views_)
    if (CFrameWnd* frame = view->GetParentFrame();
        frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
      frames.push_back(frame);
  // The flag is saved and restored around the destruction, so the decision to delete is taken
  // once, at the end.
  BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the views going must not delete the document under us
  for (CFrameWnd* frame : frames) frame->DestroyWindow();
  m_bAutoDelete = autoDelete;
  // After this the document must not be touched.
  if (m_bAutoDelete) delete this;
}

// AddView and RemoveView keep both sides of the link in step: the list here and m_pDocument in the
// view.
void CDocument::AddView(CView* view) {
  views_.push_back(view);
  view->m_pDocument = this;
}

// Removes every entry equal to view, so a view listed twice leaves at once.
void CDocument::RemoveView(CView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  view->m_pDocument = nullptr;
}

// A null path is stored as empty; an empty path, or no application object, skips the recent-file
// list.
void CDocument::SetPathName(LPCSTR path, BOOL addToRecentFiles) {
  path_ = path ? path : "";
  if (addToRecentFiles && AfxGetApp() && !path_.empty())
    AfxGetApp()->AddToRecentFileList(path_.c_str());
}

// ---- CView

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
VEXMFC_ON(WM_INITIALUPDATE, self->OnInitialUpdateMessage())
END_MESSAGE_MAP()

CView::~CView() {
  // A still-attached view removes itself, so its document never keeps a pointer to a destroyed
  // view.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  return CWnd::PreCreateWindow(cs);
}

// Joins the document carried in the creation context; a view created with no context or no current
// document stays unattached.
int CView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

// WM_INITIALUPDATE, sent by the frame to all its descendants, reaches OnInitialUpdate here.
void CView::OnInitialUpdateMessage() {
  OnInitialUpdate();
}

// By default the initial update is a full update with no sender and no hint.
void CView::OnInitialUpdate() {
  OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}

// A view deletes itself once its window is gone, so it must live on the heap, as CreateObject
// gives it.
void CView::PostNcDestroy() {
  delete this;
}

// ---- CFrameWnd

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_INITMENUPOPUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() {
  // The frame points menu_ at its own menu object, which LoadFrame fills.
  menu_ = &frameMenu_;
}

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  return CWnd::PreCreateWindow(cs);
}

// Only the text before the first newline becomes the title, so a string "Editor\nDoc" gives
// "Editor"; a missing string leaves the title empty.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  CString title;
  title.LoadString(resourceId);
  int newline = title.Find('\n');
  if (newline >= 0) title = title.Left(newline);
  frameMenu_.LoadMenu(resourceId);
  return Create(nullptr, title, style, CRect(0, 0, 800, 600), parent, 0, context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  // Failing to make the client area returns -1, which aborts creating the frame window.
  if (!OnCreateClient(cs, context)) return -1;
  return 0;
}

// With no view class in the context the frame is made without a view and still succeeds.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
  return TRUE;
}

// The view is created as a visible child filling the frame's client area; the context is passed on
// so the view's OnCreate joins the document.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  auto* view = static_cast<CWnd*>(context->m_pNewViewClass->CreateObject());
  if (!view) return nullptr;
  CRect client;
  GetClientRect(&client);
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, id, context)) {
    return nullptr;  // a view that failed destroyed itself
  }
  return view;
}

namespace {

// Depth-first in child order: a direct child view wins over views nested deeper, and panes inside
// a splitter are reached through it.
CView* firstView(const CWnd* window) {
  for (CWnd* child : window->children()) {
    if (child->IsKindOf(RUNTIME_CLASS(CView))) return static_cast<CView*>(child);
    if (CView* inner = firstView(child)) return inner;
  }
  return nullptr;
}

}  // namespace

// Searches for a view only while none has been set active.
CView* CFrameWnd::GetActiveView() const {
  return activeView_ ? activeView_ : firstView(this);
}

CDocument* CFrameWnd::GetActiveDocument() const {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

// Every view gets WM_INITIALUPDATE before the frame picks an active view or is shown.
void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  SendMessageToDescendants(WM_INITIALUPDATE);
  if (!activeView_) activeView_ = firstView(this);
  if (!makeVisible) return;
  // The application's show command applies once, to the main window only; resetting it to -1 makes
  // later activations use SW_SHOW.
  int command = -1;
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
    command = app->m_nCmdShow;
    app->m_nCmdShow = -1;
  }
  ActivateFrame(command);
}

void CFrameWnd::ActivateFrame(int showCommand) {
  ShowWindow(showCommand == -1 ? SW_SHOW : showCommand);
}

// Routes a command to the active view, then the frame's own handlers, then the application; the
// first that reports TRUE ends the chain.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, extra, handlerInfo))
    return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app ? app->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}

// Closing the main frame closes its document (and with it the frame); any frame else is
// destroyed.
void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  CDocument* document = GetActiveDocument();
  if (app && app->m_pMainWnd == this && document) {
    document->OnCloseDocument();  // destroys this frame with the document's views
    return;
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Every child is stretched over the whole client area, so a single view or splitter fills the
  // frame.
  for (CWnd* child : children()) child->MoveWindow(0, 0, cx, cy, TRUE);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu) {
  CWnd::OnInitMenuPopup(popup, index, systemMenu);
}

BOOL CFrameWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  return CWnd::OnSetCursor(window, hitTest, message);
}

// The main window gone, the program ends: the application forgets it.
void CFrameWnd::PostNcDestroy() {
  // The pointer is cleared before delete, so the application never holds a deleted frame.
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  delete this;
}

// ---- Document templates

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* documentClass,
                           CRuntimeClass* frameClass, CRuntimeClass* viewClass)
    : resourceId_(resourceId),
      documentClass_(documentClass),
      frameClass_(frameClass),
      viewClass_(viewClass) {}

// A missing document class gives null; the new document records its template so its destructor can
// call RemoveDocument.
CDocument* CDocTemplate::CreateNewDocument() {
  auto* document = documentClass_ ? static_cast<CDocument*>(documentClass_->CreateObject()) : nullptr;
  if (document) document->m_pDocTemplate = this;
  return document;
}

// The context carries the document, view class and template through LoadFrame to the frame's
// OnCreate and on to the view.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other) {
  CCreateContext context;
  context.m_pCurrentFrame = other;
  context.m_pCurrentDoc = document;
  context.m_pNewViewClass = viewClass_;
  context.m_pNewDocTemplate = this;
  auto* frame = frameClass_ ? static_cast<CFrameWnd*>(frameClass_->CreateObject()) : nullptr;
  if (!frame) return nullptr;
  if (!frame->LoadFrame(resourceId_, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    // The cleanup depends on whether a window exists: destroying it runs PostNcDestroy, which
    // deletes the frame, so no second delete may follow.
    if (frame->m_hWnd) {
      frame->DestroyWindow();  // deletes the frame
    } else {
      delete frame;
    }
    return nullptr;
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible) {
  frame->InitialUpdateFrame(document, makeVisible);
}

// Detaches the document so its destructor does not call back into this destroyed template.
CSingleDocTemplate::~CSingleDocTemplate() {
  if (onlyDocument_) onlyDocument_->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document) {
  if (onlyDocument_ == document) onlyDocument_ = nullptr;
}

// Reuses the one document and its first view's frame, creating only what is missing; the two flags
// record what this call made, so a failure undoes only that and leaves existing objects in place.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
  CDocument* document = onlyDocument_;
  bool documentCreated = false;
  CFrameWnd* frame = nullptr;
  if (document) {
    if (!document->views().empty()) frame = document->views().front()->GetParentFrame();
  } else {
    document = CreateNewDocument();
    if (!document) return nullptr;
    onlyDocument_ = document;
    documentCreated = true;
  }
  bool frameCreated = false;
  if (!frame) {
    frame = CreateNewFrame(document, nullptr);
    if (!frame) {
      if (documentCreated) delete document;
      return nullptr;
    }
    frameCreated = true;
  }
  // A path opens the file; a null path starts a new document.
  BOOL opened = path ? document->OnOpenDocument(path) : document->OnNewDocument();
  if (!opened) {
    // The frame goes first, so its views detach from the document while it still exists.
    if (frameCreated) frame->DestroyWindow();
    if (documentCreated) delete document;
    return nullptr;
  }
  if (path) document->SetPathName(path);
  CWinApp* app = AfxGetApp();
  // The first frame made while no main window exists becomes the main window.
  if (frameCreated && app && !app->m_pMainWnd) app->m_pMainWnd = frame;
  InitialUpdateFrame(frame, document, makeVisible);
  return document;
}

// ---- CSplitterWnd

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
  // Needs a parent and at least one row and one column; the splitter fills the parent's client
  // area.
  if (!parent || rows < 1 || columns < 1) return FALSE;
  rows_ = rows;
  columns_ = columns;
  CRect client;
  parent->GetClientRect(&client);
  return Create(nullptr, nullptr, style, client, parent, id, nullptr);
}

BOOL CSplitterWnd::CreateView(int row, int column, CRuntimeClass* viewClass, SIZE size,
                              CCreateContext* context) {
  // Each pane can be made once: an out-of-range or occupied cell returns FALSE.
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || GetPane(row, column))
    return FALSE;
  auto* view = viewClass ? static_cast<CWnd*>(viewClass->CreateObject()) : nullptr;
  if (!view) return FALSE;
  // The pane's child id comes from IdFromRowCol, the same id GetPane looks up.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, size.cx, size.cy), this,
                    UINT(IdFromRowCol(row, column)), context))
    return FALSE;  // a view that failed destroyed itself
  return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const {
  return GetDlgItem(IdFromRowCol(row, column));
}
