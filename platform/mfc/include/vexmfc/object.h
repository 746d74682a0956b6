// The class library's object roots: run-time class information and dynamic creation
// (`CObject`, `CRuntimeClass`, RUNTIME_CLASS ...), its exceptions (`CException`,
// `COleDispatchException`), and the small value types `CPoint`, `CSize`, `CRect`.
#pragma once

#include <windows.h>

class CArchive;
class CObject;

// What the class library knows of a class: its name, how to make one (null when the class is
// not dynamically creatable) and its base.
struct CRuntimeClass {
  const char* m_lpszClassName;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class, or null when it is not dynamically creatable.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;
  virtual void Serialize(CArchive& archive);

  static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                 \
 public:                                            \
  static const CRuntimeClass class##class_name;     \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                             \
  const CRuntimeClass class_name::class##class_name = {#class_name, nullptr,       \
                                                       RUNTIME_CLASS(base_class_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                              \
  CObject* class_name::CreateObject() { return new class_name; }                     \
  const CRuntimeClass class_name::class##class_name = {                              \
      #class_name, &class_name::CreateObject, RUNTIME_CLASS(base_class_name)};       \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

// Exceptions of the class library are thrown as pointers and released with Delete().
class CException : public CObject {
 public:
  DECLARE_DYNAMIC(CException)
  virtual BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const;
  void Delete() { delete this; }
};

// A dispatch call that the control refused: its status and its description.
class COleDispatchException : public CException {
 public:
  DECLARE_DYNAMIC(COleDispatchException)
  COleDispatchException(const char* description, UINT helpId, WORD code);
  BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const override;

  WORD m_wCode = 0;
  SCODE m_scError = 0;
  char m_strDescription[512] = {};
};

// Throws a new COleDispatchException.
[[noreturn]] void AfxThrowOleDispatchException(WORD code, const char* description,
                                               UINT helpId = 0);

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};
